// Brimsel.dll's entry point and COM exports.
#include "dxtplugins/brimsel/win/plugin.h"
#include "dxtplugins/brimsel/win/plugin_pp.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(brimsel::LIBID_MAINLib, brimsel::CPlugin, brimsel::CPluginPP)
