// Resource ids of Ball.dll (shared by the .rc script and the code).
#pragma once

#define IDS_PROJNAME 100
#define IDR_PLUGIN 101
#define IDS_TITLEPluginPP 102
#define IDS_HELPFILEPluginPP 103
#define IDS_DOCSTRINGPluginPP 104
#define IDR_PLUGINPP 105
#define IDD_PLUGINPP 106
#define IDC_REVERSE 223
#define IDC_BANNER 225
#define IDS_PRESET_FIRST 10000
// Rows: slider 201 + 2n, edit 202 + 2n, n from 0 (start progress) to 10 (perspective).
#define IDC_FIRST_SLIDER 201
