// The X/Y pad: an owner-drawn button showing an object and its offset shadow;
// dragging moves the shadow. It sends its parent WM_USER+1 with wParam 0 for
// each move and 1 when the button is released.
#pragma once

#include <windows.h>

#include "mapfx/editor/widgets/slider_widgets.h"
#include "platform/winui/controls.h"

namespace fxwidgets {

class CXYSliderS : public winui::Button {
 public:
  void SetPos(double x, double y) {
    pad_.SetPos(x, y);
    if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
  }
  double X() const { return pad_.X(); }
  double Y() const { return pad_.Y(); }
  void Draw(HDC dc);
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void NotifyParent(int code) { SendMessageA(GetParent(hwnd()), WM_USER + 1, static_cast<WPARAM>(code), 0); }
  OffsetPad pad_;
};

}  // namespace fxwidgets
