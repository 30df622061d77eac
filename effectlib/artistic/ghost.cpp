// Ghost: a fog of the triangular blur lightens the picture towards the fog
// colour, shine bands in the shine colour follow each pixel's brightness and
// drift with the frame time ("Motion"), and "Blend" mixes with the picture.
#include <algorithm>
#include <cmath>

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::pictova {

namespace {

constexpr int32_t kTimeValid = 2;
constexpr int32_t kRateValid = 8;

// Band phase 0..1 from the frame time: the period runs from 10 s (motion near
// 0) down to 0.5 s; motion 0 freezes the bands. A time that is not finite gives 0.
double Phase(float motion, const FrameInfo& info) {
  if (!(motion > 0.0f)) return 0.0;
  const double period = std::max(0.5, 10.0 * (1.0 - 2.0 * motion * motion));
  double phase = 0.0;
  if ((info.valid_mask & kTimeValid) != 0) {
    const double turns = info.time / period;
    phase = turns - std::trunc(turns);
  } else if ((info.valid_mask & kRateValid) != 0 && info.frame_rate > 0.0) {
    const double t = info.frame_number / info.frame_rate;
    phase = (t - std::trunc(t / period) * period) / period;
  }
  if (!std::isfinite(phase)) return 0.0;
  if (phase >= 1.0) phase -= 1.0;
  return phase;
}

}  // namespace

bool CGhost::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                     VideoFrame* destination, const FrameInfo* info) {
  MemoryAllocator allocator(host);
  if (info == nullptr) return false;
  // Parameters the host refuses read as 0.
  const float width = effectlib::ReadSlider(host, 0, 0.0f, effectlib::kSecondGeneration);
  const Rgb fog_colour = SplitColour(ReadColour(host, 1, 0));
  const float fog = effectlib::ReadSlider(host, 2, 0.0f, effectlib::kSecondGeneration);
  const float shine = effectlib::ReadSlider(host, 4, 0.0f, effectlib::kSecondGeneration);
  const float motion = effectlib::ReadSlider(host, 7, 0.0f, effectlib::kSecondGeneration);
  const float banding = effectlib::ReadSlider(host, 6, 0.0f, effectlib::kSecondGeneration);
  const Rgb shine_colour = SplitColour(ReadColour(host, 5, 0));
  const float blend = effectlib::ReadSlider(host, 3, 0.0f, effectlib::kSecondGeneration);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;
  const double phase = Phase(motion, *info);

  effectlib::CopyImage(f.source, f.out);
  // Fog and shine cover the whole destination.
  const int w = f.out.width, h = f.out.height;
  const int radius = static_cast<int>(f.source.height * width * 0.2f);
  bool fogged = true;
  if (fog > 0.0f) {
    const float strength = std::sqrt(fog * 0.8f) * 1.5f;
    ImageBuffer haze;
    fogged = haze.Allocate(w, h, 4, nullptr, 0) &&
             TriangleBlur(f.out, haze, w, h, radius + 1, &allocator) == BlurResult::kDone;
    if (fogged) {
      GlowCombine(f.out, haze, w, h, static_cast<int>(strength * 380), fog_colour);
      effectlib::CopyImage(haze, f.out);
    }
  }
  if (fogged && shine > 0.0f) {
    ShineParams p{};
    p.a = 1.0 - shine;
    p.b = shine;
    p.c = banding;
    p.d = shine;
    p.e = phase;
    p.kr = shine_colour.r * 0.0028089888;
    p.kg = shine_colour.g * 0.0028089888;
    p.kb = shine_colour.b * 0.0028089888;
    Shine(f.out, f.out, w, h, p);
  }
  if (blend < 1.0f) effectlib::BlendImages(f.source, f.out, f.out, 1.0f - blend, blend);
  return true;
}

}  // namespace effectlib::pictova
