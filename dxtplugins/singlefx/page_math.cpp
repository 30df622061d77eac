/*
 * Converts pointer positions, key codes and stored numbers into slider values, pixel counts,
 * colours and text. No state is kept here; the caller passes in the drag mode, and only MoveLinked
 * writes to its arguments. Stored values go through PageValue before percentages, key steps and
 * linked moves use them, so these share one set of limits. StripColor and StripMarker are rough
 * inverses, each with its own rounding.
 */
#include "dxtplugins/singlefx/page_math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dxtplugins/singlefx/interpolation.h"

namespace singlefx {

double SliderValue(int x, int left, int right, double lo, double hi) {
  if (right <= left) return lo;
  return std::clamp(static_cast<double>(x - left) / (right - left) * (hi - lo) + lo, lo, hi);
}

double SliderPercent(double value, double lo, double hi) {
  return (PageValue(value, lo, hi) - lo) * (100.0 / (hi - lo));
}

int SliderFill(int width, double percent) {
  if (width <= 0 || !(percent > 0)) return 0;
  return percent >= 100 ? width : static_cast<int>(width * percent * 0.01);
}

double PageValue(double value, double lo, double hi) { return ClampField(value, lo, hi, lo); }

int KeyStep(unsigned virtual_key) {
  switch (virtual_key) {
    case 0x21: return 10;   // Page Up
    case 0x22: return -10;  // Page Down
    case 0x25:              // Left
    case 0x28: return -1;   // Down
    case 0x26:              // Up
    case 0x27: return 1;    // Right
    default: return 0;
  }
}

// Clamping before the step makes a stored 150 stepped by -10 give 90, not 100.
double StepValue(double value, int step) { return PageValue(PageValue(value, 0, 100) + step, 0, 100); }

void MoveLinked(double& dragged, double& other1, double& other2, double value) {
  const double before = PageValue(dragged, 0, 100);
  dragged = PageValue(value, 0, 100);
  // Measured after clamping: dragging 90 to 150 moves the others by 10. Each of those clamps
  // alone, so spacing lost at a limit stays lost when the drag reverses.
  const double change = dragged - before;
  other1 = PageValue(PageValue(other1, 0, 100) + change, 0, 100);
  other2 = PageValue(PageValue(other2, 0, 100) + change, 0, 100);
}

ColorAction ColorActionAt(int d, int mode, bool press) {
  if (mode == 5) return ColorAction::ScreenPixel;
  if (mode == 0 && d <= 24) return press ? ColorAction::Dialog : ColorAction::None;
  // Mode 4 keeps a strip drag alive when the pointer strays left of the strip.
  if (d > 54 || mode == 4) return ColorAction::Strip;
  return press && mode == 0 ? ColorAction::Dropper : ColorAction::None;
}

Rgb StripColor(int d, int y, int w, int h) {
  const double light = h > 0 ? std::clamp(static_cast<double>(y) / h * 100, 0.0, 100.0) : 0.0;
  const int l = static_cast<int>((100 - light) * 2.55);
  if (d <= 64 || w <= 65) return {l, l, l};
  const double hue = std::clamp(static_cast<double>(d - 65) / (w - 65) * 100, 0.0, 100.0);
  // Full saturation: l 127 gives m2 254 and m1 0, l 200 gives 255 and 145.
  const int m2 = l <= 127 ? (l * 510 + 127) / 255 : l - (l * 255 + 127) / 255 + 255;
  const int m1 = 2 * l - m2;
  const int h255 = static_cast<int>(hue * 2.55);
  // HueToRgb overshoots m2 just past its plateau (hue 127): held at 255.
  auto channel = [&](int at) { return std::clamp((HueToRgb(m1, m2, at) * 253 + 127) / 255, 0, 255); };
  return {channel(h255 + 85), channel(h255), channel(h255 - 85)};
}

Marker StripMarker(const Rgb& c, int w, int h) {
  const int mx = std::max({c.red, c.green, c.blue}), mn = std::min({c.red, c.green, c.blue});
  const int y = h - ((mx + mn) * 100 + 255) / 510 * h / 100;
  if (mx == mn) return {60, y};
  // The minimum of 6 keeps sixth above zero. With w 425 the scale is 360, and pure blue gets hue
  // 240, so x 305.
  const int scale = std::max(w - 65, 6), d = mx - mn, sixth = scale / 6;
  const int rd = ((mx - c.red) * sixth + d / 2) / d, gd = ((mx - c.green) * sixth + d / 2) / d,
            bd = ((mx - c.blue) * sixth + d / 2) / d;
  int hue = c.red == mx ? bd - gd : c.green == mx ? scale / 3 + rd - bd : 2 * scale / 3 + gd - rd;
  if (hue < 0) hue += scale;
  if (hue > scale) hue -= scale;
  return {65 + hue, y};
}

std::string FormatValue(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

std::string FormatRatio(double ratio) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", ratio);
  std::string s = text;
  // Exponents, nan and inf contain an e or n and get no decimal.
  if (s.find_first_of(".en") == std::string::npos) s += '.';
  if (s.back() == '.') s += '0';
  return s + ":1";
}

}  // namespace singlefx
