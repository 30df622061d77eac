// Resource ids of Calvora_Blur.dll (shared by the .rc script and the code).
#pragma once

#define IDS_PROJNAME 100
#define IDR_BLUR 102
#define IDS_TITLEBlurPP 103
#define IDS_HELPFILEBlurPP 104
#define IDS_DOCSTRINGBlurPP 105
#define IDR_BLURPP 106
#define IDD_BLURPP 107
#define IDC_RENDER_SETTINGS 234
