// Resource ids of Zarnick.dll (shared by the .rc script and the code).
#pragma once

#include "platform/dxt/plugin_resource.h"

#define IDC_VERTICAL 201
#define IDC_HORIZONTAL 202
#define IDC_VERSION 203
