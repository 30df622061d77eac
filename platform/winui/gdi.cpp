/*
 * Wraps GDI objects and device contexts so that scope decides when they are released. The factory
 * functions hand ownership to the returned wrapper, which is empty if creation failed. The window
 * and memory DCs report themselves to the live object count only when they really got a handle,
 * and take the count back on release.
 */
#include "platform/winui/gdi.h"

#include <vector>

namespace winui {

Pen MakePen(int style, int width, COLORREF colour) { return Pen(CreatePen(style, width, colour)); }
Brush MakeSolidBrush(COLORREF colour) { return Brush(CreateSolidBrush(colour)); }
Brush MakeHatchBrush(int hatch, COLORREF colour) { return Brush(CreateHatchBrush(hatch, colour)); }
Font MakeFont(const LOGFONTA& lf) { return Font(CreateFontIndirectA(&lf)); }

Font MakeGuiFont(int height) {
  LOGFONTA lf{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfHeight = height;
  // Width 0 lets the font mapper pick a width that suits the new height.
  lf.lfWidth = 0;
  return MakeFont(lf);
}

Bitmap LoadBitmapResource(HINSTANCE module, int id) {
  return Bitmap(static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

Bitmap LoadMappedBitmap(HINSTANCE module, int id) {
  Bitmap bmp = LoadBitmapResource(module, id);
  if (!bmp) return bmp;
  DIBSECTION ds{};
  // GetObject fills a whole DIBSECTION only for a DIB section; other bitmaps return a smaller
  // size.
  if (GetObjectA(bmp, sizeof ds, &ds) != sizeof ds || (ds.dsBm.bmBitsPixel != 24 && ds.dsBm.bmBitsPixel != 32)) {
    return bmp;  // palette bitmaps are drawn as they are
  }
  // Rewrite through a DC so that every depth is handled alike.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (int y = 0; y < ds.dsBm.bmHeight; ++y) {
    for (int x = 0; x < ds.dsBm.bmWidth; ++x) {
      if (GetPixel(dc, x, y) == RGB(0x00, 0x80, 0x80)) SetPixel(dc, x, y, face);
    }
  }
  // A bitmap can be selected into only one DC at a time, so it is freed here for the caller's use.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bmp;
}

PaintDC::PaintDC(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &ps_)) {}
PaintDC::~PaintDC() { EndPaint(hwnd_, &ps_); }

WindowDC::WindowDC(HWND hwnd, bool whole) : hwnd_(hwnd), dc_(whole ? GetWindowDC(hwnd) : GetDC(hwnd)) {
  if (dc_) CountGdiObject(+1);
}
WindowDC::~WindowDC() {
  if (dc_) {
    ReleaseDC(hwnd_, dc_);
    CountGdiObject(-1);
  }
}

MemoryDC::MemoryDC(HDC target, const RECT& area) : target_(target), area_(area) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  dc_ = CreateCompatibleDC(target);
  if (!dc_) return;
  CountGdiObject(+1);
  // Empty areas still get a 1 by 1 bitmap. It is made from the target because a new memory DC is
  // monochrome.
  bitmap_.Reset(CreateCompatibleBitmap(target, w > 0 ? w : 1, h > 0 ? h : 1));
  old_ = SelectObject(dc_, bitmap_);
  // For an area starting at (100, 50), drawing at (100, 50) lands on bitmap pixel (0, 0).
  SetWindowOrgEx(dc_, area.left, area.top, nullptr);
}

// The target DC must still be valid here. The old bitmap is selected back first, since bitmap_ is
// deleted after this body and a selected bitmap cannot be.
MemoryDC::~MemoryDC() {
  if (!dc_) return;
  if (copy_) {
    BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top, dc_, area_.left,
           area_.top, SRCCOPY);
  }
  SelectObject(dc_, old_);
  DeleteDC(dc_);
  CountGdiObject(-1);
}

}  // namespace winui
