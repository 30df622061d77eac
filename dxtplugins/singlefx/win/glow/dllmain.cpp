// Calvora_Glow.dll's entry point and COM exports.
#include "dxtplugins/singlefx/win/glow/glow_classes.h"
#include "dxtplugins/singlefx/win/single_effect_module.h"

FX_SINGLE_EFFECT_MODULE(singlefx::CGlow, singlefx::CGlowPP, singlefx::LIBID_GlowLib)
