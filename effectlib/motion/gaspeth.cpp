#include "effectlib/motion/gaspeth.h"

#include <new>

#include "effectlib/motion/filters.h"

namespace effectlib::gaspeth {

namespace {

using Factory = IVideoEffect* (*)();

// Index -> class; each class's table gives its display name and flags.
constexpr Factory kFactory[kEffectCount] = {
    CActivecamera::Create,  // 0 "Active Camera"
    CEarthquake::Create,    // 1 "Earthquake"
    CMotionblur::Create,    // 2 "Motion Blur"
    CShearenergy::Create,   // 3 "Shear Energy"
    CSpinblur::Create,      // 4 "Spin Blur"
    CWiggle::Create,        // 5 "Wiggle"
    CZoomblur::Create,      // 6 "Zoom Blur"
    CWater::Create,         // 7 "Ripple"
    CWave::Create,          // 8 "Rolling Waves"
    CSelfDisplace::Create,  // 9 "Warp"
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
