// Resource ids of the parameter controls: their dialog templates, the parts
// inside them, and the pictures they load. Read by the resource script too,
// so plain defines only.
#pragma once

// Templates
#define IDD_FX_COLOR_POPUP 5100
#define IDD_FX_SLIDER 8004
#define IDD_FX_COMBO 8005
#define IDD_FX_TEXTURE_PICKER 8006
#define IDD_FX_COLOR_PICKER 8007
#define IDD_FX_SHADOW 8008
#define IDD_FX_BITMAP 8015
#define IDD_FX_OPTION 8021
#define IDD_FX_SMALL_SLIDER 8022
#define IDD_FX_BUTTON 327

// Parts
#define IDC_FX_TRACK 8000
#define IDC_FX_EDIT 8001
#define IDC_FX_LIST 8002
#define IDC_FX_TEXTURE_BUTTON 8003
#define IDC_FX_SLIDER_CAPTION 8004
#define IDC_FX_VALUE_LABEL 8005
#define IDC_FX_COLOR_LABEL 8006
#define IDC_FX_COLOR_BUTTON 8007
#define IDC_FX_TEXTURE_CAPTION 8008
#define IDC_FX_PAD 8009
#define IDC_FX_SHADOW_CAPTION 8010
#define IDC_FX_RESET 8011
#define IDC_FX_PICTURE 8013
#define IDC_FX_CHECK 8014
#define IDC_FX_CHECK_PICTURE 8024
#define IDC_FX_SLIDER_LED 1159
#define IDC_FX_SMALL_SLIDER_LED 1182
#define IDC_FX_X_LED 1183
#define IDC_FX_LED 1184
#define IDC_FX_SLIDER_PICTURE 1189
#define IDC_FX_COLOR_PICTURE 1192
#define IDC_FX_LIST_PICTURE 1193
#define IDC_FX_X_PICTURE 1194
#define IDC_FX_Y_PICTURE 1195
#define IDC_FX_SET 1223
#define IDC_FX_CLEAR 1224
#define IDC_FX_X_EDIT 1253
#define IDC_FX_Y_EDIT 1254
#define IDC_FX_PRESET_BUTTON 1255
#define IDC_FX_BITMAP_BUTTON 1260
#define IDC_FX_ICON_BUTTON 1261
#define IDC_FX_COLOR_SLOT0 5101
#define IDC_FX_COLOR_OTHER 5121

// Pictures
#define IDB_FX_LED_STRIP 225
