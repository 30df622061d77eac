// Duochrome: each pixel's luminance mapped onto the ramp black - dark colour -
// bright colour - white, mixed with the picture by "Blend". A paper darker
// than the ink turns the luminance over first.
#include "effectlib/artistic/duochrome_ramp.h"

#include <algorithm>
#include <cmath>

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::pictova {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Colour("Paper", 0x00FFFF00).At(0, 0, 48, 30),
    Colour("Ink", 0x000000FF).At(70, 0, 48, 30),
    Slider("Blend").Range(0, 100).Stored(0.94f).At(140, 0, 48, 30),
};
constexpr const char* kPresetNames[] = {"Acid Trip", "Black N White", "Cool", "Dayglo Highlights", "Fire Glow",
    "Light Haze", "Motion Sickness", "Negative", "Polar", "Radioactive Olive", "Reset To None", "Sepia Tint", "Warm",
    "Yellow - Blue"};
constexpr PresetCell kPresets[][3] = {
    // Paper          Ink            Blend
    {Bgr(0x00FFFF), Bgr(0xFF00FF), V(0.66f)},   // Acid Trip
    {Bgr(0xFFFFFF), Bgr(0x000000), V(1)},       // Black N White
    {Bgr(0xE1E100), Bgr(0xA00000), V(0.19f)},   // Cool
    {Bgr(0x00FF80), Bgr(0x949494), V(0.66f)},   // Dayglo Highlights
    {Bgr(0x28B9FF), Bgr(0x4B47FF), V(0.66f)},   // Fire Glow
    {Bgr(0x808080), Bgr(0xC0C0C0), V(0.35f)},   // Light Haze
    {Bgr(0xAAFC74), Bgr(0x004348), V(0.39f)},   // Motion Sickness
    {Bgr(0x81810A), Bgr(0xAAD7FF), V(1)},       // Negative
    {Bgr(0xFFFF00), Bgr(0x650E12), V(0.38f)},   // Polar
    {Bgr(0x008080), Bgr(0xD8FAF8), V(1)},       // Radioactive Olive
    {Bgr(0xFFFFFF), Bgr(0x130F0C), V(0)},       // Reset To None
    {Bgr(0x467CB9), Bgr(0x130F0C), V(0.415f)},  // Sepia Tint
    {Bgr(0x80FFFF), Bgr(0x4A4AB5), V(0.2f)},    // Warm
    {Bgr(0x68E3EA), Bgr(0xBF9162), V(0.415f)},  // Yellow - Blue
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Duochrome", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CDuochrome::Table() { return kTable; }

namespace {

// 0.298 R + 0.586 G + 0.113 B with single-precision weights, extended sum.
// Of bytes it is exact (at most 36 bits in units of 2^-27), in doubles too.
long double Lum(long double r, long double g, long double b) {
  return static_cast<long double>(0.298f) * r + static_cast<long double>(0.586f) * g +
         static_cast<long double>(0.113f) * b;
}
double LumOfBytes(double r, double g, double b) {
  return static_cast<double>(0.298f) * r + static_cast<double>(0.586f) * g + static_cast<double>(0.113f) * b;
}

// One channel of one pixel, as the ramp defines it.
uint8_t PlainChannel(const DuochromeRamp& q, long double l, int c, uint8_t s) {
  const float e = q.e;
  const long double dk = q.dk;
  long double target;
  if (l > e) {
    target = q.hi[c] + (l - e) / (255 - e) * (255 - q.hi[c]);
  } else if (l < dk) {
    target = l / dk * q.lo[c];
  } else if (e > dk) {
    target = q.lo[c] + (l - dk) / (e - dk) * (q.hi[c] - q.lo[c]);
  } else {
    target = q.hi[c];  // paper and ink of one luminance: the bright colour
  }
  return static_cast<uint8_t>(CutTo(static_cast<double>((1 - q.m) * s + q.m * target), 0, 255));
}

long double PlainLum(const DuochromeRamp& q, const uint8_t* s) {
  long double l = std::min(255.0L, Lum(s[2], s[1], s[0]));
  if (q.invert) l = 255 - l;
  return l;
}

}  // namespace

DuochromeRamp MakeDuochromeRamp(const Rgb& paper, const Rgb& ink, float m) {
  DuochromeRamp q{};
  const float lp = static_cast<float>(Lum(paper.r, paper.g, paper.b));
  q.invert = lp < Lum(ink.r, ink.g, ink.b);
  const Rgb& bright = q.invert ? ink : paper;
  const Rgb& dark = q.invert ? paper : ink;
  q.e = static_cast<float>(Lum(bright.r, bright.g, bright.b));
  q.dk = Lum(dark.r, dark.g, dark.b);
  const int hi[3] = {bright.b, bright.g, bright.r}, lo[3] = {dark.b, dark.g, dark.r};
  for (int c = 0; c < 3; ++c) q.hi[c] = hi[c], q.lo[c] = lo[c];
  q.m = m;
  return q;
}

void DuochromeRowsPlain(const DuochromeRamp& ramp, const ImageBuffer& source, ImageBuffer& out, int w, int first,
                        int end) {
  for (int y = first; y < end; ++y) {
    const uint8_t* s = source.Row(y);
    uint8_t* d = out.Row(y);
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      const long double l = PlainLum(ramp, s);
      for (int c = 0; c < 3; ++c) d[c] = PlainChannel(ramp, l, c, s[c]);
      d[3] = s[3];
    }
  }
}

// The luminance is exact in doubles; each target is base + ratio x span with
// the ratio in [0, 1] and a byte's span, so with "Blend" in [0, 1] the value
// (1 - m) s + m target (its first product in single precision, as the plain
// loop has it) lies in [0, 255] and the double steps stray from the plain
// loop's by well under 1e-11. A value farther than 1e-9 from every whole
// number therefore cuts to the plain loop's byte; the rest, the plain loop
// decides.
void DuochromeRows(const DuochromeRamp& ramp, const ImageBuffer& source, ImageBuffer& out, int w, int first, int end) {
  const float m = ramp.m;
  if (!(m >= 0.0f && m <= 1.0f)) return DuochromeRowsPlain(ramp, source, out, w, first, end);
  const double e = ramp.e, dk = static_cast<double>(ramp.dk);
  // Per case (above the bright colour, below the dark one, between, one
  // luminance): target = base + (l - from) x scale x span.
  // 255 - e in single precision, as the plain loop divides by it.
  const double above = static_cast<double>(255 - ramp.e);
  const double from[4] = {e, 0.0, dk, 0.0};
  const double scale[4] = {1.0 / above, dk > 0 ? 1.0 / dk : 0.0, e > dk ? 1.0 / (e - dk) : 0.0, 0.0};
  double base[4][3], span[4][3];
  for (int c = 0; c < 3; ++c) {
    const double hi = static_cast<double>(ramp.hi[c]), lo = static_cast<double>(ramp.lo[c]);
    base[0][c] = hi, span[0][c] = 255.0 - hi;
    base[1][c] = 0.0, span[1][c] = lo;
    base[2][c] = lo, span[2][c] = hi - lo;
    base[3][c] = hi, span[3][c] = 0.0;
  }
  const double md = m;
  const float keep = 1 - m;
  constexpr double kMargin = 1e-9;
  for (int y = first; y < end; ++y) {
    const uint8_t* s = source.Row(y);
    uint8_t* d = out.Row(y);
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      double l = std::min(255.0, LumOfBytes(s[2], s[1], s[0]));
      if (ramp.invert) l = 255 - l;
      const int k = l > e ? 0 : l < dk ? 1 : e > dk ? 2 : 3;
      const double ratio = (l - from[k]) * scale[k];
      for (int c = 0; c < 3; ++c) {
        const double v = static_cast<double>(keep * s[c]) + md * (base[k][c] + ratio * span[k][c]);
        const double whole = static_cast<int>(v + 0.5);
        d[c] = std::fabs(v - whole) > kMargin ? static_cast<uint8_t>(CutTo(v, 0, 255))
                                              : PlainChannel(ramp, PlainLum(ramp, s), c, s[c]);
      }
      d[3] = s[3];
    }
  }
}

bool CDuochrome::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                         VideoFrame* destination, const FrameInfo* /*info*/) {
  const Rgb paper = SplitColour(ReadColour(host, Table(), 0));
  const Rgb ink = SplitColour(ReadColour(host, Table(), 1));
  const float m = ReadSlider(host, 2);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;
  const DuochromeRamp ramp = MakeDuochromeRamp(paper, ink, m);
  // Each pixel from its own source pixel: in bands.
  effectlib::RunOwnRows(f.source, f.out, f.w, f.h,
                        [&](int first, int end) { DuochromeRows(ramp, f.source, f.out, f.w, first, end); });
  return true;
}

}  // namespace effectlib::pictova
