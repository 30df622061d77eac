// Ball.dll's entry point and COM exports.
#include "dxtplugins/ball/win/plugin.h"
#include "dxtplugins/ball/win/plugin_pp.h"
#include "platform/com/server_exports.h"

FX_COM_SERVER(ball::LIBID_MAINLib, ball::CPlugin, ball::CPluginPP)
