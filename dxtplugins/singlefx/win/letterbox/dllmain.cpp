// Calvora_Letterbox.dll's entry point and COM exports.
#include "dxtplugins/singlefx/win/letterbox/letterbox_effect.h"
#include "dxtplugins/singlefx/win/letterbox/letterbox_pp.h"
#include "platform/com/server_exports.h"

namespace {
const fx::com::ObjectMapEntry kObjectMap[] = {
    fx::com::ObjectEntry<singlefx::CLetterbox>(),
    fx::com::ObjectEntry<singlefx::CLetterboxPP>(),
};
}  // namespace

FX_COM_SERVER_EXPORTS(kObjectMap, singlefx::LIBID_LetterboxLib)
