// Duochrome: each pixel's luminance mapped onto the ramp black - dark colour -
// bright colour - white, mixed with the picture by "Blend". A paper darker
// than the ink turns the luminance over first.
#include <algorithm>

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
long double Lum(long double r, long double g, long double b) {
  return static_cast<long double>(0.298f) * r + static_cast<long double>(0.586f) * g +
         static_cast<long double>(0.113f) * b;
}

}  // namespace

bool CDuochrome::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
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
  // Each pixel from its own source pixel: in bands.
  effectlib::RunOwnRows(f.source, f.out, f.w, f.h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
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
  });
  return true;
}

}  // namespace effectlib::pictova
