// The effect classes of the plug-in by effect type.
#pragma once

#include "mapfx/core/effect/effect.h"

inline constexpr unsigned kFxLastEffectType = 12;

// The effect of a type 0..12 with its defaults loaded, or null (also for a type
// whose effect is not built yet).
CFxEffect* FxCreateEffect(unsigned type);
