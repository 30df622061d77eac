// Names, parameter records and presets of the ten Gaspeth filters.
#pragma once

#include "effectlib/framework/effect_table.h"

namespace effectlib::gaspeth {

constexpr uint32_t kFlagsMotion = 13;  // one-input filter; bits 4 and 8 are read by no host

extern const effectlib::EffectTable kActivecameraTable;
extern const effectlib::EffectTable kEarthquakeTable;
extern const effectlib::EffectTable kMotionblurTable;
extern const effectlib::EffectTable kShearenergyTable;
extern const effectlib::EffectTable kSpinblurTable;
extern const effectlib::EffectTable kWiggleTable;
extern const effectlib::EffectTable kZoomblurTable;
extern const effectlib::EffectTable kWaterTable;
extern const effectlib::EffectTable kWaveTable;
extern const effectlib::EffectTable kSelfDisplaceTable;

}  // namespace effectlib::gaspeth
