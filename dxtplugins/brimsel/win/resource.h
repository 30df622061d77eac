// Resource ids of Brimsel.dll (shared by the .rc script and the code).
#pragma once

#define IDS_PROJNAME 100
#define IDR_PLUGIN 101
#define IDS_TITLEPluginPP 102
#define IDS_HELPFILEPluginPP 103
#define IDS_DOCSTRINGPluginPP 104
#define IDR_PLUGINPP 105
#define IDD_PLUGINPP 106
#define IDD_ABOUT 201
#define IDC_SPIN 202
#define IDC_CUBES 203
#define IDC_ABOUT 204
#define IDS_PRESET_FIRST 10000
