/*
 * Holds the shared start and finish of the transitions. Begin reads two neighbouring sliders, has
 * AttachFrames wrap and check the frames, then derives the progress and from it the strength. The
 * crossfade steps draw from that state, and the remaining helpers recolour an image or bring the
 * crossfade frame back into the destination. Begin has to succeed first, since the working size
 * and progress stay zero until then.
 */
#include "effectlib/blends/blend_frame.h"

#include <algorithm>
#include <cmath>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/param_reading.h"

namespace effectlib::mixolve {

bool AttachFrames(const VideoFrame* source_a, const VideoFrame* source_b, VideoFrame* destination, Frames& f) {
  if (source_a == nullptr || source_b == nullptr || destination == nullptr) return false;
  f.a.AttachFrame(*source_a);
  f.b.AttachFrame(*source_b);
  f.out.AttachFrame(*destination);
  for (const ImageBuffer* i : {&f.a, &f.b, &f.out})
    if (i->pixels == nullptr || i->bytes_per_pixel != 4 || i->width < 1 || i->height < 1) return false;
  f.w = std::min({f.a.width, f.b.width, f.out.width});
  f.h = std::min({f.a.height, f.b.height, f.out.height});
  return true;
}

bool Transition::Begin(IVideoHost* host, const EffectTable& table, int tempo_index, const VideoFrame* source_a,
                       const VideoFrame* source_b, VideoFrame* destination, const FrameInfo* info) {
  // Both sliders are read before the frames are checked, so crossfade is set even when the answer
  // is false.
  const float tempo = ReadSlider(host, table, kSecondGeneration, tempo_index);
  crossfade = ReadSlider(host, table, kSecondGeneration, tempo_index + 1);
  if (info == nullptr || !AttachFrames(source_a, source_b, destination, f)) return false;
  p = ProgressOf(*info);
  s = Strength(p, tempo);
  return true;
}

bool Transition::CrossfadeImage(ImageBuffer& c, MemoryAllocator* allocator) const {
  return mixolve::CrossfadeImage(f, c, allocator, p, crossfade);
}

double ProgressOf(const FrameInfo& info) {
  const double p = info.progress;
  return p > 0.0 ? (p < 1.0 ? p : 1.0) : 0.0;
}

double Strength(double p, float tempo) {
  const double t = p <= 0.5 ? 2.0 * p : 2.0 - 2.0 * p;
  // At p = 0.25, t is 0.5: tempo 0 gives s = 0.5, tempo 1 gives 1 - 0.5^4 = 0.9375.
  return 1.0 - std::pow(1.0 - t, 1.0 + 3.0 * tempo);
}

void Crossfade(const Frames& f, ImageBuffer& c, double p, float x) {
  ImageBuffer area = Region(c, f.w, f.h);
  // The mixing span is centred on 0.5: x = 0.5 gives g = 0.25, so p = 0.4 mixes with k = 0.3.
  const double g = 0.5 - x / 2.0;
  if (p < g) {
    CopyImage(f.a, area);
  } else if (p > g + x) {
    CopyImage(f.b, area);
  } else {
    // With x = 0 only p = 0.5 gets here; the tiny divisor turns 0 / 0 into k = 0, which is all A.
    const double k = (p - g) / (x == 0.0f ? 0.000001 : static_cast<double>(x));
    BlendImages(f.a, f.b, area, static_cast<float>(1.0 - k), static_cast<float>(k));
  }
}

bool CrossfadeImage(const Frames& f, ImageBuffer& c, MemoryAllocator* allocator, double p, float x) {
  if (c.Allocate(f.w, f.h, 4, allocator, 0)) {
    Crossfade(f, c, p, x);
    return true;
  }
  ImageBuffer out = f.out;
  Crossfade(f, out, p, x);
  return false;
}

void ShowCrossfade(const Frames& f, const ImageBuffer& c) {
  ImageBuffer area = Region(f.out, f.w, f.h);
  CopyImage(c, area);
}

void SaturateAndPull(ImageBuffer& image, int w, int h, double gain, double target, double s) {
  // Both steps depend on the byte alone: one table each.
  uint8_t saturation[256], value[256];
  for (int v = 0; v < 256; ++v) {
    saturation[v] = static_cast<uint8_t>(CutTo(v * gain, 0, 255));
    value[v] = static_cast<uint8_t>(CutTo(v + (target - v) * s, 0, 255));
  }
  MapInHsv(image, w, h, w, h, saturation, value);
}

void MixBackByStrength(const Frames& f, ImageBuffer& c, double s) {
  // s = 0.5 gives l = 127 and a destination weight of 128. Close to s = 1, l cuts to 0 and the
  // destination stays untouched.
  const int l = CutTo((1.0 - s) * 255.0, 0, 255);
  if (l <= 0) return;
  ImageBuffer area = Region(f.out, f.w, f.h);
  MixWithWeights(area, 255 - l, c, l);
}

}  // namespace effectlib::mixolve
