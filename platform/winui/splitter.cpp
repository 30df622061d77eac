/*
 * Lays out two pane windows side by side with a draggable bar between them. RecalcLayout turns the
 * wanted left width and the minimums into pane positions and stores the result in left_actual_ and
 * collapsed_, from which BarRect derives the bar for painting, cursor and hit tests. Dragging only
 * changes the wanted left width and lays out again. Panes and column settings take effect at the
 * next RecalcLayout, which WM_SIZE also triggers.
 */
#include "platform/winui/splitter.h"

#include <windowsx.h>

#include "platform/winui/gdi.h"

namespace winui {

bool Splitter::Create(HWND parent, UINT id) {
  // Starts with no size; the first WM_SIZE does the layout. WS_CLIPCHILDREN keeps the bar and
  // border painting off the panes.
  return CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, id);
}

void Splitter::SetColumnInfo(int column, int ideal, int minimum) {
  if (column < 0 || column > 1) return;
  ideal_[column] = ideal < 0 ? 0 : ideal;
  min_[column] = minimum < 0 ? 0 : minimum;
}

void Splitter::GetColumnInfo(int column, int& ideal, int& minimum) const {
  if (column < 0 || column > 1) {
    ideal = minimum = 0;
    return;
  }
  ideal = ideal_[column];
  minimum = min_[column];
}

RECT Splitter::BarRect() const {
  RECT c = ClientRect();
  InflateRect(&c, -border_, -border_);
  // An empty rectangle contains no point, so a collapsed splitter has no bar to draw, hover or
  // grab.
  if (collapsed_[0] || collapsed_[1]) return RECT{0, 0, 0, 0};
  return RECT{c.left + left_actual_, c.top, c.left + left_actual_ + kBarWidth, c.bottom};
}

void Splitter::RecalcLayout() {
  RECT c = ClientRect();
  InflateRect(&c, -border_, -border_);
  const int width = c.right > c.left ? c.right - c.left : 0, height = c.bottom > c.top ? c.bottom - c.top : 0;
  // The right column takes what is left over. For a client width of 400 without border and an
  // ideal of 150, left is 150, the bar covers 150 to 154 and right is 246.
  int left = ideal_[0] < width ? ideal_[0] : width;
  int right = width - left - kBarWidth;
  collapsed_[0] = left < min_[0] || left <= 0;
  // The left column is tested first and the right one collapses only if the left stays, so both
  // are never hidden together.
  collapsed_[1] = !collapsed_[0] && (right < min_[1] || right <= 0);
  if (collapsed_[0]) {
    left = 0;
    right = width;
  } else if (collapsed_[1]) {
    left = width;
    right = 0;
  }
  left_actual_ = left;
  if (panes_[0] && panes_[0]->hwnd()) {
    panes_[0]->Show(collapsed_[0] ? SW_HIDE : SW_SHOW);
    panes_[0]->Move(c.left, c.top, left, height);
  }
  if (panes_[1] && panes_[1]->hwnd()) {
    panes_[1]->Show(collapsed_[1] ? SW_HIDE : SW_SHOW);
    panes_[1]->Move(c.left + (collapsed_[0] ? 0 : left + kBarWidth), c.top, right, height);
  }
  // The bar may have moved, so its old place must be painted over as well.
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void Splitter::DrawBar(HDC dc, const RECT& bar) { FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE)); }

void Splitter::DrawBorder(HDC dc, const RECT& client) {
  if (border_ == 0) return;
  const RECT strips[4] = {{client.left, client.top, client.right, client.top + border_},
                          {client.left, client.bottom - border_, client.right, client.bottom},
                          {client.left, client.top, client.left + border_, client.bottom},
                          {client.right - border_, client.top, client.right, client.bottom}};
  for (const RECT& r : strips) FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT Splitter::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      RecalcLayout();
      return 0;
    case WM_PAINT: {
      PaintDC dc(hwnd());
      DrawBorder(dc, ClientRect());
      const RECT bar = BarRect();
      if (bar.right > bar.left) DrawBar(dc, bar);
      return 0;
    }
    case WM_SETCURSOR: {
      POINT p;
      // WM_SETCURSOR carries no position, so the pointer is read in screen coordinates and
      // converted.
      GetCursorPos(&p);
      ScreenToClient(hwnd(), &p);
      const RECT bar = BarRect();
      if (PtInRect(&bar, p)) {
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN: {
      const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      const RECT bar = BarRect();
      if (PtInRect(&bar, p)) {
        dragging_ = true;
        // Capture keeps the mouse messages coming when the pointer leaves the splitter or crosses
        // a pane.
        SetCapture(hwnd());
      }
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      if (!dragging_) break;
      // Widths count from inside the border: with a border of 2, a pointer at 102 asks for a left
      // width of 100. Captured coordinates can be negative, hence the clamp below.
      int x = GET_X_LPARAM(lp) - border_;
      if (x < 0) x = 0;
      ideal_[0] = x;
      if (msg == WM_LBUTTONUP) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once.
        dragging_ = false;
        ReleaseCapture();
      }
      RecalcLayout();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Also ends the drag when another window takes the capture and no button-up arrives here.
      dragging_ = false;
      break;
    default:
      break;
  }
  return Window::WindowProc(msg, wp, lp);
}

}  // namespace winui
