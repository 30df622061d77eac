#include "effectlib/artistic/pictova.h"

#include <new>

#include "effectlib/artistic/filters.h"

namespace effectlib::pictova {

namespace {

using Factory = IVideoEffect* (*)();

// Index -> class; each class's table gives its display name.
constexpr Factory kFactory[kEffectCount] = {
    CAirbrush::Create,    // 0 "Airbrush", airbrush.cpp
    CColorize::Create,    // 1 "Colorize", colorize.cpp
    CDreamglow::Create,   // 2 "Dream Glow", dream_glow.cpp
    CDuochrome::Create,   // 3 "Duochrome", duochrome.cpp
    CLinedrawing::Create, // 4 "Line Drawing", line_drawing.cpp
    CMetallic::Create,    // 5 "Metallic", metallic.cpp
    CPastelsketch::Create,// 6 "Pastel Sketch", pastel_sketch.cpp
    CColormelt::Create,   // 7 "Color Melt", color_melt.cpp
    CGhost::Create,       // 8 "Ghost", ghost.cpp
    CVivid::Create,       // 9 "Hand Drawn", hand_drawn.cpp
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
