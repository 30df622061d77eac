/*
 * Creates form views and scrolls a form larger than its pane. Position and total size are kept in
 * pixels, and the bars are derived from them. A resize goes through UpdateBars and a bar message
 * through Step. Both limit the position before ScrollTo moves the controls, because ScrollTo does
 * no clamping itself.
 */
#include "platform/winui/form_view.h"

namespace winui {

bool FormView::CreateView(HWND parent, UINT id) {
  if (!Create(parent)) return false;
  SetWindowLongPtrA(hwnd(), GWLP_ID, static_cast<LONG_PTR>(id));
  return true;
}

void ScrollFormView::SetScrollSizes(int cx, int cy) {
  total_ = {cx > 0 ? cx : 0, cy > 0 ? cy : 0};
  UpdateBars();
}

void ScrollFormView::UpdateBars() {
  const RECT c = ClientRect();
  const int page[2] = {c.right - c.left, c.bottom - c.top};
  const int total[2] = {total_.cx, total_.cy};
  const int bars[2] = {SB_HORZ, SB_VERT};
  for (int i = 0; i < 2; ++i) {
    // The range includes its upper end, hence total - 1. When the page covers the whole range, the
    // system hides the bar.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, total[i] > 0 ? total[i] - 1 : 0,
                  static_cast<UINT>(page[i] > 0 ? page[i] : 0), i == 0 ? pos_.x : pos_.y, 0};
    SetScrollInfo(hwnd(), bars[i], &si, TRUE);
  }
  const int max_x = total_.cx - page[0] > 0 ? total_.cx - page[0] : 0;
  const int max_y = total_.cy - page[1] > 0 ? total_.cy - page[1] : 0;
  // A larger pane can leave the position too far along: total 500, position 300 and a page grown
  // from 200 to 300 give a limit of 200, so the form scrolls back by 100.
  ScrollTo(pos_.x < max_x ? pos_.x : max_x, pos_.y < max_y ? pos_.y : max_y);
}

void ScrollFormView::ScrollTo(int x, int y) {
  const int dx = pos_.x - x, dy = pos_.y - y;
  pos_ = {x, y};
  if (dx || dy) ScrollWindowEx(hwnd(), dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
  SetScrollPos(hwnd(), SB_HORZ, x, TRUE);
  SetScrollPos(hwnd(), SB_VERT, y, TRUE);
}

int ScrollFormView::Step(int bar, WPARAM wp) const {
  const RECT c = ClientRect();
  const int page = bar == SB_HORZ ? c.right - c.left : c.bottom - c.top;
  const int total = bar == SB_HORZ ? total_.cx : total_.cy;
  const int pos = bar == SB_HORZ ? pos_.x : pos_.y;
  const int line = page / 10 > 0 ? page / 10 : 1;
  int next = pos;
  switch (LOWORD(wp)) {
    case SB_LINEUP: next -= line; break;
    case SB_LINEDOWN: next += line; break;
    case SB_PAGEUP: next -= page; break;
    case SB_PAGEDOWN: next += page; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = total; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The message carries only 16 bits of thumb position, so the full value is fetched.
      SCROLLINFO si{sizeof si, SIF_TRACKPOS};
      GetScrollInfo(hwnd(), bar, &si);
      next = si.nTrackPos;
      break;
    }
    default: break;
  }
  const int max = total - page > 0 ? total - page : 0;
  return next < 0 ? 0 : (next > max ? max : next);
}

LRESULT ScrollFormView::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      UpdateBars();
      break;
    case WM_HSCROLL:
      // lp is zero for the window's own bar. Messages from scroll bar controls go on to the base
      // class.
      if (lp == 0) {
        ScrollTo(Step(SB_HORZ, wp), pos_.y);
        return 0;
      }
      break;
    case WM_VSCROLL:
      if (lp == 0) {
        ScrollTo(pos_.x, Step(SB_VERT, wp));
        return 0;
      }
      break;
    default:
      break;
  }
  return FormView::WindowProc(msg, wp, lp);
}

}  // namespace winui
