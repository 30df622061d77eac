#include "effectlib/blends/mixolve.h"

#include <new>

#include "effectlib/blends/transitions.h"

namespace effectlib::mixolve {

namespace {

using Factory = IVideoEffect* (*)();

// Index -> class; each class's table gives its display name.
constexpr Factory kFactory[kEffectCount] = {
    CColormelt::Create,       // 0 "Color Melt", color_melt.cpp
    CContrast::Create,        // 1 "Contrast", contrast.cpp
    CDuochrome::Create,       // 2 "Duochrome", duochrome.cpp
    CGlow::Create,            // 3 "Glow", glow.cpp
    CHalo::Create,            // 4 "Halo", halo.cpp
    CMetallic::Create,        // 5 "Metallic", metallic.cpp
    CSketch::Create,          // 6 "Sketch", sketch.cpp
    CVivid::Create,           // 7 "Vivid", vivid.cpp
    CGhost::Create,           // 8 "Glowing Fog", glowing_fog.cpp
    CColorThreshold::Create,  // 9 "Color Refresh", color_threshold.cpp
};

}  // namespace

CMixolve::CMixolve() { LibraryServices::Instance().Initialize(LibraryModule(), this, "Mixolve.chm"); }

const char* CMixolve::GetName() { return "Ostrany Mixolve"; }

IVideoEffect* CMixolve::CreateEffect(int index) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(kEffectCount)) return nullptr;
  return kFactory[index]();
}

IEffectLibrary* NewLibrary() { return new (std::nothrow) CMixolve; }

}  // namespace effectlib::mixolve
