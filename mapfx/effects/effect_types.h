// The effect classes of Vedazaz by type (the OpenEffect number), as they are built.
#pragma once

#include "mapfx/core/effect.h"

// The effect of a type 0..12 with its defaults loaded, or null (also for a type not built yet).
CFxEffect* FxCreateEffectByType(unsigned type);
