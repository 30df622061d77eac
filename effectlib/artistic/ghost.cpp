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

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Slider("Fog Width").Range(0, 100).Decimals(1).Stored(0.5f).At(0, 0, 198, 30),
    Colour("Fog Color", 0x00FFFFFF).At(66, 0, 198, 30),
    Slider("Fog Level").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 0, 198, 30),
    Slider("Blend").Range(0, 100).Decimals(1).Stored(0.0f).At(198, 0, 198, 30),
    Slider("Shine").Range(0, 100).Decimals(1).Stored(0.5f).At(0, 90, 198, 30),
    Colour("Shine Color", 0x00FFFFFF).At(66, 90, 198, 30),
    Slider("Banding").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 90, 198, 30),
    Slider("Motion").Range(0, 100).Decimals(1).Stored(0.0f).At(198, 90, 198, 30),
};
constexpr const char* kPresetNames[] = {"Evaporating Light", "Fire Light", "Glow", "Heat", "Ice Sculpture", "Lava Lamp",
    "Lime Alive", "Purple Dream", "Radiation", "Reset to None", "Sunshine"};
constexpr PresetCell kPresets[][8] = {
    // Fog Width  Fog Color      Fog Level  Blend      Shine      Shine Color    Banding    Motion
    {V(0.705f), Bgr(0xFFFFFF), V(0.5f),   V(1),      V(0.23f),  Bgr(0xFFFFFF), V(0.295f), V(1)},       // Evaporating Light
    {V(0),      Bgr(0x00FFFF), V(0.5f),   V(0.74f),  V(0.355f), Bgr(0x0000FF), V(0.3f),   V(0.695f)},  // Fire Light
    {V(0.705f), Bgr(0xFFFFFF), V(0.5f),   V(1),      V(0),      Bgr(0xFFFFFF), V(0),      V(0)},       // Glow
    {V(0.705f), Bgr(0xB9FFFF), V(0.5f),   V(1),      V(0.23f),  Bgr(0x0606FF), V(0.295f), V(1)},       // Heat
    {V(0.095f), Bgr(0xFCCF8B), V(0.5f),   V(0.415f), V(0.89f),  Bgr(0xF4F095), V(1),      V(0.5f)},    // Ice Sculpture
    {V(0.5f),   Bgr(0x00FFFF), V(0.5f),   V(1),      V(0.77f),  Bgr(0x0000FF), V(0.66f),  V(0.345f)},  // Lava Lamp
    {V(0.565f), Bgr(0x80FF80), V(0.655f), V(1),      V(0.215f), Bgr(0x00FFFF), V(0.345f), V(0.715f)},  // Lime Alive
    {V(0.78f),  Bgr(0xFFFFFF), V(1),      V(0.47f),  V(1),      Bgr(0xFBBFCF), V(1),      V(0.76f)},   // Purple Dream
    {V(0.565f), Bgr(0xC080FF), V(0.575f), V(0.93f),  V(0.72f),  Bgr(0xBAFCC7), V(0.175f), V(0.58f)},   // Radiation
    {V(0.5f),   Bgr(0xFFFFFF), V(0.5f),   V(0),      V(0.5f),   Bgr(0xFFFFFF), V(0.5f),   V(0)},       // Reset to None
    {V(0.565f), Bgr(0x9EFEF0), V(0.655f), V(0.93f),  V(0.105f), Bgr(0x1454AB), V(1),      V(0.695f)},  // Sunshine
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Ghost", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CGhost::Table() { return kTable; }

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

bool CGhost::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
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
