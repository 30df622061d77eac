// Vostrel.dll's entry point and COM exports.
#include "dxtplugins/vostrel/win/plugin.h"
#include "dxtplugins/vostrel/win/plugin_pp.h"
#include "platform/com/server_exports.h"

namespace {
const fx::com::ObjectMapEntry kObjectMap[] = {
    fx::com::ObjectEntry<vostrel::CPlugin>(),
    fx::com::ObjectEntry<vostrel::CPluginPP>(),
};
}  // namespace

FX_COM_SERVER_EXPORTS(kObjectMap, vostrel::LIBID_MAINLib)
