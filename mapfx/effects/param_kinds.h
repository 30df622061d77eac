// How a parameter of each kind is defined: its type, flags, ranges and graph
// colours, the conventions every effect of the pattern follows.
#pragma once

#include <cstdint>

#include "mapfx/core/effect/effect.h"
#include "mapfx/effects/effect_table.h"

namespace fxeffects {

struct KindConvention {
  ParamKind kind;
  int type;
  int blockFlags;  // key-block flags (4: interpolated)
  int defFlags;    // 4 clamped, 8 toggle
  double clampMin, clampMax, pairMin, pairMax;
  double limitMin, limitMax;  // also the graph view range
  uint32_t graphColour, graphColour2;
  int valueSize;  // types 11 and 12
};

const KindConvention& ConventionOf(ParamKind kind);

// Defines the rows' parameters on the effect, in order; false when one cannot be defined.
bool DefineParams(CFxEffect& effect, std::span<const ParamRow> rows);

// The value size of text parameters (vesker name and full path).
inline constexpr int kTextBytes = 262;

}  // namespace fxeffects
