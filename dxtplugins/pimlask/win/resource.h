// Resource ids of Pimlask.dll (shared by the .rc script and the code).
#pragma once

#define IDS_PROJNAME 100
#define IDR_PLUGIN 101
#define IDS_TITLEPluginPP 102
#define IDS_HELPFILEPluginPP 103
#define IDS_DOCSTRINGPluginPP 104
#define IDR_PLUGINPP 105
#define IDD_PLUGINPP 106
#define IDC_THRESHOLD 202
#define IDC_VALUE 207
#define IDS_PRESET_FIRST 10000
