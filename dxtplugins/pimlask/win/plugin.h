// CPlugin: the noise reduction filter's effect class.
#pragma once

#include "dxtplugins/pimlask/dnr.h"
#include "dxtplugins/pimlask/win/ids.h"
#include "platform/dxt/plugin_shell.h"

namespace pimlask {

class CPlugin : public fx::dxt::PluginEffect<CPlugin, IPlugin, tDNRPROPS, &CLSID_Plugin, &CLSID_PluginPP> {
 public:
  CPlugin();
  ~CPlugin() override;

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;

 private:
  DnrEngine m_engine;
};

}  // namespace pimlask
