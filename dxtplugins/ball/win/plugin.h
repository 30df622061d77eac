// CPlugin: the ball transition's effect class.
#pragma once

#include "dxtplugins/ball/ball.h"
#include "dxtplugins/ball/win/ids.h"
#include "platform/dxt/plugin_shell.h"

namespace ball {

class CPlugin : public fx::dxt::PluginEffect<CPlugin, IPlugin, tBALLPROPS, &CLSID_Plugin, &CLSID_PluginPP> {
 public:
  CPlugin();

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;
  // Not keyframed: the working record stays as it is.
  void InterpolateProps(tBALLPROPS*, const tBALLPROPS*, const tBALLPROPS*, double) override {}
};

}  // namespace ball
