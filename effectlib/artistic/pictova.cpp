#include "effectlib/artistic/pictova.h"

#include <new>

#include "effectlib/artistic/filters.h"

namespace effectlib::pictova {

namespace {

using Factory = IVideoEffect* (*)();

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

CPictova::CPictova() { LibraryServices::Instance().Initialize(LibraryModule(), this, "Pictova.chm"); }

const char* CPictova::GetName() { return "Ostrany Pictova"; }

IVideoEffect* CPictova::CreateEffect(int index) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(kEffectCount)) return nullptr;
  return kFactory[index]();
}

IEffectLibrary* NewLibrary() { return new (std::nothrow) CPictova; }

}  // namespace effectlib::pictova
