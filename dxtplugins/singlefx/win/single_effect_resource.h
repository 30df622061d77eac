// Resource ids every single-effect DLL carries (shared by their .rc scripts
// and the framework): the effect's and the page's registry scripts, the page
// information strings and dialog, the render-settings box, and the first
// preset name.
#pragma once

#define IDS_PROJNAME 100
#define IDR_EFFECT 102
#define IDS_TITLE 103
#define IDS_HELPFILE 104
#define IDS_DOCSTRING 105
#define IDS_PRESET_FIRST 106
#define IDR_EFFECTPP 106
#define IDD_EFFECTPP 107
#define IDC_RENDER_SETTINGS 234
