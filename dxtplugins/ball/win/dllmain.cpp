// Ball.dll's entry point and COM exports.
#include "dxtplugins/ball/win/plugin.h"
#include "dxtplugins/ball/win/plugin_pp.h"
#include "platform/com/server_exports.h"

namespace {
const fx::com::ObjectMapEntry kObjectMap[] = {
    fx::com::ObjectEntry<ball::CPlugin>(),
    fx::com::ObjectEntry<ball::CPluginPP>(),
};
}  // namespace

FX_COM_SERVER_EXPORTS(kObjectMap, ball::LIBID_MAINLib)
