// Duochrome: each pixel's luminance mapped onto the ramp black - dark colour -
// bright colour - white, mixed with the picture by "Blend". A paper darker
// than the ink turns the luminance over first.
#include <algorithm>

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"

namespace effectlib::pictova {

namespace {

// 0.298 R + 0.586 G + 0.113 B with single-precision weights, extended sum.
long double Lum(long double r, long double g, long double b) {
  return static_cast<long double>(0.298f) * r + static_cast<long double>(0.586f) * g +
         static_cast<long double>(0.113f) * b;
}

}  // namespace

bool CDuochrome::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                         VideoFrame* destination, const FrameInfo* /*info*/) {
  const Rgb paper = SplitColour(ReadColour(host, Table(), 0));
  const Rgb ink = SplitColour(ReadColour(host, Table(), 1));
  const float m = ReadSlider(host, 2);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;

  const float lp = static_cast<float>(Lum(paper.r, paper.g, paper.b));
  const bool invert = lp < Lum(ink.r, ink.g, ink.b);
  const Rgb& bright = invert ? ink : paper;
  const Rgb& dark = invert ? paper : ink;
  const float e = static_cast<float>(Lum(bright.r, bright.g, bright.b));
  const long double dk = Lum(dark.r, dark.g, dark.b);
  // Blue, green, red order of the pixel bytes.
  const long double hi[3] = {static_cast<long double>(bright.b), static_cast<long double>(bright.g),
                             static_cast<long double>(bright.r)};
  const long double lo[3] = {static_cast<long double>(dark.b), static_cast<long double>(dark.g),
                             static_cast<long double>(dark.r)};
  for (int y = 0; y < f.h; ++y) {
    const uint8_t* s = f.source.Row(y);
    uint8_t* d = f.out.Row(y);
    for (int x = 0; x < f.w; ++x, s += 4, d += 4) {
      long double l = std::min(255.0L, Lum(s[2], s[1], s[0]));
      if (invert) l = 255 - l;
      for (int c = 0; c < 3; ++c) {
        long double target;
        if (l > e) {
          target = hi[c] + (l - e) / (255 - e) * (255 - hi[c]);
        } else if (l < dk) {
          target = l / dk * lo[c];
        } else if (e > dk) {
          target = lo[c] + (l - dk) / (e - dk) * (hi[c] - lo[c]);
        } else {
          target = hi[c];  // paper and ink of one luminance: the bright colour
        }
        d[c] = static_cast<uint8_t>(CutTo(static_cast<double>((1 - m) * s[c] + m * target), 0, 255));
      }
      d[3] = s[3];
    }
  }
  return true;
}

}  // namespace effectlib::pictova
