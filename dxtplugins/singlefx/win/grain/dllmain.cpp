// Calvora_Grain.dll's entry point and COM exports.
#include "dxtplugins/singlefx/win/grain/grain_classes.h"
#include "dxtplugins/singlefx/win/single_effect_module.h"

FX_SINGLE_EFFECT_MODULE(singlefx::CGrain, singlefx::CGrainPP, singlefx::LIBID_GrainLib)
