// Resource ids of Calvora_Random.dll (shared by the .rc script and the code).
#pragma once

#define IDS_PROJNAME 100
#define IDR_RANDOM 102
#define IDS_TITLERandomPP 103
#define IDS_HELPFILERandomPP 104
#define IDS_DOCSTRINGRandomPP 105
#define IDR_RANDOMPP 106
#define IDD_RANDOMPP 107
#define IDC_RENDER_SETTINGS 234
