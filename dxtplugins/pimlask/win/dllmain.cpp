// Pimlask.dll's entry point and COM exports.
#include "dxtplugins/pimlask/win/plugin.h"
#include "dxtplugins/pimlask/win/plugin_pp.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(pimlask::LIBID_MAINLib, pimlask::CPlugin, pimlask::CPluginPP)
