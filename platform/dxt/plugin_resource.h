// Resource ids every minimal transform plug-in carries (for its .rc script
// and its code): the effect's registry script, the page's dialog, page
// information strings and registry script, and the first preset name.
#pragma once

#define IDS_PROJNAME 100
#define IDR_PLUGIN 101
#define IDS_TITLEPluginPP 102
#define IDS_HELPFILEPluginPP 103
#define IDS_DOCSTRINGPluginPP 104
#define IDR_PLUGINPP 105
#define IDD_PLUGINPP 106
#define IDS_PRESET_FIRST 10000
