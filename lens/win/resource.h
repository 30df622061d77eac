// Resource ids of Burinex.dll (shared by the .rc script and the code).
#pragma once

#define IDS_SHAPE_FIRST 1      // 1..14: shape tooltips
#define IDS_HIGHLIGHT_FIRST 15 // 15..20: highlight tooltips
#define IDS_PROJNAME 100
#define IDR_LENSEFFECT 101
#define IDS_TITLELensEffectPP 102
#define IDS_HELPFILELensEffectPP 103
#define IDS_DOCSTRINGLensEffectPP 104
#define IDR_LENSEFFECTPP 105
#define IDS_PRESET_FIRST 105   // 105..118: preset names
