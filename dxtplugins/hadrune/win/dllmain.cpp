// Hadrune.dll's entry point and COM exports.
#include "dxtplugins/hadrune/win/plugin.h"
#include "dxtplugins/hadrune/win/plugin_pp.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(hadrune::LIBID_MAINLib, hadrune::CPlugin, hadrune::CPluginPP)
