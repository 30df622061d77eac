// CPluginPP: the luminance page: mode, strength, map path with browse and
// thumbnail, softness, dissolve order and About.
#pragma once

#include <string>

#include "dxtplugins/quenlor/luma.h"
#include "dxtplugins/quenlor/win/ids.h"
#include "dxtplugins/quenlor/win/luma_map_loader.h"
#include "platform/dxt/gdiplus.h"
#include "dxtplugins/quenlor/win/resource.h"
#include "platform/dxt/plugin_shell.h"

namespace quenlor {

// The page edits the inherited m_props in place; SetFlag and Step take references to its fields,
// so one helper serves several controls.
class CPluginPP : public fx::dxt::PluginPage<CPluginPP, tLUMINANCEPROPS, &CLSID_PluginPP> {
 public:
  CPluginPP();
  ~CPluginPP();

  void InitControls();
  void ShowProps();
  BOOL OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 private:
  void EnableModes();
  void SetFlag(int32_t& field, int32_t value);
  void Step(int32_t& field, int edit, int delta, int32_t lo, int32_t hi);
  void OnNumberDone(int edit);
  void OnPathDone();
  void Browse();
  void RebuildThumbnail();

  // True while code fills controls, so that OnPageMessage ignores the commands this causes.
  bool m_updating = false;
  fx::dxt::GdiplusSession m_gdiplus;
  fx::dxt::DXSurfaceFactory m_factory;
  // Owned here and shown by the thumbnail control; replaced in RebuildThumbnail and deleted in the
  // destructor.
  HBITMAP m_thumbnail = nullptr;
  // The path m_thumbnail was built from, compared in ShowProps.
  std::u16string m_thumbnailPath;
};

}  // namespace quenlor
