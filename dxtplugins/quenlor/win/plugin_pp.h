// CPluginPP: the luminance page: mode, strength, map path with browse and
// thumbnail, softness, dissolve order and About.
#pragma once

#include <string>

#include "dxtplugins/quenlor/luma.h"
#include "dxtplugins/quenlor/win/ids.h"
#include "dxtplugins/quenlor/win/luma_map_loader.h"
#include "dxtplugins/quenlor/win/resource.h"
#include "platform/com/com.h"
#include "platform/com/property_page.h"

namespace quenlor {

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
  void EnableModes();
  void SetFlag(int32_t& field, int32_t value);
  void Step(int32_t& field, int edit, int delta, int32_t lo, int32_t hi);
  void OnNumberDone(int edit);
  void OnPathDone();
  void Browse();
  void RebuildThumbnail();

  tLUMINANCEPROPS m_props = kLumaPresets[0];
  bool m_updating = false;
  GdiplusSession m_gdiplus;
  fx::dxt::DXSurfaceFactory m_factory;
  HBITMAP m_thumbnail = nullptr;
  std::u16string m_thumbnailPath;
};

}  // namespace quenlor
