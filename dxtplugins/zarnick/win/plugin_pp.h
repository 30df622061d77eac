// CPluginPP: the flip filter's page, two check boxes over a copy of the record.
#pragma once

#include "dxtplugins/zarnick/flip.h"
#include "dxtplugins/zarnick/win/ids.h"
#include "dxtplugins/zarnick/win/resource.h"
#include "platform/com/com.h"
#include "platform/com/property_page.h"
#include "platform/hostsdk/sfvideo.h"

namespace zarnick {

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

  tFLIPPROPS m_props = {1, 1};
};

}  // namespace zarnick
