// CLensEffectPP: the lens effect's property page on dialog 106, with the
// shape and highlight toolbars, the geometry preview, numeric fields, two
// colour swatches and the light dial.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "lens/lens_params.h"
#include "lens/win/ids.h"
#include "lens/win/page_windows.h"
#include "platform/dxt/plugin_shell.h"

namespace fx::lens {

class CLensEffectPP : public fx::dxt::PluginPage<CLensEffectPP, tLENSPARAMS, &CLSID_LensEffectPP> {
 public:
  CLensEffectPP();

  void InitControls();
  void ShowProps();
  BOOL OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

  // One numeric field of the page: its control id, placeholder, range and
  // the block field it edits (x 100 where scaled).
  struct Field {
    int id, placeholder;
    double minimum, maximum;
    double tLENSPARAMS::*value;  // null for vertexCount
    bool scaled;
    bool geometry;
  };

 private:
  HWND Make(const char* cls, const char* caption, int placeholder, int id, DWORD style, DWORD exStyle);
  HWND MakeToolbar(int placeholder, int id, int bitmap, int images, const TBBUTTON* buttons, int count);
  void Refresh();
  void ShowPreview();
  void OnCommand(int id);
  void OnScroll(HWND control, WPARAM code);
  void OnHelp();
  void ReleaseControls();

  HWND m_preview = nullptr, m_shapeBar = nullptr, m_highlightBar = nullptr, m_dial = nullptr;
  HWND m_glass = nullptr, m_light = nullptr;
  HWND m_fields[11] = {};
  HIMAGELIST m_shapeImages = nullptr, m_highlightImages = nullptr;
  bool m_drawing = false;
};

}  // namespace fx::lens
