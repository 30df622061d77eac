// Calvora_Letterbox.dll's entry point and COM exports.
#include "dxtplugins/singlefx/win/letterbox/letterbox_classes.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(singlefx::LIBID_LetterboxLib, singlefx::CLetterbox, singlefx::CLetterboxPP)
