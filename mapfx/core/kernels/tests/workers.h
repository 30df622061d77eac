#pragma once

#include "platform/bands/tests/workers.h"
