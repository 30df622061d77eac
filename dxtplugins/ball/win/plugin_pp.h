// CPluginPP: the ball page, eleven rows of slider and edit, "Reverse" and a banner.
#pragma once

#include "dxtplugins/ball/ball.h"
#include "dxtplugins/ball/win/ids.h"
#include "dxtplugins/ball/win/resource.h"
#include "platform/com/com.h"
#include "platform/com/property_page.h"

namespace ball {

class CPluginPP : public fx::com::CComObjectRoot,
                  public fx::com::IPropertyPageImpl<CPluginPP>,
                  public fx::com::CDialogImpl<CPluginPP>,
                  public fx::com::CComCoClass<CPluginPP, &CLSID_PluginPP> {
 public:
  static constexpr UINT IDD = IDD_PLUGINPP;
  static constexpr UINT kTitleId = IDS_TITLEPluginPP;
  static constexpr UINT kHelpFileId = IDS_HELPFILEPluginPP;
  static constexpr UINT kDocStringId = IDS_DOCSTRINGPluginPP;
  static constexpr UINT kRegistryId = IDR_PLUGINPP;
  static constexpr UINT kReload = 0x7f00;
  static const fx::com::InterfaceEntry* Interfaces();

  CPluginPP();
  ~CPluginPP();
  STDMETHOD(Apply)() override;
  BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 private:
  void Reload();
  void ShowRow(int row);
  void OnSlider(HWND slider);
  void OnEditDone(int row);
  void MakeBanner();

  tBALLPROPS m_props = kBallPresets[0];
  bool m_updating = false;
  HBITMAP m_banner = nullptr;
};

}  // namespace ball
