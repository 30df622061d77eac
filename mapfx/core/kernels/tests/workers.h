#pragma once

#include "mapfx/core/kernels/bands.h"
#include "platform/bands/tests/workers.h"
