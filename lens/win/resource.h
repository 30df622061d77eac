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

// The property page (dialog 106) and its About box.
#define IDD_LENSPAGE 106
#define IDD_ABOUT 213
#define IDB_PRODUCT 202
#define IDB_SHAPES 222
#define IDB_DROPPER 226
#define IDB_HIGHLIGHTS 236
#define IDC_CUR_SHAPEHANDLE 203
#define IDC_CUR_POINTER 209
#define IDC_CUR_MOVE 210
#define IDC_CUR_ROTATE 211
#define IDC_CUR_DROPPER 225
#define IDC_CUR_EDIT 227
// Placeholders of dialog 106: the page makes its controls over them.
#define IDC_PH_REFRACTION 202
#define IDC_PH_ABERRATION 203
#define IDC_PH_CURVATURE 204
#define IDC_PH_GLASSCOLOR 205
#define IDC_PH_SHINE 206
#define IDC_PH_VERTEXCOUNT 207
#define IDC_PH_SIZE 209
#define IDC_PH_LIGHTCOLOR 210
#define IDC_PH_BEVEL 212
#define IDC_PH_HEIGHT 213
#define IDC_PH_BASE 214
#define IDC_PH_DIAL 215
#define IDC_PH_PEAK1 216
#define IDC_PH_PEAK2 218
#define IDC_PH_PREVIEW 220
#define IDC_PH_SHAPEBAR 224
#define IDC_HIGHLIGHTGROUP 225
// Visible items of dialog 106.
#define IDC_CUTALPHA 208
#define IDC_AUTOUPDATE 211
#define IDC_ANTIALIAS 217
#define IDC_ABOUT 222
#define IDC_HELPBUTTON 223
#define IDC_LBL_VERTEXCOUNT 231
#define IDC_LBL_BEVEL 232
#define IDC_LBL_HEIGHT 233
#define IDC_LBL_BASE 234
#define IDC_LBL_PEAK1 235
#define IDC_LBL_PEAK2 236
// Controls the page creates.
#define IDC_REFRACTION 107
#define IDC_GLASSCOLOR 108
#define IDC_LIGHTCOLOR 109
#define IDC_PREVIEW 111
#define IDC_SHAPEBAR 112
#define IDC_CURVATURE 113
#define IDC_ABERRATION 114
#define IDC_SHINE 115
#define IDC_HLSIZE 116
#define IDC_DIAL 117
#define IDC_VERTEXCOUNT 118
#define IDC_HIGHLIGHTBAR 119
#define IDC_BEVEL 120
#define IDC_HEIGHT 121
#define IDC_BASE 122
#define IDC_PEAK1 123
#define IDC_PEAK2 124
#define IDC_HIGHLIGHT_FIRST 40  // commands 40..42
