// Vostrel.dll's entry point and COM exports.
#include "dxtplugins/vostrel/win/plugin.h"
#include "dxtplugins/vostrel/win/plugin_pp.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(vostrel::LIBID_MAINLib, vostrel::CPlugin, vostrel::CPluginPP)
