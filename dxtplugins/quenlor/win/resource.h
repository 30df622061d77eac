// Resource ids of Quenlor.dll (shared by the .rc script and the code).
#pragma once

#include "platform/dxt/plugin_resource.h"

#define IDD_ABOUT 201
#define IDC_PATH 203
#define IDC_ABOUT 204
#define IDC_BLACK_FIRST 206
#define IDC_WHITE_FIRST 207
#define IDC_SOFTNESS 208
#define IDC_SOFTNESS_SPIN 209
#define IDC_BROWSE 210
#define IDC_SHOW_BITMAP 211
#define IDC_THUMBNAIL 212
#define IDC_USE_VIDEO 213
#define IDC_USE_BITMAP 214
#define IDC_STRENGTH 215
#define IDC_STRENGTH_SPIN 216
