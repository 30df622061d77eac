// Names, parameter records and presets of the ten Pictova filters.
#pragma once

#include "effectlib/framework/effect_table.h"

namespace effectlib::pictova {

// A const object at namespace scope is private to its source file by default. These extern
// declarations give the tables external linkage, so the defining source must include this header
// or other users will not link.
extern const effectlib::EffectTable kAirbrushTable;
extern const effectlib::EffectTable kColorizeTable;
extern const effectlib::EffectTable kDreamglowTable;
extern const effectlib::EffectTable kDuochromeTable;
extern const effectlib::EffectTable kLinedrawingTable;
extern const effectlib::EffectTable kMetallicTable;
extern const effectlib::EffectTable kPastelsketchTable;
extern const effectlib::EffectTable kColormeltTable;
extern const effectlib::EffectTable kGhostTable;
extern const effectlib::EffectTable kVividTable;

}  // namespace effectlib::pictova
