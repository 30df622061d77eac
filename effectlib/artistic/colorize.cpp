// Colorize: in HSV (the imaging layer's 8-bit conversion, byte 0 read as
// red), the hue plane is smoothed by 5 x 5 box passes; a pixel whose smoothed
// hue lies within a colour's strength of that colour's hue takes the nearest
// such hue and a saturation falling off with the distance, others turn grey.
#include <algorithm>
#include <cstdlib>

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"
#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_operations.h"
#include "platform/imaging/lib.h"

namespace effectlib::pictova {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Colour("Color A", 0x00FF0000).At(0, 0, 48, 30),
    Slider("Strength A").Range(0, 100).Stored(0.44f).At(0, 90, 48, 30),
    Colour("Color B", 0x0040524F).At(66, 0, 48, 30),
    Slider("Strength B").Range(0, 100).Stored(0.0f).At(66, 90, 48, 30),
    Colour("Color C", 0x000000FF).At(132, 0, 48, 30),
    Slider("Strength C").Range(0, 100).Stored(0.35f).At(132, 90, 48, 30),
    Slider("Smoothing").Range(0, 100).Stored(0.05f).At(198, 0, 48, 30),
    Slider("Saturation").Range(0, 100).Stored(0.75f).At(198, 90, 48, 30),
};
constexpr const char* kPresetNames[] = {"Bad Smog", "Blue Skies", "Citrus", "DayGlo", "Earth Tones",
    "Faded Primary Colors", "Faded Print", "Gray People", "People Outdoors", "Pink!", "Purple Yellow", "Reset To None",
    "Skin Tone", "Sodium Lights"};
constexpr PresetCell kPresets[][8] = {
    // Color A        Str. A     Color B        Str. B     Color C        Str. C     Smoothing  Saturation
    {Bgr(0xC7475A), V(0.58f),  Bgr(0x0068F4), V(0.56f),  Bgr(0x0000FF), V(0),      V(0.12f),  V(0.63f)},   // Bad Smog
    {Bgr(0xFF8000), V(0.48f),  Bgr(0x408000), V(0),      Bgr(0x91877D), V(0),      V(0),      V(0.855f)},  // Blue Skies
    {Bgr(0x28D5F2), V(1),      Bgr(0x408000), V(0.63f),  Bgr(0x91877D), V(0),      V(0),      V(0.565f)},  // Citrus
    {Bgr(0x00FF80), V(1),      Bgr(0x00FFFF), V(1),      Bgr(0x000000), V(0),      V(0.21f),  V(1)},       // DayGlo
    {Bgr(0x4D74D0), V(0.415f), Bgr(0x2785C0), V(0.435f), Bgr(0x0B44CA), V(0.465f), V(0),      V(0.825f)},  // Earth Tones
    {Bgr(0x8282D2), V(0.44f),  Bgr(0x946949), V(0.44f),  Bgr(0x546F42), V(0.44f),  V(0.28f),  V(0.42f)},   // Faded Primary Colors
    {Bgr(0x0301FE), V(0.415f), Bgr(0x1BFEFF), V(0.435f), Bgr(0xFF8000), V(0.465f), V(0.09f),  V(0.34f)},   // Faded Print
    {Bgr(0xF5D1B1), V(0.47f),  Bgr(0x2D5649), V(0.3f),   Bgr(0x000000), V(0),      V(0.12f),  V(0.76f)},   // Gray People
    {Bgr(0x4D8A80), V(0.61f),  Bgr(0xB1BBE4), V(0.61f),  Bgr(0xF1CAB1), V(0.61f),  V(0.19f),  V(0.51f)},   // People Outdoors
    {Bgr(0xFF80FF), V(1),      Bgr(0xB1BBE4), V(0),      Bgr(0xF1CAB1), V(0),      V(0),      V(0.815f)},  // Pink!
    {Bgr(0x00FFFF), V(1),      Bgr(0x9E5479), V(1),      Bgr(0x000000), V(0),      V(0.08f),  V(1)},       // Purple Yellow
    {Bgr(0xFFFFFF), V(0),      Bgr(0xFFFFFF), V(0),      Bgr(0xFFFFFF), V(0),      V(0),      V(0.5f)},    // Reset To None
    {Bgr(0x879DC1), V(0.8f),   Bgr(0x398479), V(0.8f),   Bgr(0x91877D), V(0.53f),  V(0.2f),   V(0.53f)},   // Skin Tone
    {Bgr(0x0DACB4), V(1),      Bgr(0x398479), V(0),      Bgr(0x91877D), V(0),      V(0),      V(0.465f)},  // Sodium Lights
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Colorize", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CColorize::Table() { return kTable; }

namespace {

fxi::Size SizeOf(int w, int h) { return fxi::Size{w, h}; }

// `passes` 5 x 5 box averages of the hue plane P (Q is scratch); each pass
// keeps P's 3-pixel margin from the edge of Q's area inset by 3. Planes under
// 7 pixels a side keep their hues.
void SmoothHues(ImageBuffer& p, ImageBuffer& q, int w, int h, int passes) {
  if (w < 7 || h < 7) return;
  for (int i = 0; i < passes; ++i) {
    fxi::FilterLowpass5x5_8u_C1R(p.PixelAt(2, 2, 0), p.stride, q.PixelAt(2, 2, 0), q.stride, SizeOf(w - 5, h - 5));
    effectlib::CopyReplicateBorder(q, p, 3, 3);
  }
}

}  // namespace

bool CColorize::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                        VideoFrame* destination, const FrameInfo* /*info*/) {
  MemoryAllocator allocator(host);
  const uint32_t colours[3] = {ReadColour(host, Table(), 0), ReadColour(host, Table(), 2),
                               ReadColour(host, Table(), 4)};
  const float strengths[3] = {ReadSlider(host, 1), ReadSlider(host, 3), ReadSlider(host, 5)};
  const float smoothing = ReadSlider(host, 6);
  const float saturation = ReadSlider(host, 7);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;
  const int w = f.w, h = f.h;

  // The cells laid out as pixels (byte 0 = BB), so hues are measured as the frames' are.
  uint8_t palette[3][4] = {};
  for (int i = 0; i < 3; ++i) {
    palette[i][0] = static_cast<uint8_t>(colours[i] >> 16);
    palette[i][1] = static_cast<uint8_t>(colours[i] >> 8);
    palette[i][2] = static_cast<uint8_t>(colours[i]);
  }
  fxi::RGBToHSV_8u_AC4R(&palette[0][0], 12, &palette[0][0], 12, SizeOf(3, 1));
  const unsigned k = static_cast<unsigned>(saturation * 512);
  const int passes = static_cast<int>(smoothing * 13);
  int hue[3], reach[3];
  for (int i = 0; i < 3; ++i) {
    hue[i] = palette[i][0];
    reach[i] = static_cast<int>(strengths[i] * 128);
  }

  ImageBuffer p, q;
  const bool planes = p.Allocate(w, h, 1, &allocator, 0) && q.Allocate(w, h, 1, &allocator, 0);
  // Each row of the steps below reads only its own rows: in bands.
  effectlib::RunOwnRows(f.source, f.out, w, h, [&](int first, int end) {
    ImageBuffer out = effectlib::RowSlice(f.out, first, end);
    effectlib::CopyImageRect(effectlib::RowSlice(f.source, first, end), 0, 0, w, end - first, out, 0, 0);
    fxi::RGBToHSV_8u_AC4R(out.pixels, out.stride, out.pixels, out.stride, SizeOf(w, end - first));
    if (!planes) return;
    for (int y = first; y < end; ++y) {
      const uint8_t* d = f.out.Row(y);
      for (int x = 0; x < w; ++x) p.Row(y)[x] = d[4 * x];
    }
  });
  if (planes) SmoothHues(p, q, w, h, passes);
  effectlib::RunOwnRows(f.source, f.out, w, h, [&](int first, int end) {
    for (int y = planes ? first : end; y < end; ++y) {
      const uint8_t* s = f.source.Row(y);
      uint8_t* d = f.out.Row(y);
      for (int x = 0; x < w; ++x, s += 4, d += 4) {
        const int smoothed = p.Row(y)[x];
        int best = 255, new_hue = smoothed;
        unsigned new_saturation = 0;
        for (int i = 0; i < 3; ++i) {
          const int diff = std::abs(smoothed - hue[i]);
          const int distance = std::min(diff, 256 - diff);
          if (distance < reach[i] && distance < best) {
            const unsigned r = static_cast<unsigned>(reach[i]);
            new_hue = hue[i];
            new_saturation = std::min(255u, (r - distance) * d[1] * k / (r * 256));
            best = distance;
          }
        }
        d[0] = static_cast<uint8_t>(new_hue);
        d[1] = static_cast<uint8_t>(new_saturation);
        d[3] = s[3];
      }
    }
    uint8_t* rows = f.out.Row(first);
    fxi::HSVToRGB_8u_AC4R(rows, f.out.stride, rows, f.out.stride, SizeOf(w, end - first));
  });
  return true;
}

}  // namespace effectlib::pictova
