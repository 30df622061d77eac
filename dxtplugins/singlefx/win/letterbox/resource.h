// Resource ids of Calvora_Letterbox.dll (shared by the .rc script and the code).
#pragma once

#define IDS_PROJNAME 100
#define IDR_LETTERBOX 102
#define IDS_TITLELetterboxPP 103
#define IDS_HELPFILELetterboxPP 104
#define IDS_DOCSTRINGLetterboxPP 105
#define IDR_LETTERBOXPP 106
#define IDD_LETTERBOXPP 107
#define IDC_RENDER_SETTINGS 234
