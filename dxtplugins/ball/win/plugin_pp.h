// CPluginPP: the ball page, eleven rows of slider and edit, "Reverse" and a banner.
#pragma once

#include "dxtplugins/ball/ball.h"
#include "dxtplugins/ball/win/ids.h"
#include "dxtplugins/ball/win/resource.h"
#include "platform/dxt/plugin_shell.h"

namespace ball {

class CPluginPP : public fx::dxt::PluginPage<CPluginPP, tBALLPROPS, &CLSID_PluginPP> {
 public:
  CPluginPP();
  ~CPluginPP();

  void InitControls();
  void ShowProps();
  BOOL OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 private:
  void ShowRow(int row);
  void OnSlider(HWND slider);
  void OnEditDone(int row);
  void MakeBanner();

  bool m_updating = false;
  HBITMAP m_banner = nullptr;
};

}  // namespace ball
