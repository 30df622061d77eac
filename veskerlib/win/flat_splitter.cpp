/*
 * Lets the base splitter draw first and then adds one-pixel dark and white lines on top, so the
 * calls to the base must stay ahead of the lines.
 */
#include "veskerlib/win/flat_splitter.h"

#include "platform/winui/gdi.h"

namespace veskerlib {

namespace {

COLORREF HalfFace() {
  const COLORREF f = GetSysColor(COLOR_BTNFACE);
  // Halving each channel gives a darker shade of the user's own colour: 240 becomes 120.
  return RGB(GetRValue(f) / 2, GetGValue(f) / 2, GetBValue(f) / 2);
}

void DrawLine(HDC dc, COLORREF colour, int x0, int y0, int x1, int y1) {
  const winui::Pen pen = winui::MakePen(PS_SOLID, 1, colour);
  winui::SelectGuard keep(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

}  // namespace

void CFlatSplitterWnd::DrawBorder(HDC dc, const RECT& client) {
  winui::Splitter::DrawBorder(dc, client);
  const int width = client.right - client.left;
  // LineTo leaves out its end point: a width of 100 colours columns 2 to 97, two pixels short of
  // either side.
  DrawLine(dc, HalfFace(), client.left + 2, client.top, client.left + 2 + width - 4, client.top);
  DrawLine(dc, RGB(255, 255, 255), client.left + 2, client.bottom - 1, client.left + 2 + width - 4, client.bottom - 1);
}

void CFlatSplitterWnd::DrawBar(HDC dc, const RECT& bar) {
  winui::Splitter::DrawBar(dc, bar);
  const int length = bar.bottom - bar.top - 4;
  DrawLine(dc, HalfFace(), bar.left + 2, bar.top + 2, bar.left + 2, bar.top + 2 + length);
  DrawLine(dc, RGB(255, 255, 255), bar.left + 3, bar.top + 2, bar.left + 3, bar.top + 2 + length);
}

}  // namespace veskerlib
