// The thumbwheel: a track bar drawn as a strip of ridges that turns with the
// position, with arrow boxes and optional limits; it posts WM_HSCROLL to its
// parent with the scroll code in wParam.
#pragma once

#include <windows.h>

#include "mapfx/editor/widgets/slider_widgets.h"
#include "platform/winui/controls.h"

namespace fxwidgets {

class CSSlider : public winui::Trackbar {
 public:
  int GetPos() const { return wheel_.Pos(); }
  void SetPos(int p);
  void SetMinLimit(int p, int on) { wheel_.SetMinLimit(p, on); }
  void SetMaxLimit(int p, int on) { wheel_.SetMaxLimit(p, on); }
  // Reads the style once the window is bound.
  void ReadStyle();

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void SyncRange();
  void Post(int code);
  void Repaint();
  void Paint(HDC dc);
  Thumbwheel wheel_;
};

}  // namespace fxwidgets
