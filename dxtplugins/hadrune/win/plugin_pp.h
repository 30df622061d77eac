// CPluginPP: the TV-out page, two check boxes over a copy of the record.
#pragma once

#include "dxtplugins/hadrune/yuy2.h"
#include "dxtplugins/hadrune/win/ids.h"
#include "dxtplugins/hadrune/win/resource.h"
#include "platform/dxt/plugin_shell.h"

namespace hadrune {

class CPluginPP : public fx::dxt::PluginPage<CPluginPP, tOVERLAYPROPS, &CLSID_PluginPP> {
 public:
  CPluginPP() : PluginPage(kOverlayPresets[0]) {}

  void ShowProps();
  BOOL OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 private:
  void OnBox(int id, int32_t& field);
};

}  // namespace hadrune
