// Constant descriptor and preset tables of the transformation transitions.
#pragma once

#include "effectlib/framework/effect_table.h"

namespace effectlib::kelvoran {

// Declarations only: extern gives each constant external linkage and reserves no storage, so a
// name that is used needs exactly one definition in the program, in this namespace and with this
// type.
extern const EffectTable kBoxInversionTable;
extern const EffectTable kChessBoardTable;
extern const EffectTable kCombTable;
extern const EffectTable kHalfRotateTable;
extern const EffectTable kFlyAwayTable;
extern const EffectTable kMNJalousieTable;
extern const EffectTable kJalousieTable;
extern const EffectTable kWaveTable;
extern const EffectTable kPageCurlTable;
extern const EffectTable kLayersTable;
extern const EffectTable kRingsTable;
extern const EffectTable kSpiralJellyTable;
extern const EffectTable kTwistTable;

}  // namespace effectlib::kelvoran
