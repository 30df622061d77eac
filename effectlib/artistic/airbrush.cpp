// Air brush: a triangular blur whose length follows "Spray" and the frame
// height; the blur lightens the picture where its luminance (scaled down by
// "Edge") is above the picture's, elsewhere each channel keeps the darker of
// picture and blur.
#include <algorithm>

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::pictova {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Slider("Spray").Range(0, 100).Stored(0.5f).At(0, 0, 198, 30),
    Slider("Edge").Range(0, 100).Stored(0.5f).At(66, 0, 198, 30),
};
constexpr const char* kPresetNames[] = {"Air Brushed", "Dream", "Fog", "Out Of Focus", "Reset To None", "Touch Up"};
constexpr PresetCell kPresets[][2] = {
    // Spray      Edge
    {V(0.39f),  V(1)},      // Air Brushed
    {V(0.51f),  V(0.27f)},  // Dream
    {V(0.81f),  V(0)},      // Fog
    {V(0.395f), V(0.15f)},  // Out Of Focus
    {V(0),      V(0)},      // Reset To None
    {V(0.04f),  V(0.57f)},  // Touch Up
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Airbrush", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CAirbrush::Table() { return kTable; }

namespace {

// Rows [first, end) of Combine.
void CombineRows(const ImageBuffer& source, ImageBuffer& out, int w, int first, int end, int gain) {
  for (int y = first; y < end; ++y) {
    const uint8_t* s = source.Row(y);
    uint8_t* d = out.Row(y);
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      const int ls = Luma(s);
      const int lb = (Luma(d) * gain) >> 8;
      if (ls < lb) {
        const int lift = lb - ls;
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min(255, s[c] + lift));
      } else {
        for (int c = 0; c < 3; ++c) d[c] = std::min(d[c], s[c]);
      }
      d[3] = s[3];
    }
  }
}

// Step 10 over the W x H work area: `out` holds the blur in its colour bytes.
// Each pixel from its own pixels: in bands.
void Combine(const ImageBuffer& source, ImageBuffer& out, int w, int h, int gain) {
  effectlib::RunOwnRows(source, out, w, h, [&](int first, int end) { CombineRows(source, out, w, first, end, gain); });
}

}  // namespace

bool CAirbrush::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                        VideoFrame* destination, const FrameInfo* /*info*/) {
  if (source_a == nullptr || destination == nullptr) return false;
  MemoryAllocator allocator(host);
  const float edge = ReadSlider(host, 1);
  const float spray = ReadSlider(host, 0);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;

  const int gain = static_cast<int>(245.0 - static_cast<double>(edge) * edge * 245.0);
  // 0.1 and 0.15 are single-precision constants; the product is extended.
  const long double length = (static_cast<long double>(spray) + 0.1f) * f.source.height * 0.15f;
  // A kernel below one entry would leave the blur unwritten: one entry keeps the picture.
  const int n = std::max(1, static_cast<int>(length));
  if (TriangleBlur(f.source, f.out, f.w, f.h, n, &allocator) != BlurResult::kNoKernel) {
    Combine(f.source, f.out, f.w, f.h, gain);
  }
  return true;
}

}  // namespace effectlib::pictova
