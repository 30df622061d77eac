#include "effectlib/motion/gaspeth.h"

#include <new>

#include "effectlib/motion/filters.h"

namespace effectlib::gaspeth {

namespace {

using Factory = IVideoEffect* (*)();

// Index -> class; each class's table gives its display name and flags.
constexpr Factory kFactory[kEffectCount] = {
    CActivecamera::Create,  // 0 "Active Camera", active_camera.cpp
    CEarthquake::Create,    // 1 "Earthquake", earthquake.cpp
    CMotionblur::Create,    // 2 "Motion Blur", motion_blur.cpp
    CShearenergy::Create,   // 3 "Shear Energy", shear_energy.cpp
    CSpinblur::Create,      // 4 "Spin Blur", spin_blur.cpp
    CWiggle::Create,        // 5 "Wiggle", wiggle.cpp
    CZoomblur::Create,      // 6 "Zoom Blur", zoom_blur.cpp
    CWater::Create,         // 7 "Ripple", ripple.cpp
    CWave::Create,          // 8 "Rolling Waves", rolling_waves.cpp
    CSelfDisplace::Create,  // 9 "Warp", warp.cpp
};

}  // namespace

CGaspeth::CGaspeth() { LibraryServices::Instance().Initialize(LibraryModule(), this, "Gaspeth.chm"); }

const char* CGaspeth::GetName() { return "Ostrany Gaspeth"; }

IVideoEffect* CGaspeth::CreateEffect(int index) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(kEffectCount)) return nullptr;
  return kFactory[index]();
}

IEffectLibrary* NewLibrary() { return new (std::nothrow) CGaspeth; }

}  // namespace effectlib::gaspeth
