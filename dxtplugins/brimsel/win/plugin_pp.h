// CPluginPP: the cubes page, the number of cubes across in an edit with an up-down.
#pragma once

#include "dxtplugins/brimsel/cubes.h"
#include "dxtplugins/brimsel/win/ids.h"
#include "dxtplugins/brimsel/win/resource.h"
#include "platform/com/com.h"
#include "platform/com/property_page.h"

namespace brimsel {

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
  void Show();
  void Set(int32_t value);  // clamped to 1..50, shown, applied when it changed

  tCUBESPROPS m_props = kCubesPresets[0];
  bool m_updating = false;
};

}  // namespace brimsel
