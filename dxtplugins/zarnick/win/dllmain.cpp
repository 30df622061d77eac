// Zarnick.dll's entry point and COM exports.
#include "dxtplugins/zarnick/win/plugin.h"
#include "dxtplugins/zarnick/win/plugin_pp.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(zarnick::LIBID_MAINLib, zarnick::CPlugin, zarnick::CPluginPP)
