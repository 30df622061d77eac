// Calvora_Random.dll's entry point and COM exports.
#include "dxtplugins/singlefx/win/random/random_classes.h"
#include "dxtplugins/singlefx/win/single_effect_module.h"

FX_SINGLE_EFFECT_MODULE(singlefx::CRandom, singlefx::CRandomPP, singlefx::LIBID_RandomLib)
