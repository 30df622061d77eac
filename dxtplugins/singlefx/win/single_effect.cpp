/*
 * Writes a start-up notice on the desktop, or nothing when no device context is available.
 */
#include "dxtplugins/singlefx/win/single_effect.h"

namespace singlefx {

void ShowStartupFailure(const char* text) {
  HWND desktop = GetDesktopWindow();
  if (HDC dc = GetDC(desktop)) {
    TextOutA(dc, 0, 0, text, static_cast<int>(lstrlenA(text)));
    ReleaseDC(desktop, dc);
  }
}

}  // namespace singlefx
