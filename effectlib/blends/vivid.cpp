// Vivid: the crossfade frame pushed in saturation and towards a brightness,
// its strong edges ("Detail") drawn back from the unprocessed frame, the ring
// repeated from inside, and a fixed share of the unprocessed frame mixed
// back ("Blend").
#include "effectlib/blends/blend_frame.h"
#include "effectlib/blends/transitions.h"
#include "effectlib/framework/image_filters.h"
#include "effectlib/framework/image_operations.h"
#include "platform/imaging/lib.h"

namespace effectlib::mixolve {

namespace {

// Descriptors and presets, as stored: sliders 0..1.
constexpr ParamSpec kParams[] = {
    Slider("Saturation").Range(0, 100).Decimals(1).Stored(0.35f).At(0, 0, 198, 30),
    Slider("Brightness").Range(0, 100).Decimals(1).Stored(0.65f).At(66, 0, 198, 30),
    Slider("Detail").Range(0, 100).Decimals(1).Stored(0.55f).At(132, 0, 198, 30),
    Slider("Blend").Range(0, 100).Decimals(1).Stored(0.5f).At(0, 90, 198, 30),
    Slider("Tempo").Range(0, 100).Decimals(1).Stored(0.34f).At(66, 90, 198, 30),
    Slider("Crossfade").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 90, 198, 30),
};
constexpr const char* kPresetNames[] = {"Bleach", "Color Strobe", "Etched Colors", "Fade To Black", "Flash", "Ghosts",
    "Intense Colors", "Pencil Sketch", "Reset to None", "Subtle"};
constexpr PresetCell kPresets[][6] = {
    // Saturation Brightness Detail      Blend      Tempo      Crossfade
    {V(0),      V(1),      V(0),       V(1),      V(0.25f),  V(0.53f)},  // Bleach
    {V(1),      V(1),      V(0),       V(1),      V(1),      V(0)},      // Color Strobe
    {V(1),      V(1),      V(0.77f),   V(0.6f),   V(0.25f),  V(0.47f)},  // Etched Colors
    {V(0.5f),   V(0),      V(0),       V(1),      V(0),      V(0)},      // Fade To Black
    {V(0.18f),  V(1),      V(0),       V(1),      V(0),      V(0.28f)},  // Flash
    {V(0.46f),  V(0),      V(0.79f),   V(0.91f),  V(0),      V(0.49f)},  // Ghosts
    {V(1),      V(1),      V(0),       V(1),      V(0.01f),  V(1)},      // Intense Colors
    {V(0),      V(0.72f),  V(1),       V(1),      V(0.25f),  V(0.24f)},  // Pencil Sketch
    {V(0.5f),   V(0.5f),   V(0.5f),    V(0),      V(0),      V(1)},      // Reset to None
    {V(0.54f),  V(0.57f),  V(0.465f),  V(0.19f),  V(0),      V(0.35f)},  // Subtle
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Vivid", .flags = kFlagTransition, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CVivid::Table() { return kTable; }

namespace {

// Where the edge response is strong, the unprocessed frame returns by s:
// colour bytes C s + destination (1 - s), alpha 255.
void KeepEdges(const ImageBuffer& c, const ImageBuffer& edges, ImageBuffer& out, int w, int h, double s) {
  auto rows = [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const uint8_t* k = c.Row(y);
      const uint8_t* e = edges.Row(y);
      uint8_t* d = out.Row(y);
      for (int x = 0; x < w; ++x, k += 4, e += 4, d += 4) {
        if (e[0] + e[1] + e[2] < 400) continue;
        for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(CutTo(k[i] * s + d[i] * (1.0 - s), 0, 255));
        d[3] = 255;
      }
    }
  };
  if (OwnRowsOnly(c, out, w, h) && OwnRowsOnly(edges, out, w, h)) fxbands::RunRowBands(h, rows);
  else rows(0, h);
}

}  // namespace

bool CVivid::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                     VideoFrame* destination, const FrameInfo* info) {
  MemoryAllocator allocator(host);
  const float saturation = ReadSlider(host, 0);
  const float brightness = ReadSlider(host, 1);
  const float detail = ReadSlider(host, 2);
  const float blend = ReadSlider(host, 3);
  Transition t;
  if (!t.Begin(host, Table(), 4, source_a, source_b, destination, info)) return false;
  Frames& f = t.f;
  const double s = t.s;
  ImageBuffer c;
  if (!t.CrossfadeImage(c, &allocator)) return true;

  ShowCrossfade(f, c);
  const double gain = 1.0 + 8.0 * saturation * saturation * saturation * s * s;
  const double target = 255.0 * (1.0 - (1.0 - brightness) * (1.0 - brightness));
  SaturateAndPull(f.out, f.w, f.h, gain, target, s);
  if (detail > 0.01f) {
    ImageBuffer edges;
    if (edges.Allocate(f.w, f.h, 4, &allocator, 0)) {
      const uint8_t zero[4] = {0, 0, 0, 0};
      fxi::Set_8u_C4R(zero, edges.pixels, edges.stride, fxi::Size{f.w, f.h});  // the ring has no response
      EdgeFilter(c, edges, f.w, f.h, detail);
      KeepEdges(c, edges, f.out, f.w, f.h, s);
    }
  }
  ReplicateRing(f.out, f.w, f.h);
  const int n = CutTo(blend * 255.0, 0, 255);
  if (n < 255) {
    ImageBuffer area = Region(f.out, f.w, f.h);
    MixWithWeights(area, n, c, 255 - n);
  }
  return true;
}

}  // namespace effectlib::mixolve
