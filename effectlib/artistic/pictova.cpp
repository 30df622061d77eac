#include "effectlib/artistic/pictova.h"

#include <new>

#include "effectlib/artistic/filters.h"

namespace pictova {

namespace {

HMODULE g_module = nullptr;

using Factory = effectlib::IVideoEffect* (*)();

// Index -> class; each class's table gives its display name.
constexpr Factory kFactory[kEffectCount] = {
    CAirbrush::Create,    // 0 "Airbrush"
    CColorize::Create,    // 1 "Colorize"
    CDreamglow::Create,   // 2 "Dream Glow"
    CDuochrome::Create,   // 3 "Duochrome"
    CLinedrawing::Create, // 4 "Line Drawing"
    CMetallic::Create,    // 5 "Metallic"
    CPastelsketch::Create,// 6 "Pastel Sketch"
    CColormelt::Create,   // 7 "Color Melt"
    CGhost::Create,       // 8 "Ghost"
    CVivid::Create,       // 9 "Hand Drawn"
};

}  // namespace

void SetModule(HMODULE module) { g_module = module; }
HMODULE Module() { return g_module; }

CPictova::CPictova() { effectlib::LibraryServices::Instance().Initialize(g_module, this, "Pictova.chm"); }

const char* CPictova::GetName() { return "Ostrany Pictova"; }

effectlib::IVideoEffect* CPictova::CreateEffect(int index) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(kEffectCount)) return nullptr;
  return kFactory[index]();
}

effectlib::IEffectLibrary* NewLibrary() { return new (std::nothrow) CPictova; }

}  // namespace pictova
