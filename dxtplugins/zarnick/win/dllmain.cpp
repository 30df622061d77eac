// Zarnick.dll's entry point and COM exports.
#include "dxtplugins/zarnick/win/plugin.h"
#include "dxtplugins/zarnick/win/plugin_pp.h"
#include "platform/com/server_exports.h"

namespace {
const fx::com::ObjectMapEntry kObjectMap[] = {
    fx::com::ObjectEntry<zarnick::CPlugin>(),
    fx::com::ObjectEntry<zarnick::CPluginPP>(),
};
}  // namespace

FX_COM_SERVER_EXPORTS(kObjectMap, zarnick::LIBID_MAINLib)
