// Calvora_Random.dll's entry point and COM exports.
#include "dxtplugins/singlefx/win/random/random_classes.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(singlefx::LIBID_RandomLib, singlefx::CRandom, singlefx::CRandomPP)
