// Calvora_Blur.dll's entry point and COM exports.
#include "dxtplugins/singlefx/win/blur/blur_classes.h"
#include "dxtplugins/singlefx/win/single_effect_module.h"

FX_SINGLE_EFFECT_MODULE(singlefx::CBlur, singlefx::CBlurPP, singlefx::LIBID_BlurLib)
