#include "dxtplugins/singlefx/interpolation.h"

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
  return static_cast<int>(std::trunc(a + t * (static_cast<double>(b) - a)));
}

double ClampField(double v, double lo, double hi, double fallback) {
  if (!std::isfinite(v)) return fallback;
  return v < lo ? lo : (v > hi ? hi : v);
}

int HueToRgb(int m1, int m2, int hue) {
  if (hue < 0) hue += 255;
  if (hue > 255) hue -= 255;
  if (hue < 42) return m1 + ((m2 - m1) * hue + 21) / 42;
  if (hue < 127) return m2;
  if (hue >= 170) return m1;
  return m1 + ((m2 - m1) * (170 - hue) + 21) / 42;
}

}  // namespace singlefx
