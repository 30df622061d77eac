// Calvora_Grain.dll's entry point and COM exports.
#include "dxtplugins/singlefx/win/grain/grain_classes.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(singlefx::LIBID_GrainLib, singlefx::CGrain, singlefx::CGrainPP)
