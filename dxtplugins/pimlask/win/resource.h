// Resource ids of Pimlask.dll (shared by the .rc script and the code).
#pragma once

#include "platform/dxt/plugin_resource.h"

#define IDC_THRESHOLD 202
#define IDC_VALUE 207
