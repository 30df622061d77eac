/*
 * Draws a black outline one pixel outside a rectangle whose corners may come in either order.
 */
#include "platform/winui/tracker.h"

#include "platform/winui/gdi.h"

namespace winui {

RECT RectTracker::Normalized(const RECT& r) {
  return RECT{r.left < r.right ? r.left : r.right, r.top < r.bottom ? r.top : r.bottom,
              r.left < r.right ? r.right : r.left, r.top < r.bottom ? r.bottom : r.top};
}

RECT RectTracker::TrueRect() const {
  RECT r = Normalized(rect);
  // InflateRect moves the sides outward just when they are sorted: left 10, right 4 becomes 4..10,
  // then 3..11.
  InflateRect(&r, kBorder, kBorder);
  return r;
}

void RectTracker::Draw(HDC dc) const {
  const RECT r = TrueRect();
  Pen pen = MakePen(style == kDottedLine ? PS_DOT : PS_SOLID, 0, RGB(0, 0, 0));
  // OPAQUE with white fills the gaps between the pen's dots, so the outline shows on dark pictures
  // too.
  const int mode = SetBkMode(dc, OPAQUE);
  const COLORREF bk = SetBkColor(dc, RGB(255, 255, 255));
  SelectGuard sp(dc, pen);
  SelectGuard sb(dc, GetStockObject(NULL_BRUSH));
  // Rectangle covers right - 1 and bottom - 1: the outline lies inside the true rectangle.
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SetBkColor(dc, bk);
  SetBkMode(dc, mode);
}

}  // namespace winui
