// "Rotor CPP": a lit ball inside a ring. The ball places the light, the ring
// turns the star highlight.
#include <algorithm>
#include <cmath>

#include "lens/win/page_windows.h"

namespace fx::lens {

namespace {

// Client rectangles start at 0,0, so right and bottom are the width and height Paint also passes
// on; mouse tests and drawing share one geometry.
DialGeometry GeometryOf(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return DialGeometryOf(rc.right, rc.bottom);
}

void Paint(LightDialWindow& d) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(d.hwnd, &ps);
  RECT rc;
  GetClientRect(d.hwnd, &rc);
  BackBuffer back(dc, rc.right, rc.bottom);
  HDC m = back.dc();
  const PageDrawing& draw = Drawing();
  DrawFrameControl(m, &rc, DFC_BUTTON, DFCS_BUTTONPUSH);
  const DialGeometry g = DialGeometryOf(rc.right, rc.bottom);
  // The two originals are kept here and put back before the buffer goes, so no shared pen or brush
  // stays selected in its DC.
  HGDIOBJ oldPen = SelectObject(m, draw.hiPen), oldBrush = SelectObject(m, draw.halfBrush);
  const int dr = static_cast<int>(g.dial);
  Ellipse(m, g.cx - dr, g.cy - dr, g.cx + dr, g.cy + dr);
  // The star handle on the ring.
  const PagePoint star = StarHandleCentre(rc.right, rc.bottom, d.state.starAngle);
  SelectObject(m, d.state.starShown ? draw.hiPen : draw.greyTextPen);
  SelectObject(m, d.state.starShown ? draw.yellowBrush : draw.halfBrush);
  // Ellipse leaves out the right and bottom edge, so -3 and +4 give a 7-pixel handle centred on
  // the star.
  Ellipse(m, star.x - 3, star.y - 3, star.x + 4, star.y + 4);
  SelectObject(m, oldPen);
  SelectObject(m, oldBrush);
  // GDI may batch its calls; without the flush the ellipses could land over the pixels written
  // directly below.
  GdiFlush();
  // The ball, pixel by pixel; its rim blended toward grey 192 by coverage.
  uint32_t* px = back.pixels();
  const double r = g.ball;
  if (px && r > 0) {
    for (int y = std::max(0, g.cy - static_cast<int>(r) - 1); y <= std::min(back.height() - 1, g.cy + static_cast<int>(r) + 1); ++y)
      for (int x = std::max(0, g.cx - static_cast<int>(r) - 1); x <= std::min(back.width() - 1, g.cx + static_cast<int>(r) + 1); ++x) {
        const double dx = x - g.cx, dy = y - g.cy, dist = std::hypot(dx, dy);
        uint32_t& p = px[static_cast<size_t>(y) * back.width() + x];
        if (dist <= r) p = static_cast<uint32_t>(BallGrey(dx, dy, r, d.state.lightDirection, d.state.lightElevation)) * 0x010101u;
        // With r = 20 and dist = 20.25 the cover is 0.75, so a channel of 100 becomes 25 + 144 =
        // 169. Outside the ball the blend starts from what GDI drew there.
        const double cover = 1 - std::fabs(dist - r);  // a rim one pixel wide
        if (cover <= 0) continue;
        uint32_t blended = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          const double c = (p >> shift & 0xff) * (1 - cover) + 192 * cover;
          blended |= static_cast<uint32_t>(std::lround(c)) << shift;
        }
        p = blended;
      }
  }
  back.Present();
  EndPaint(d.hwnd, &ps);
}

HCURSOR CursorFor(int mode) {
  if (mode == 1) return Drawing().cursors[kCursorRotate];
  if (mode == 2) return Drawing().cursors[kCursorShapeHandle];
  return LoadCursorA(nullptr, IDC_ARROW);
}

// Call it after the state has changed: the repaint is only queued, but the parent handles the
// scroll message before this returns.
void Changed(LightDialWindow& d, WPARAM code) {
  InvalidateRect(d.hwnd, nullptr, FALSE);
  NotifyScroll(d.hwnd, code);
}

}  // namespace

// Unlike a drag it sends no scroll message, so the page can set the dial without being called
// back.
void LightDialWindow::SetState(double direction, double elevation, double star) {
  SetDialState(state, direction, elevation, star);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void LightDialWindow::ShowStar(bool shown) {
  state.starShown = shown;
  InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT CALLBACK DialProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LightDialWindow* self = TrackControl<LightDialWindow>(hwnd, msg, lp);
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  LightDialWindow& d = *self;
  // The casts keep the sign: under capture, 5 pixels left of the window arrives as 0xFFFB and must
  // read as -5, not 65531.
  const int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(d);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      // When PressDial returns false the click only takes the focus; otherwise the press itself
      // already counts as a drag step.
      if (PressDial(GeometryOf(hwnd), d.state, x, y)) {
        SetCapture(hwnd);
        SetCursor(CursorFor(d.state.mode));
        Changed(d, kDragStep);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (d.state.mode != 0) {
        DragDial(GeometryOf(hwnd), d.state, x, y);
        Changed(d, kDragStep);
      } else {
        SetCursor(CursorFor(DialModeAt(GeometryOf(hwnd), d.state, x, y)));
      }
      return 0;
    case WM_SETCURSOR:
      return TRUE;  // set by the mouse moves
    case WM_LBUTTONUP:
      if (d.state.mode == 0) return 0;
      ReleaseDial(d.state);
      if (GetCapture() == hwnd) ReleaseCapture();
      Changed(d, kDragEnd);
      return 0;
    // ForgetControl may delete self, so nothing may use d after it.
    case WM_NCDESTROY:
      ForgetControl(self);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace fx::lens
