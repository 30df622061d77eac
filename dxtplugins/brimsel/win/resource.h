// Resource ids of Brimsel.dll (shared by the .rc script and the code).
#pragma once

#include "platform/dxt/plugin_resource.h"

#define IDD_ABOUT 201
#define IDC_SPIN 202
#define IDC_CUBES 203
#define IDC_ABOUT 204
