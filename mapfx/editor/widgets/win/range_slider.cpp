/*
 * Draws a range slider over a track bar window and turns mouse, key and timer input into calls on
 * model_. The range and the selection live in the track bar. Presses, moves, ticks and key presses
 * first Pull them into the model, whose answer is a scroll code, and Push then writes the
 * selection back and posts that code to the parent. A release and a key release do not Pull; they
 * push what the model last held. FollowTimer runs after the steps that may start or stop
 * auto-repeat. SetUp needs a bound window, since it sends messages to it and reads its style.
 */
#include "mapfx/editor/widgets/win/range_slider.h"

#include <windowsx.h>

#include "platform/winui/gdi.h"

namespace fxwidgets {

void CRSlider::SetUp() {
  SetRange(0, 100, false);
  SetLineSize(1);
  SetPageSize(10);
  // The thumb starts at 0 and is exactly the minimum gap long. FALSE holds back the redraw.
  Send(TBM_SETSEL, FALSE, MAKELPARAM(0, model_.minimumGap));
  const LONG style = GetWindowLongA(hwnd(), GWL_STYLE);
  model_.vertical = (style & TBS_VERT) != 0;
  // Bit 1 means ticks at the top, bit 2 at the bottom. TBS_BOTTOM has the value 0 and cannot be
  // tested, so it is the case that remains.
  model_.tickSides = (style & TBS_NOTICKS) ? 0 : (style & TBS_BOTH) ? 3 : (style & TBS_TOP) ? 1 : 2;
}

void CRSlider::Pull() {
  model_.range.minimum = static_cast<int>(Send(TBM_GETRANGEMIN));
  model_.range.maximum = static_cast<int>(Send(TBM_GETRANGEMAX));
  model_.range.line = static_cast<int>(Send(TBM_GETLINESIZE));
  model_.range.page = static_cast<int>(Send(TBM_GETPAGESIZE));
  model_.selectionStart = static_cast<int>(Send(TBM_GETSELSTART));
  model_.selectionEnd = static_cast<int>(Send(TBM_GETSELEND));
}

// Both ends are sent without a redraw and one invalidation follows, so no paint falls between the
// two messages.
void CRSlider::SetSelection(int start, int end) {
  Send(TBM_SETSELSTART, FALSE, start);
  Send(TBM_SETSELEND, FALSE, end);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void CRSlider::GetSelectionReversed(int* a, int* b) {
  Pull();
  model_.GetSelectionReversed(a, b);
}

// Mirrors the pair about the maximum, and the ends change places to stay in order: with a maximum
// of 100, (20, 50) selects 50..80.
void CRSlider::SetSelectionReversed(int a, int b) {
  const int maximum = static_cast<int>(Send(TBM_GETRANGEMAX));
  SetSelection(maximum - b, maximum - a);
}

// The selection must reach the track bar before UpdateWindow, because Paint pulls it from there
// again. The code is posted, not sent, so this call does not wait for the parent to handle it.
void CRSlider::Push(int code) {
  if (code == kNoCode) return;
  SetSelection(model_.selectionStart, model_.selectionEnd);
  UpdateWindow(hwnd());
  HWND parent = GetParent(hwnd());
  if (parent) PostMessageA(parent, WM_HSCROLL, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(hwnd()));
}

// timer_ records whether the window's timer exists. SetTimer on a running timer would restart its
// period, so it is called on a change alone.
void CRSlider::FollowTimer() {
  if (model_.TimerRunning() && !timer_) {
    SetTimer(hwnd(), RangeSlider::kTimerID, RangeSlider::kTimerPeriodMs, nullptr);
    timer_ = true;
  } else if (!model_.TimerRunning() && timer_) {
    KillTimer(hwnd(), RangeSlider::kTimerID);
    timer_ = false;
  }
}

void CRSlider::Paint(HDC dc) {
  const RECT client = ClientRect();
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  Pull();
  const auto& m = model_;
  // An inverted or out-of-range selection leaves just the background.
  if (m.range.maximum < m.range.minimum || m.selectionEnd < m.selectionStart || m.selectionStart < m.range.minimum ||
      m.selectionEnd > m.range.maximum)
    return;
  if (GetFocus() == hwnd()) DrawFocusRect(dc, &client);
  const RangeSlider::Geometry g = m.Layout(client.right, client.bottom);
  // Maps along and across to x and y, so that one set of coordinates draws both orientations.
  auto box = [&](int along0, int along1, int across0, int across1) {
    return m.vertical ? RECT{across0, along0, across1, along1} : RECT{along0, across0, along1, across1};
  };
  // A track shorter than 4 pixels gets no channel or thumb, but the arrow boxes below are still
  // drawn.
  if (g.length >= 4) {
    RECT channel = box(g.channelStart, g.channelEnd, g.nearSide, g.farSide);
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
    RECT thumb = box(g.thumbStart, g.thumbEnd, g.nearSide + 2, g.farSide - 2);
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    winui::Brush grip = winui::MakeSolidBrush(RGB(0, 255, 255));
    // The grips are 6 pixels long and start 1 pixel inside the thumb's ends.
    RECT a = box(g.thumbStart + 1, g.thumbStart + 7, g.nearSide + 4, g.farSide - 4);
    RECT b = box(g.thumbEnd - 7, g.thumbEnd - 1, g.nearSide + 4, g.farSide - 4);
    FillRect(dc, &a, grip);
    FillRect(dc, &b, grip);
  }
  if (!m.arrows) return;
  const int along = m.vertical ? client.bottom : client.right;
  RECT first = box(2, 12, g.nearSide, g.farSide), second = box(along - 12, along - 2, g.nearSide, g.farSide);
  DrawEdge(dc, &first, EDGE_RAISED, BF_RECT);
  DrawEdge(dc, &second, EDGE_RAISED, BF_RECT);
  const int centre = g.nearSide + (g.farSide - g.nearSide) / 2 - 1;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int i = 0; i < 4; ++i) {  // strips of 2, 4, 6 and 8 pixels
    // The tips point outwards. At i = 0 the left strip is column 5 with rows centre to centre + 1,
    // at i = 3 column 8 with rows centre - 3 to centre + 4; the right arrow mirrors this from the
    // far end.
    RECT l = box(5 + i, 6 + i, centre - i, centre + 2 + i), r = box(along - 6 - i, along - 5 - i, centre - i, centre + 2 + i);
    FillRect(dc, &l, black);
    FillRect(dc, &r, black);
  }
}

LRESULT CRSlider::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  const RECT c = ClientRect();
  // Signed, because a captured mouse can lie left of or above the window. The values mean
  // something for mouse messages alone.
  const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  switch (msg) {
    case WM_PAINT: {
      winui::PaintDC paint(hwnd());
      winui::MemoryDC memory(paint, c);
      Paint(memory);
      return 0;
    }
    // Paint fills the whole client area itself, so a separate erase would just flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: {
      Pull();
      // A press during a drag goes to the track bar and leaves the drag as it is.
      if (model_.DragMode() != RangeSlider::kNone) break;
      const int code = model_.Press(x, y, c.right, c.bottom);
      FollowTimer();
      const auto mode = model_.DragMode();
      if (mode == RangeSlider::kStartEdge || mode == RangeSlider::kEndEdge)
        SetCursor(LoadCursorA(nullptr, model_.vertical ? IDC_SIZENS : IDC_SIZEWE));
      else if (mode == RangeSlider::kMove)
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      Push(code);
      if (mode != RangeSlider::kNone) {
        SetCapture(hwnd());
        SetFocus(hwnd());
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      Pull();
      Push(model_.Move(x, y, c.right, c.bottom));
      break;
    case WM_LBUTTONUP: {
      // Read before Release, which may end the drag. Without a drag there is no capture to give up
      // and no code to push.
      const bool active = model_.DragMode() != RangeSlider::kNone;
      const int code = model_.Release();
      FollowTimer();
      if (active) {
        ReleaseCapture();
        Push(code);
      }
      break;
    }
    // The timer is not touched here; if the model has stopped it, the next WM_TIMER removes it
    // through FollowTimer.
    case WM_KILLFOCUS: model_.KillFocus(); break;
    case WM_TIMER:
      if (wp != RangeSlider::kTimerID) break;
      Pull();
      Push(model_.Tick());
      FollowTimer();
      break;
    case WM_KEYDOWN: {
      RangeSlider::Key key;
      switch (wp) {
        case VK_PRIOR: key = RangeSlider::kPageUpKey; break;
        case VK_NEXT: key = RangeSlider::kPageDownKey; break;
        case VK_END: key = RangeSlider::kEnd; break;
        case VK_HOME: key = RangeSlider::kHome; break;
        case VK_LEFT: key = RangeSlider::kLeft; break;
        case VK_UP: key = RangeSlider::kUp; break;
        case VK_RIGHT: key = RangeSlider::kRight; break;
        case VK_DOWN: key = RangeSlider::kDown; break;
        // Unhandled keys go to the track bar. The handled ones return 0 instead, so it does not
        // also move its own position.
        default: return Trackbar::WindowProc(msg, wp, lp);
      }
      Pull();
      Push(model_.KeyDown(key));
      return 0;
    }
    case WM_KEYUP:
      switch (wp) {
        // Code 8 is SB_ENDSCROLL, which tells the parent that the key's scrolling is over. Home
        // and End send no such end.
        case VK_PRIOR: case VK_NEXT: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: Push(8); return 0;
        case VK_HOME: case VK_END: return 0;
        default: break;
      }
      break;
    default: break;
  }
  return Trackbar::WindowProc(msg, wp, lp);
}

}  // namespace fxwidgets
