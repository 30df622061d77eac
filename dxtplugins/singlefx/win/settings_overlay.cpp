#include "dxtplugins/singlefx/win/settings_overlay.h"

#include "dxtplugins/singlefx/win/gdiplus_headers.h"

#include <vector>

namespace singlefx {

void DrawSettingsOverlay(uint8_t* first_row, int width, int height, ptrdiff_t pitch, const std::string& text) {
  if (!first_row || width <= 0 || height <= 0 || text.empty()) return;
  const int wide_length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (wide_length <= 0) return;
  std::vector<wchar_t> wide(wide_length + 1);
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), wide_length);

  const unsigned w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
  Gdiplus::Bitmap bitmap(width, height, static_cast<INT>(pitch), PixelFormat32bppARGB, first_row);
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return;
  Gdiplus::Graphics graphics(&bitmap);
  if (graphics.GetLastStatus() != Gdiplus::Ok) return;
  Gdiplus::FontFamily family(L"Arial");
  Gdiplus::Font font(&family, static_cast<Gdiplus::REAL>((h / 8) * 0.5), Gdiplus::FontStyleRegular,
                     Gdiplus::UnitPixel);
  if (font.GetLastStatus() != Gdiplus::Ok) return;
  Gdiplus::SolidBrush black(Gdiplus::Color(0xFF000000));
  Gdiplus::SolidBrush white(Gdiplus::Color(0xFFFFFFFF));
  const Gdiplus::REAL x = static_cast<Gdiplus::REAL>(w / 7), y = static_cast<Gdiplus::REAL>(h / 8);
  graphics.DrawString(wide.data(), wide_length, &font, Gdiplus::PointF(x, y), &black);
  graphics.DrawString(wide.data(), wide_length, &font, Gdiplus::PointF(x - 0.5f, y - 0.5f), &white);
}

}  // namespace singlefx
