// CPlugin: the luminance-map transition's effect class.
#pragma once

#include <string>

#include "dxtplugins/quenlor/luma.h"
#include "dxtplugins/quenlor/win/ids.h"
#include "dxtplugins/quenlor/win/luma_map_loader.h"
#include "platform/dxt/gdiplus.h"
#include "platform/dxt/plugin_shell.h"

namespace quenlor {

class CPlugin : public fx::dxt::PluginEffect<CPlugin, IPlugin, tLUMINANCEPROPS, &CLSID_Plugin, &CLSID_PluginPP> {
 public:
  CPlugin();

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;
  void InterpolateProps(tLUMINANCEPROPS* out, const tLUMINANCEPROPS* a, const tLUMINANCEPROPS* b, double t) override {
    InterpolateLuma(*out, *a, *b, t);
  }

 private:
  void LoadLumaMap(const std::u16string& path);

  fx::dxt::GdiplusSession m_gdiplus;
  fx::dxt::DXSurfaceFactory m_surfaceFactory;
  RgbMap m_map;                       // the map surface
  std::u16string m_mapPath = u".";    // the path the map was last loaded for
};

}  // namespace quenlor
