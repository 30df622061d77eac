#include "effectlib/artistic/pictova_ops.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/image_filters.h"

namespace effectlib::pictova {

bool AttachFrames(const effectlib::VideoFrame* source, effectlib::VideoFrame* destination, FramePair& frames) {
  if (source == nullptr || destination == nullptr) return false;
  frames.source.AttachFrame(*source);
  frames.out.AttachFrame(*destination);
  const ImageBuffer& s = frames.source;
  const ImageBuffer& d = frames.out;
  if (s.pixels == nullptr || d.pixels == nullptr || s.bytes_per_pixel != 4 || d.bytes_per_pixel != 4) return false;
  frames.w = std::min(s.width, d.width);
  frames.h = std::min(s.height, d.height);
  return frames.w >= 1 && frames.h >= 1;
}

ImageBuffer Region(const ImageBuffer& image, int w, int h) {
  ImageBuffer view = image;
  view.owned = false;
  view.width = std::min(w, image.width);
  view.height = std::min(h, image.height);
  return view;
}

uint32_t ReadColour(effectlib::IVideoHost* host, int index, uint32_t preload) {
  return effectlib::ReadParam(host, index, effectlib::kKindColour, effectlib::ParamValue::Colour(preload)).colour() &
         0xFFFFFFu;
}

uint32_t ReadColour(effectlib::IVideoHost* host, const effectlib::EffectTable& table, int index) {
  return effectlib::ReadParam(host, table, index).colour() & 0xFFFFFFu;
}

int CutTo(double v, int lo, int hi) {
  if (!(v > lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int>(v);
}

void GlowCombine(const ImageBuffer& picture, ImageBuffer& glow, int w, int h, int gain, Rgb cap) {
  const int caps[3] = {cap.b, cap.g, cap.r};
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = picture.Row(y);
    uint8_t* d = glow.Row(y);
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      const int ls = Luma(s);
      const int lg = (Luma(d) * gain) >> 8;
      const int lift = ls < lg ? lg - ls : 0;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min(caps[c], s[c] + ((lift * caps[c]) >> 8)));
      d[3] = static_cast<uint8_t>(std::max<int>(s[3], std::min(lg, 255)));
    }
  }
}

void Shine(const ImageBuffer& source, ImageBuffer& destination, int w, int h, const ShineParams& p) {
  // 6.283 is a single-precision constant on the band term, a double on the phase.
  const long double band = static_cast<long double>(6.283f) * (6.0 * p.c + 1.0);
  const long double phase = 6.283 * p.e;
  const double k[3] = {p.kb, p.kg, p.kr};
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = source.Row(y);
    uint8_t* d = destination.Row(y);
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      const double v = (s[0] + s[1] + s[2]) * 0.0013020833333333333;
      const long double t = (v + (1.0L + p.d * std::sin(band * v + phase)) * 0.5L) * p.b * 256.0L;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(CutTo(static_cast<double>(p.a * s[c] + k[c] * t), 0, 255));
      d[3] = s[3];
    }
  }
}

}  // namespace effectlib::pictova
