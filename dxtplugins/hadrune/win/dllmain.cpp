// Hadrune.dll's entry point and COM exports.
#include "dxtplugins/hadrune/win/plugin.h"
#include "dxtplugins/hadrune/win/plugin_pp.h"
#include "platform/com/server_exports.h"

namespace {
const fx::com::ObjectMapEntry kObjectMap[] = {
    fx::com::ObjectEntry<hadrune::CPlugin>(),
    fx::com::ObjectEntry<hadrune::CPluginPP>(),
};
}  // namespace

FX_COM_SERVER_EXPORTS(kObjectMap, hadrune::LIBID_MAINLib)
