// CPlugin: the TV-out overlay filter's effect class.
#pragma once

#include "dxtplugins/hadrune/yuy2.h"
#include "dxtplugins/hadrune/win/ids.h"
#include "platform/dxt/plugin_shell.h"

namespace hadrune {

class CPlugin : public fx::dxt::PluginEffect<CPlugin, IPlugin, tOVERLAYPROPS, &CLSID_Plugin, &CLSID_PluginPP> {
 public:
  CPlugin();
  ~CPlugin() override;

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;

 private:
  bool m_startedOverlay = false;  // this instance started the overlay and shows the frames
};

}  // namespace hadrune
