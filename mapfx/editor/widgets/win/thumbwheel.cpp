/*
 * Draws a track bar window as a turning wheel and relays mouse and key input to wheel_. The
 * position is kept in wheel_, while the track bar supplies the range, line and page sizes, which
 * SyncRange copies before they are used. Presses, moves and key presses return a scroll code;
 * kNoCode means nothing is repainted or posted. The parent gets the code alone and reads the
 * position through GetPos.
 */
#include "mapfx/editor/widgets/win/thumbwheel.h"

#include <windowsx.h>

#include "platform/winui/gdi.h"

namespace fxwidgets {

void CSSlider::ReadStyle() {
  const LONG style = GetWindowLongA(hwnd(), GWL_STYLE);
  // The sides are bits, 1 for the top and 2 for the bottom. TBS_BOTTOM is 0, so it is what remains
  // when no other style is set.
  wheel_.tickSides = (style & TBS_NOTICKS) ? 0 : (style & TBS_BOTH) ? 3 : (style & TBS_TOP) ? 1 : 2;
}

// Posts nothing to the parent, so a parent may call it while it handles a scroll message without
// starting a loop.
void CSSlider::SetPos(int p) {
  wheel_.SetPos(p);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void CSSlider::SyncRange() {
  wheel_.range.minimum = static_cast<int>(Send(TBM_GETRANGEMIN));
  wheel_.range.maximum = static_cast<int>(Send(TBM_GETRANGEMAX));
  wheel_.range.line = static_cast<int>(Send(TBM_GETLINESIZE));
  wheel_.range.page = static_cast<int>(Send(TBM_GETPAGESIZE));
}

void CSSlider::Post(int code) {
  HWND parent = GetParent(hwnd());
  if (parent && code != kNoCode) PostMessageA(parent, WM_HSCROLL, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(hwnd()));
}

// Needs no erase, since Paint fills the client area. UpdateWindow paints at once, so the wheel
// keeps up with a drag.
void CSSlider::Repaint() {
  InvalidateRect(hwnd(), nullptr, FALSE);
  UpdateWindow(hwnd());
}

void CSSlider::Paint(HDC dc) {
  const RECT client = ClientRect();
  const int w = client.right, h = client.bottom;
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  SyncRange();
  RECT ch{2, 2, w - 2, h - 2};
  // A side with ticks gives up a quarter of the height: with h = 40 and ticks on both sides the
  // channel runs from 10 to 30.
  if (wheel_.tickSides & 1) ch.top = h / 4;
  if (wheel_.tickSides & 2) ch.bottom = 3 * h / 4;
  if (wheel_.arrows) ch.left = 14, ch.right = w - 14;
  const int L = ch.right - ch.left - 4;
  if (wheel_.range.maximum - wheel_.range.minimum + 1 < 0 || L < 4) return;
  const int q = L / 4, o = wheel_.RidgeOffset(L);
  // Six ridges, the first starting a quarter left of the channel, keep it covered while the offset
  // runs from 0 to q. With L = 100 and o = 10, q is 25 and the ridges reach from -15 to 135.
  for (int k = 0; k <= 5; ++k) {
    RECT ridge{ch.left + 2 + o - q + k * q, ch.top + 2, ch.left + 2 + o + k * q, ch.bottom - 2};
    DrawEdge(dc, &ridge, EDGE_RAISED, BF_RECT);
  }
  // These fills cut off the ridges that stick out of the channel. The focus rectangle, the sunken
  // edge and the arrow boxes must come after them, or they would be painted over.
  RECT left{0, ch.top + 2, ch.left, ch.bottom - 2}, right{ch.right, ch.top + 2, w, ch.bottom - 2};
  FillRect(dc, &left, GetSysColorBrush(COLOR_BTNFACE));
  FillRect(dc, &right, GetSysColorBrush(COLOR_BTNFACE));
  if (GetFocus() == hwnd()) DrawFocusRect(dc, &client);
  DrawEdge(dc, &ch, EDGE_SUNKEN, BF_RECT);
  if (!wheel_.arrows) return;
  RECT boxes[2] = {{2, ch.top, 12, ch.bottom}, {w - 12, ch.top, w - 2, ch.bottom}};
  for (RECT& b : boxes) DrawEdge(dc, &b, EDGE_RAISED, BF_RECT);
  const int cy = ch.top + (ch.bottom - ch.top) / 2 - 1;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int i = 0; i < 4; ++i) {
    const int half = i + 1;  // columns of 2, 4, 6, 8 pixels
    // The tips point outwards: the left arrow has rows cy to cy + 1 in column 5 and rows cy - 3 to
    // cy + 4 in column 8.
    RECT l{5 + i, cy + 1 - half, 6 + i, cy + 1 + half}, r{w - 6 - i, cy + 1 - half, w - 5 - i, cy + 1 + half};
    FillRect(dc, &l, black);
    FillRect(dc, &r, black);
  }
}

LRESULT CSSlider::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      winui::PaintDC paint(hwnd());
      const RECT client = ClientRect();
      winui::MemoryDC memory(paint, client);
      Paint(memory);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: {
      if (wheel_.Dragging()) break;
      SyncRange();
      const RECT c = ClientRect();
      bool drag = false;
      const int code = wheel_.Press(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), c.right, c.bottom, &drag);
      if (code != kNoCode) {
        Repaint();
        Post(code);
      }
      if (drag) {
        SetCapture(hwnd());
        SetFocus(hwnd());
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      // Without a drag the track bar handles the move itself.
      if (!wheel_.Dragging()) break;
      SyncRange();
      const int code = wheel_.Move(GET_X_LPARAM(lp), ClientRect().right);
      if (code != kNoCode) {
        Post(code);
        Repaint();
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      const int code = wheel_.Release();
      // With no code the release goes on to the track bar, and the capture is left alone.
      if (code == kNoCode) break;
      ReleaseCapture();
      Post(code);
      Repaint();
      return 0;
    }
    case WM_KILLFOCUS: wheel_.KillFocus(); break;
    case WM_KEYDOWN: {
      SyncRange();
      Thumbwheel::Key key;
      switch (wp) {
        case VK_PRIOR: key = Thumbwheel::kPageUp; break;
        case VK_NEXT: key = Thumbwheel::kPageDown; break;
        case VK_LEFT: key = Thumbwheel::kLeft; break;
        case VK_UP: key = Thumbwheel::kUp; break;
        case VK_RIGHT: key = Thumbwheel::kRight; break;
        case VK_DOWN: key = Thumbwheel::kDown; break;
        // Swallowed, so that the track bar does not move its own position, which the wheel does
        // not follow.
        case VK_HOME: case VK_END: return 0;
        default: return Trackbar::WindowProc(msg, wp, lp);
      }
      const int code = wheel_.KeyDown(key);
      if (code != kNoCode) {
        Repaint();
        Post(code);
      }
      return 0;
    }
    case WM_KEYUP:
      switch (wp) {
        // Code 8 is SB_ENDSCROLL, the end of the key's scrolling.
        case VK_PRIOR: case VK_NEXT: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: Post(8); return 0;
        case VK_HOME: case VK_END: return 0;
        default: break;
      }
      break;
    default: break;
  }
  return Trackbar::WindowProc(msg, wp, lp);
}

}  // namespace fxwidgets
