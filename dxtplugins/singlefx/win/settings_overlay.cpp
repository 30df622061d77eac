/*
 * Draws the settings text into the frame's own pixels with GDI+. The text is first converted from
 * the ANSI code page to UTF-16, then drawn twice, the white copy over the black one. If the
 * conversion, bitmap, graphics or font fails, the frame is left as it was.
 */
#include "dxtplugins/singlefx/win/settings_overlay.h"

#include "platform/dxt/gdiplus.h"

#include <vector>

namespace singlefx {

void DrawSettingsOverlay(const fx::ByteView& frame, const std::string& text) {
  if (frame.empty() || text.empty()) return;
  const int width = frame.width, height = frame.height;
  // The first call only measures. The length is passed explicitly, so the result counts no
  // terminator, hence the extra element below.
  const int wide_length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (wide_length <= 0) return;
  std::vector<wchar_t> wide(wide_length + 1);
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), wide_length);

  const unsigned w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
  // The bitmap wraps frame.data without copying it, so the samples must stay valid until the
  // bitmap is gone.
  Gdiplus::Bitmap bitmap(width, height, static_cast<INT>(frame.pitch), PixelFormat32bppARGB, frame.data);
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return;
  Gdiplus::Graphics graphics(&bitmap);
  if (graphics.GetLastStatus() != Gdiplus::Ok) return;
  Gdiplus::FontFamily family(L"Arial");
  // h / 8 is a whole-number division: a height of 576 gives 72 and a 36-pixel font, a height of
  // 100 gives 12 and 6 pixels.
  Gdiplus::Font font(&family, static_cast<Gdiplus::REAL>((h / 8) * 0.5), Gdiplus::FontStyleRegular,
                     Gdiplus::UnitPixel);
  if (font.GetLastStatus() != Gdiplus::Ok) return;
  Gdiplus::SolidBrush black(Gdiplus::Color(0xFF000000));
  Gdiplus::SolidBrush white(Gdiplus::Color(0xFFFFFFFF));
  // For a 720 by 576 frame this is (102, 72), with the white copy at (101.5, 71.5).
  const Gdiplus::REAL x = static_cast<Gdiplus::REAL>(w / 7), y = static_cast<Gdiplus::REAL>(h / 8);
  graphics.DrawString(wide.data(), wide_length, &font, Gdiplus::PointF(x, y), &black);
  graphics.DrawString(wide.data(), wide_length, &font, Gdiplus::PointF(x - 0.5f, y - 0.5f), &white);
}

}  // namespace singlefx
