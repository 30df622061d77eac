// Constant descriptor and preset tables of the explosion transitions.
#pragma once

#include "effectlib/framework/effect_table.h"

namespace effectlib::kaboral {

// A const object at namespace scope has internal linkage by default, so a file that defines one of
// these tables must see this declaration first, or write extern itself, before other files can
// link to the table.
extern const EffectTable kLeafBlowerTable;
extern const EffectTable kMNCubesFlyTable;
extern const EffectTable kRingsVibrationTable;
extern const EffectTable kBoxExplodeTable;
extern const EffectTable kBlowingLeavesTable;
extern const EffectTable kGridExplosionTable;
extern const EffectTable kGridFallAwayTable;
extern const EffectTable kIntensityGridTable;
extern const EffectTable kPlaneExplodeTable;
extern const EffectTable kSpiralTable;
extern const EffectTable kSpiralRotationTable;
extern const EffectTable kVortexTable;
extern const EffectTable kKnollsTable;

}  // namespace effectlib::kaboral
