// CPlugin: the luminance-map transition's effect class.
#pragma once

#include <span>
#include <string>

#include "dxtplugins/quenlor/luma.h"
#include "dxtplugins/quenlor/win/ids.h"
#include "dxtplugins/quenlor/win/luma_map_loader.h"
#include "platform/com/com.h"
#include "platform/com/dispatch.h"
#include "platform/com/persist.h"
#include "platform/dxt/dxbase.h"
#include "platform/dxt/plugin_shell.h"
#include "platform/hostsdk/sf_video_plugin.h"

namespace quenlor {

class CPlugin : public CDXBaseNTo1,
                public fx::com::IDispatchImpl<IPlugin>,
                public fx::com::IObjectSafetyImpl2,
                public fx::com::IPersistStorageImpl<CPlugin>,
                public fx::com::ISpecifyPropertyPagesImpl<CPlugin>,
                public fx::com::IPersistPropertyBagImpl<CPlugin>,
                public CSFVideoPlugin<tLUMINANCEPROPS>,
                public fx::com::CComCoClass<CPlugin, &CLSID_Plugin> {
 public:
  static constexpr UINT kRegistryId = 101;
  static std::span<const CATID> ImplementedCategories() { return fx::dxt::TransformCategories(); }
  static const CLSID& GetPropertyPageClsid() { return CLSID_PluginPP; }
  static const fx::com::InterfaceEntry* Interfaces() { return fx::dxt::PluginInterfaces<CPlugin, IPlugin, tLUMINANCEPROPS>(); }

  CPlugin();
  FX_IDXEFFECT_METHODS(0)

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;
  void InterpolateProps(tLUMINANCEPROPS* out, const tLUMINANCEPROPS* a, const tLUMINANCEPROPS* b, double t) override {
    InterpolateLuma(*out, *a, *b, t);
  }

 private:
  void LoadLumaMap(const std::u16string& path);

  GdiplusSession m_gdiplus;
  fx::dxt::DXSurfaceFactory m_surfaceFactory;
  RgbMap m_map;                       // the map surface
  std::u16string m_mapPath = u".";    // the path the map was last loaded for
};

}  // namespace quenlor
