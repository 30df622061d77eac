// Brimsel.dll's entry point and COM exports.
#include "dxtplugins/brimsel/win/plugin.h"
#include "dxtplugins/brimsel/win/plugin_pp.h"
#include "platform/com/server_exports.h"

namespace {
const fx::com::ObjectMapEntry kObjectMap[] = {
    fx::com::ObjectEntry<brimsel::CPlugin>(),
    fx::com::ObjectEntry<brimsel::CPluginPP>(),
};
}  // namespace

FX_COM_SERVER_EXPORTS(kObjectMap, brimsel::LIBID_MAINLib)
