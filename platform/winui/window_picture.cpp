/*
 * Copies a rectangle of the screen into a 32-bit bitmap and writes it as a PNG. For a window, the
 * rectangle comes from its frame or client area, and a repaint precedes the copy.
 */
#include "platform/winui/window_picture.h"

#include "platform/picture/picture.h"

namespace winui {

bool SaveScreenPicture(const RECT& r, const std::string& path) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  // The negative height makes row 0 the top row, the order in which the rows go to WritePng.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (dib && bits) {
    HGDIOBJ old = SelectObject(mem, dib);
    ok = BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY) != FALSE;
    // GDI may batch drawing calls; the flush completes them before the pixels are read directly.
    GdiFlush();
    SelectObject(mem, old);
  }
  if (ok) {
    auto* p = static_cast<uint8_t*>(bits);
    // Byte 3 of each pixel is alpha, which a screen copy does not set reliably; 255 makes the
    // picture opaque.
    for (size_t i = 3; i < static_cast<size_t>(w) * h * 4; i += 4) p[i] = 255;
    ok = fx::picture::WritePng(path, p, w, h, static_cast<ptrdiff_t>(w) * 4);
  }
  if (dib) DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ok;
}

bool SaveWindowPicture(HWND window, const std::string& path, PictureArea area) {
  RECT r{};
  if (!window || !GetWindowRect(window, &r)) return false;
  POINT origin{0, 0};
  RECT c{};
  GetClientRect(window, &c);
  ClientToScreen(window, &origin);
  if (area == PictureArea::Client) {
    r = {origin.x, origin.y, origin.x + c.right, origin.y + c.bottom};
  } else if (area == PictureArea::BelowCaption) {
    // For a child window GetMenu would yield its control id, not a menu.
    const bool menu = GetWindowLongA(window, GWL_STYLE) & WS_CHILD ? false : GetMenu(window) != nullptr;
    r.top = origin.y - (menu ? GetSystemMetrics(SM_CYMENU) + 1 : 0);
  }
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return SaveScreenPicture(r, path);
}

}  // namespace winui
