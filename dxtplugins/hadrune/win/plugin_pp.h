// CPluginPP: the TV-out page, two check boxes over a copy of the record.
#pragma once

#include "dxtplugins/hadrune/yuy2.h"
#include "dxtplugins/hadrune/win/ids.h"
#include "dxtplugins/hadrune/win/resource.h"
#include "platform/com/com.h"
#include "platform/com/property_page.h"
#include "platform/hostsdk/sfvideo.h"

namespace hadrune {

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

  STDMETHOD(Apply)() override;
  BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 private:
  void Notify(UINT command);
  void Reload();
  void OnBox(int id, int32_t& field);

  tOVERLAYPROPS m_props = kOverlayPresets[0];
};

}  // namespace hadrune
