// Pimlask.dll's entry point and COM exports.
#include "dxtplugins/pimlask/win/plugin.h"
#include "dxtplugins/pimlask/win/plugin_pp.h"
#include "platform/com/server_exports.h"

namespace {
const fx::com::ObjectMapEntry kObjectMap[] = {
    fx::com::ObjectEntry<pimlask::CPlugin>(),
    fx::com::ObjectEntry<pimlask::CPluginPP>(),
};
}  // namespace

FX_COM_SERVER_EXPORTS(kObjectMap, pimlask::LIBID_MAINLib)
