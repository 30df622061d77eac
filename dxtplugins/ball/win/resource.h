// Resource ids of Ball.dll (shared by the .rc script and the code).
#pragma once

#include "platform/dxt/plugin_resource.h"

#define IDC_REVERSE 223
#define IDC_BANNER 225
// Rows: slider 201 + 2n, edit 202 + 2n, n from 0 (start progress) to 10 (perspective).
#define IDC_FIRST_SLIDER 201
