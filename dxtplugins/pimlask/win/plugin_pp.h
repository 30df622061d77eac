// CPluginPP: the noise reduction page, the threshold on a slider.
#pragma once

#include "dxtplugins/pimlask/dnr.h"
#include "dxtplugins/pimlask/win/ids.h"
#include "dxtplugins/pimlask/win/resource.h"
#include "platform/com/com.h"
#include "platform/com/property_page.h"

namespace pimlask {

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
  STDMETHOD(Apply)() override;
  BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 private:
  void Reload();

  tDNRPROPS m_props = kDnrPresets[0];
};

}  // namespace pimlask
