// CPluginPP: the levels page, fifteen rows of slider, value box, "+", "-"
// and reset over a copy of the record, ">>" and "Auto levels".
#pragma once

#include "dxtplugins/vostrel/levels_props.h"
#include "dxtplugins/vostrel/win/ids.h"
#include "dxtplugins/vostrel/win/resource.h"
#include "platform/com/com.h"
#include "platform/com/property_page.h"

namespace vostrel {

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

  struct Row;

 private:
  void Reload();
  void ShowRow(const Row& row);
  void SetRow(const Row& row, int32_t value);
  void OnCommand(int id);
  void OnSlider(HWND slider);
  void TakeAnalysis();

  tLEVELSPROPS m_props = kLevelsPresets[0];
  bool m_updating = false;  // the page is setting its own controls
};

}  // namespace vostrel
