// Quenlor.dll's entry point and COM exports.
#include "dxtplugins/quenlor/win/plugin.h"
#include "dxtplugins/quenlor/win/plugin_pp.h"
#include "platform/com/server_exports.h"

namespace {
const fx::com::ObjectMapEntry kObjectMap[] = {
    fx::com::ObjectEntry<quenlor::CPlugin>(),
    fx::com::ObjectEntry<quenlor::CPluginPP>(),
};
}  // namespace

FX_COM_SERVER_EXPORTS(kObjectMap, quenlor::LIBID_MAINLib)
