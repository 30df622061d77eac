// CPluginPP: the noise reduction page, the threshold on a slider.
#pragma once

#include "dxtplugins/pimlask/dnr.h"
#include "dxtplugins/pimlask/win/ids.h"
#include "dxtplugins/pimlask/win/resource.h"
#include "platform/dxt/plugin_shell.h"

namespace pimlask {

class CPluginPP : public fx::dxt::PluginPage<CPluginPP, tDNRPROPS, &CLSID_PluginPP> {
 public:
  CPluginPP();

  void InitControls();
  void ShowProps();
  BOOL OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
};

}  // namespace pimlask
