// Calvora_Glow.dll's entry point and COM exports.
#include "dxtplugins/singlefx/win/glow/glow_classes.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(singlefx::LIBID_GlowLib, singlefx::CGlow, singlefx::CGlowPP)
