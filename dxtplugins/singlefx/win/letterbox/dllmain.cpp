// Calvora_Letterbox.dll's entry point and COM exports.
#include "dxtplugins/singlefx/win/letterbox/letterbox_classes.h"
#include "dxtplugins/singlefx/win/single_effect_module.h"

FX_SINGLE_EFFECT_MODULE(singlefx::CLetterbox, singlefx::CLetterboxPP, singlefx::LIBID_LetterboxLib)
