/*
 * Draws an object with a soft shadow and lets the mouse drag the shadow, whose offset is kept in
 * pad_. Drawing is reached in two ways: through the WM_DRAWITEM reflected to the button, and
 * directly from a mouse move. A press takes the capture, so moves keep arriving outside the window
 * until the release.
 */
#include "mapfx/editor/widgets/win/xy_slider.h"

#include <windowsx.h>

#include "platform/winui/gdi.h"

namespace fxwidgets {
namespace {

// Each channel scaled on its own and truncated.
COLORREF Scale(COLORREF c, int num, int den) {
  // A channel of 255 becomes 191 at 3/4, 143 at 9/16 and 95 at 6/16.
  return RGB(GetRValue(c) * num / den, GetGValue(c) * num / den, GetBValue(c) * num / den);
}

void Fill(HDC dc, RECT r, COLORREF c) {
  winui::Brush b = winui::MakeSolidBrush(c);
  FillRect(dc, &r, b);
}

}  // namespace

void CXYSliderS::Draw(HDC dc) {
  const RECT client = ClientRect();
  // The object fills the middle half: in 200 x 100 it covers 50..150 by 25..75.
  const int w4 = client.right / 4, h4 = client.bottom / 4;
  int dx = 0, dy = 0;
  pad_.ShadowOffset(client.right, client.bottom, &dx, &dy);
  const COLORREF c = GetSysColor(COLOR_WINDOW);
  Fill(dc, client, c);
  RECT shadow{w4 + dx, h4 + dy, client.right - w4 + dx, client.bottom - h4 + dy};
  Fill(dc, shadow, Scale(c, 3, 4));
  // Each smaller rectangle is darker, which softens the shadow's edge. The object comes last
  // because it covers part of the shadow.
  InflateRect(&shadow, -1, -1);
  Fill(dc, shadow, Scale(c, 9, 16));
  InflateRect(&shadow, -1, -1);
  Fill(dc, shadow, Scale(c, 6, 16));
  Fill(dc, {w4, h4, client.right - w4, client.bottom - h4}, GetSysColor(COLOR_BTNFACE));
}

bool CXYSliderS::OnReflected(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  if (msg != WM_DRAWITEM) return false;
  Draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lp)->hDC);
  result = TRUE;
  return true;
}

LRESULT CXYSliderS::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pad_.Press(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      SetCapture(hwnd());
      return 0;
    case WM_MOUSEMOVE: {
      const RECT c = ClientRect();
      if (!pad_.Move(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), (wp & MK_SHIFT) != 0, c.right, c.bottom)) break;
      // Sent, not posted, so a position the parent sets in reply is already in the drawing below.
      NotifyParent(0);
      winui::WindowDC dc(hwnd());
      Draw(dc);
      return 0;
    }
    case WM_LBUTTONUP:
      pad_.Release();
      ReleaseCapture();
      NotifyParent(1);
      return 0;
    default: break;
  }
  return Button::WindowProc(msg, wp, lp);
}

}  // namespace fxwidgets
