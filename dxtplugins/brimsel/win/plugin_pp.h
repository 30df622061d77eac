// CPluginPP: the cubes page, the number of cubes across in an edit with an up-down.
#pragma once

#include "dxtplugins/brimsel/cubes.h"
#include "dxtplugins/brimsel/win/ids.h"
#include "dxtplugins/brimsel/win/resource.h"
#include "platform/dxt/plugin_shell.h"

namespace brimsel {

class CPluginPP : public fx::dxt::PluginPage<CPluginPP, tCUBESPROPS, &CLSID_PluginPP> {
 public:
  CPluginPP();

  void InitControls();
  void ShowProps();
  BOOL OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 private:
  void Set(int32_t value);  // clamped to 1..50, shown, applied when it changed

  bool m_updating = false;
};

}  // namespace brimsel
