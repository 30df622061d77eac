// Resource ids of Hadrune.dll (shared by the .rc script and the code).
#pragma once

#include "platform/dxt/plugin_resource.h"

#define IDS_CLASSNAME 107
#define IDC_HIDE_WINDOW 209
#define IDC_ALWAYS_ON_TOP 210
