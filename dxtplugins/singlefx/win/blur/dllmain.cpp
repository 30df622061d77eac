// Calvora_Blur.dll's entry point and COM exports.
#include "dxtplugins/singlefx/win/blur/blur_classes.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(singlefx::LIBID_BlurLib, singlefx::CBlur, singlefx::CBlurPP)
