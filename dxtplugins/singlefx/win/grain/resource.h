// Resource ids of Calvora_Grain.dll (shared by the .rc script and the code).
#pragma once

#define IDS_PROJNAME 100
#define IDR_GRAIN 102
#define IDS_TITLEGrainPP 103
#define IDS_HELPFILEGrainPP 104
#define IDS_DOCSTRINGGrainPP 105
#define IDR_GRAINPP 106
#define IDD_GRAINPP 107
#define IDC_RENDER_SETTINGS 234
