// Quenlor.dll's entry point and COM exports.
#include "dxtplugins/quenlor/win/plugin.h"
#include "dxtplugins/quenlor/win/plugin_pp.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(quenlor::LIBID_MAINLib, quenlor::CPlugin, quenlor::CPluginPP)
