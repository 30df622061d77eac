/*
 * Provides the clamping and blending used on effect properties, and integer conversion between RGB
 * and HLS. The conversions put a full hue turn at 255, with red at 0, green at 85 and blue at 170,
 * and round at each division, so a round trip can be off by a level.
 */
#include "dxtplugins/singlefx/interpolation.h"

#include <algorithm>
#include <cmath>

namespace singlefx {

namespace {
double ClampT(double t) {
  if (!(t >= 0)) return 0;  // NaN too
  return t > 1 ? 1 : t;
}
}  // namespace

double LerpDouble(double a, double b, double t) {
  t = ClampT(t);
  return a + t * (b - a);
}

int LerpInt(int a, int b, double t) {
  t = ClampT(t);
  // Widening b first keeps b - a from overflowing int.
  return static_cast<int>(std::trunc(a + t * (static_cast<double>(b) - a)));
}

double ClampField(double v, double lo, double hi, double fallback) {
  // Infinity takes the fallback too, not the nearer limit.
  if (!std::isfinite(v)) return fallback;
  return v < lo ? lo : (v > hi ? hi : v);
}

// Rises from m1 to m2 below 42, holds m2 up to 126, falls until 169, then stays at m1. Hue is
// wrapped once, so it must lie within one turn of the range. The 21 rounds to nearest: m1 = 0, m2
// = 255, hue 21 gives 128.
int HueToRgb(int m1, int m2, int hue) {
  if (hue < 0) hue += 255;
  if (hue > 255) hue -= 255;
  if (hue < 42) return m1 + ((m2 - m1) * hue + 21) / 42;
  if (hue < 127) return m2;
  if (hue >= 170) return m1;
  return m1 + ((m2 - m1) * (170 - hue) + 21) / 42;
}

Hls RgbToHls(int r, int g, int b) {
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hls hls{170, 0, (mx + mn + 1) * 255 / 510};
  if (mx == mn) return hls;
  const int d = mx - mn;
  // Never zero here, since the channels differ.
  const int sum = hls.lightness >= 128 ? 510 - (mx + mn) : mx + mn;
  hls.saturation = (d * 255 + sum / 2) / sum;
  const int rd = ((mx - r) * 42 + d / 2) / d, gd = ((mx - g) * 42 + d / 2) / d, bd = ((mx - b) * 42 + d / 2) / d;
  if (r == mx)
    hls.hue = bd - gd;
  else if (g == mx)
    hls.hue = 85 + rd - bd;
  else
    hls.hue = 170 + gd - rd;
  if (hls.hue < 0) hls.hue += 255;
  if (hls.hue > 255) hls.hue -= 255;
  return hls;
}

void HlsToRgb(const Hls& c, int& r, int& g, int& b) {
  const int l = c.lightness, s = c.saturation;
  if (s == 0) {
    r = g = b = l;
    return;
  }
  const int m2 = l < 128 ? (l * (s + 255) + 127) / 255 : l + s - (l * s + 127) / 255;
  // Pure red (hue 0, lightness 128, saturation 255) gives m2 = 255 and m1 = 1, so it returns as
  // 255, 1, 1.
  const int m1 = 2 * l - m2;
  r = (HueToRgb(m1, m2, c.hue + 85) * 255 + 127) / 255;
  g = (HueToRgb(m1, m2, c.hue) * 255 + 127) / 255;
  b = (HueToRgb(m1, m2, c.hue - 85) * 255 + 127) / 255;
}

}  // namespace singlefx
