// Resource ids of Calvora_Glow.dll (shared by the .rc script and the code).
#pragma once

#define IDS_PROJNAME 100
#define IDR_GLOW 102
#define IDS_TITLEGlowPP 103
#define IDS_HELPFILEGlowPP 104
#define IDS_DOCSTRINGGlowPP 105
#define IDR_GLOWPP 106
#define IDD_GLOWPP 107
#define IDC_RENDER_SETTINGS 234
