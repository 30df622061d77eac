// The glowing fog: over the crossfade frame, a fog of its blur rises out of
// the bright parts in the fog colour, and bands of light in the light colour
// follow the brightness contours and travel with the transition ("Motion").
#include <cmath>

#include "effectlib/blends/blend_frame.h"
#include "effectlib/blends/transitions.h"
#include "effectlib/framework/image_filters.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::mixolve {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Slider("Fog").Range(0, 100).Decimals(1).Stored(1.0f).At(0, 0, 198, 30),
    Colour("Fog Color", 0xFFFFFF).At(66, 0, 198, 30),
    Slider("Shine").Range(0, 100).Decimals(1).Stored(0.255f).At(132, 0, 198, 30),
    Colour("Light Color", 0xFF8B35).At(198, 0, 198, 30),
    Slider("Banding").Range(0, 100).Decimals(1).Stored(1.0f).At(0, 90, 198, 30),
    Slider("Motion").Range(0, 100).Decimals(1).Stored(1.0f).At(66, 90, 198, 30),
    Slider("Tempo").Range(0, 100).Decimals(1).Stored(1.0f).At(132, 90, 198, 30),
    Slider("Crossfade").Range(0, 100).Decimals(1).Stored(0.71f).At(198, 90, 198, 30),
};
constexpr const char* kPresetNames[] = {"Beating Heart", "Black Light", "Cold Steel", "Emerald City", "Glow", "Gold",
    "Lemon Lime", "Lightning", "Negative", "Psycho Pumpkin", "Pulsing Ghouls", "Reset To None", "Ruby Shimmer", "Wild"};
constexpr PresetCell kPresets[][8] = {
    // Fog       Fog Color      Shine      Light Color    Banding    Motion     Tempo      Crossfade
    {V(0.6f),   Bgr(0x8000FF), V(0.68f),  Bgr(0x0000FF), V(0.24f),  V(0.425f), V(0.415f), V(0.71f)},   // Beating Heart
    {V(0.66f),  Bgr(0x0000FF), V(0.6f),   Bgr(0xFD0902), V(1),      V(0.32f),  V(0.415f), V(0.63f)},   // Black Light
    {V(0.165f), Bgr(0xFF0000), V(0.895f), Bgr(0xFFFFFF), V(0.85f),  V(0),      V(0.615f), V(0.43f)},   // Cold Steel
    {V(0.515f), Bgr(0xFFFFFF), V(1),      Bgr(0x00FF00), V(0.59f),  V(0.35f),  V(0.525f), V(0.58f)},   // Emerald City
    {V(1),      Bgr(0xFFFFFF), V(0),      Bgr(0xFD0902), V(1),      V(0.32f),  V(0.525f), V(0.895f)},  // Glow
    {V(0.25f),  Bgr(0xFFFFFF), V(0.63f),  Bgr(0x00FFFF), V(0.39f),  V(0.155f), V(1),      V(0.725f)},  // Gold
    {V(0.49f),  Bgr(0x40FF00), V(0.865f), Bgr(0x00FFFF), V(0.27f),  V(0),      V(0.615f), V(0.71f)},   // Lemon Lime
    {V(0.29f),  Bgr(0x808080), V(0.79f),  Bgr(0xFFFFFF), V(0),      V(1),      V(0.415f), V(0.71f)},   // Lightning
    {V(0.295f), Bgr(0xFF0000), V(0.895f), Bgr(0xFFFFFF), V(0.165f), V(0),      V(0.615f), V(0.285f)},  // Negative
    {V(0.535f), Bgr(0x0000FF), V(0.68f),  Bgr(0x00FFFF), V(1),      V(1),      V(0.415f), V(0.71f)},   // Psycho Pumpkin
    {V(0.76f),  Bgr(0x80FFFF), V(0.725f), Bgr(0xFF5B5B), V(0),      V(0.675f), V(0.265f), V(0.25f)},   // Pulsing Ghouls
    {V(0),      Bgr(0xFFFFFF), V(0),      Bgr(0xFFFFFF), V(0),      V(0),      V(0),      V(0)},       // Reset To None
    {V(0.315f), Bgr(0xFFFFFF), V(1),      Bgr(0x0000FF), V(1),      V(1),      V(0.525f), V(0.58f)},   // Ruby Shimmer
    {V(0.2f),   Bgr(0x0000FF), V(1),      Bgr(0x6D6DB6), V(1),      V(1),      V(0.615f), V(0.43f)},   // Wild
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Glowing Fog", .flags = kFlagTransition, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CGhost::Table() { return kTable; }

namespace {

// A colour that is not exactly white fades towards white as s falls.
Rgb Faded(uint32_t cell, double s) {
  const Rgb c = SplitColour(cell);
  if (cell == 0xFFFFFFu) return c;
  const auto fade = [s](int v) { return CutTo(v * s + 255.0 * (1.0 - s) + 0.5, 0, 255); };
  return Rgb{fade(c.r), fade(c.g), fade(c.b)};
}

}  // namespace

bool CGhost::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                     VideoFrame* destination, const FrameInfo* info) {
  MemoryAllocator allocator(host);
  const float fog = ReadSlider(host, 0);
  const uint32_t fog_colour = ReadColour(host, Table(), 1);
  const float shine = ReadSlider(host, 2);
  const uint32_t light_colour = ReadColour(host, Table(), 3);
  const float banding = ReadSlider(host, 4);
  const float motion = ReadSlider(host, 5);
  Transition t;
  if (!t.Begin(host, Table(), 6, source_a, source_b, destination, info)) return false;
  Frames& f = t.f;
  const double p = t.p, s = t.s;
  // The crossfade frame straight into the destination; no separate C, no final mix.
  t.CrossfadeIntoDestination();

  double phase = 8.0 * motion * p;
  phase -= std::floor(phase);
  const Rgb fog_rgb = Faded(fog_colour, s), light_rgb = Faded(light_colour, s);
  const int radius = CutTo(0.2 * f.a.height * s * fog, 0, f.a.height);
  // Fog and shine cover the whole destination.
  const int w = f.out.width, h = f.out.height;
  const double q = 1.5 * std::sqrt(0.8 * fog * s);
  if (q > 0) {
    // The fog's scratch comes from the ordinary heap, not from the host.
    ImageBuffer haze;
    if (!haze.Allocate(w, h, 4, nullptr, 0) ||
        TriangleBlur(f.out, haze, w, h, radius + 1, nullptr, BlurOrder::kRowsFirst) != BlurResult::kDone) {
      return true;  // the crossfade frame stays, without fog or shine
    }
    GlowCombine(f.out, haze, w, h, CutTo(380.0 * q, 0, 570), fog_rgb);
    CopyImage(haze, f.out);
  }
  const double level = s * shine;
  if (level > 0) {
    ShineParams sp{};
    sp.a = 1.0 - level;
    sp.b = level;
    sp.c = s * banding;
    sp.d = level;
    sp.e = phase;
    sp.kr = light_rgb.r / 356.0;
    sp.kg = light_rgb.g / 356.0;
    sp.kb = light_rgb.b / 356.0;
    Shine(f.out, f.out, w, h, sp);
  }
  return true;
}

}  // namespace effectlib::mixolve
