// CPluginPP: the levels page, fifteen rows of slider, value box, "+", "-"
// and reset over a copy of the record, ">>" and "Auto levels".
#pragma once

#include "dxtplugins/vostrel/levels_props.h"
#include "dxtplugins/vostrel/win/ids.h"
#include "dxtplugins/vostrel/win/resource.h"
#include "platform/dxt/plugin_shell.h"

namespace vostrel {

class CPluginPP : public fx::dxt::PluginPage<CPluginPP, tLEVELSPROPS, &CLSID_PluginPP> {
 public:
  CPluginPP();

  void InitControls();
  void ShowProps();
  BOOL OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

  struct Row;

 private:
  void ShowRow(const Row& row);
  void SetRow(const Row& row, int32_t value);
  void OnCommand(int id);
  void OnSlider(HWND slider);
  void TakeAnalysis();

  bool m_updating = false;  // the page is setting its own controls
};

}  // namespace vostrel
