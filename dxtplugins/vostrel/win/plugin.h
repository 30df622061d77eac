// CPlugin: the levels correction filter's effect class.
#pragma once

#include "dxtplugins/vostrel/levels_engine.h"
#include "dxtplugins/vostrel/win/ids.h"
#include "platform/dxt/plugin_shell.h"

namespace vostrel {

// Fills in the shell's two hooks, rendering and blending two records, around one engine that
// WorkProc loads with the current record before each pass.
class CPlugin : public fx::dxt::PluginEffect<CPlugin, IPlugin, tLEVELSPROPS, &CLSID_Plugin, &CLSID_PluginPP> {
 public:
  CPlugin();
  ~CPlugin() override;

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;
  void InterpolateProps(tLEVELSPROPS* out, const tLEVELSPROPS* a, const tLEVELSPROPS* b, double t) override;

 private:
  LevelsEngine m_engine;
};

}  // namespace vostrel
