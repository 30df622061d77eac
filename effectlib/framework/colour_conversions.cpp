// RGB <-> YUV on 4-byte pixels, packed 4:2:2 YCbCr <-> 3-byte RGB, 3 <-> 4 byte repacking.
#include <algorithm>
#include <cmath>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/pixel_loops.h"

namespace effectlib {

namespace {

using detail::RoundClamp;
using detail::Usable;

double Luma601(int r, int g, int b) { return 16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0; }
double Cb601(int r, int g, int b) { return 128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0; }
double Cr601(int r, int g, int b) { return 128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0; }

void Decode601(int y, int cb, int cr, uint8_t* rgb) {
  const double l = 1.164 * (y - 16);
  rgb[0] = RoundClamp(l + 1.596 * (cr - 128));
  rgb[1] = RoundClamp(l - 0.392 * (cb - 128) - 0.813 * (cr - 128));
  rgb[2] = RoundClamp(l + 2.017 * (cb - 128));
}

}  // namespace

bool RgbToYuv(const ImageBuffer& source, ImageBuffer& destination) {
  return detail::ForEachPixelPair(source, 4, destination, 4, [](const uint8_t* s, uint8_t* d) {
    const int r = s[0], g = s[1], b = s[2];
    const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
    d[0] = RoundClamp(luma);
    d[1] = RoundClamp(0.492 * (b - luma) + 128.0);
    d[2] = RoundClamp(0.877 * (r - luma) + 128.0);
  });
}

bool YuvToRgb(const ImageBuffer& source, ImageBuffer& destination) {
  return detail::ForEachPixelPair(source, 4, destination, 4, [](const uint8_t* s, uint8_t* d) {
    const double luma = s[0], u = s[1] - 128.0, v = s[2] - 128.0;
    d[0] = RoundClamp(luma + 1.140 * v);
    d[1] = RoundClamp(luma - 0.394 * u - 0.581 * v);
    d[2] = RoundClamp(luma + 2.032 * u);
  });
}

bool Ycbcr422ToRgb(const ImageBuffer& source, ImageBuffer& destination) {
  if (!Usable(source) || !Usable(destination)) return false;
  if (source.bytes_per_pixel != 2 || destination.bytes_per_pixel != 3) return false;
  const int cw = std::min(source.width, destination.width), ch = std::min(source.height, destination.height);
  for (int y = 0; y < ch; ++y) {
    const uint8_t* s = source.Row(y);
    uint8_t* d = destination.Row(y);
    int x = 0;
    for (; x + 1 < cw; x += 2) {
      Decode601(s[2 * x], s[2 * x + 1], s[2 * x + 3], d + 3 * x);
      Decode601(s[2 * x + 2], s[2 * x + 1], s[2 * x + 3], d + 3 * x + 3);
    }
    if (x < cw) Decode601(s[2 * x], s[2 * x + 1], x > 0 ? s[2 * x - 1] : 128, d + 3 * x);
  }
  return true;
}

bool RgbToYcbcr422(const ImageBuffer& source, ImageBuffer& destination) {
  if (!Usable(source) || !Usable(destination)) return false;
  if (source.bytes_per_pixel != 3 || destination.bytes_per_pixel != 2) return false;
  const int cw = std::min(source.width, destination.width), ch = std::min(source.height, destination.height);
  for (int y = 0; y < ch; ++y) {
    const uint8_t* s = source.Row(y);
    uint8_t* d = destination.Row(y);
    int x = 0;
    for (; x + 1 < cw; x += 2) {
      const uint8_t* p = s + 3 * x;
      const uint8_t* q = p + 3;
      d[2 * x] = RoundClamp(Luma601(p[0], p[1], p[2]));
      d[2 * x + 1] = RoundClamp((Cb601(p[0], p[1], p[2]) + Cb601(q[0], q[1], q[2])) / 2.0);
      d[2 * x + 2] = RoundClamp(Luma601(q[0], q[1], q[2]));
      d[2 * x + 3] = RoundClamp((Cr601(p[0], p[1], p[2]) + Cr601(q[0], q[1], q[2])) / 2.0);
    }
    if (x < cw) {
      const uint8_t* p = s + 3 * x;
      d[2 * x] = RoundClamp(Luma601(p[0], p[1], p[2]));
      d[2 * x + 1] = RoundClamp(Cb601(p[0], p[1], p[2]));
    }
  }
  return true;
}

bool Expand24To32(const ImageBuffer& source, ImageBuffer& destination, uint8_t alpha) {
  return detail::ForEachPixelPair(source, 3, destination, 4, [alpha](const uint8_t* s, uint8_t* d) {
    d[0] = s[2];
    d[1] = s[1];
    d[2] = s[0];
    d[3] = alpha;
  });
}

bool Pack32To24(const ImageBuffer& source, ImageBuffer& destination) {
  return detail::ForEachPixelPair(source, 4, destination, 3, [](const uint8_t* s, uint8_t* d) {
    d[0] = s[2];
    d[1] = s[1];
    d[2] = s[0];
  });
}

}  // namespace effectlib
