// Shared arithmetic of the single-effect plug-ins.
#pragma once

namespace singlefx {

// a + t (b - a) with t clamped to [0, 1].
double LerpDouble(double a, double b, double t);
// The same in floating point, truncated toward zero: 0 to 255 at 0.5 is 127.
int LerpInt(int a, int b, double t);
// A stored field in [lo, hi]; NaN and infinities give `fallback`.
double ClampField(double v, double lo, double hi, double fallback);
// One channel of an HLS colour on a 0..255 scale (hue wraps by 255).
int HueToRgb(int m1, int m2, int hue);

// HLS with 255 as the top of every scale, in integers.
struct Hls {
  int hue, saturation, lightness;
};
Hls RgbToHls(int red, int green, int blue);
void HlsToRgb(const Hls& hls, int& red, int& green, int& blue);

}  // namespace singlefx
