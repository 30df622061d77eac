// Color melt: the triangular blur becomes a colour layer of one brightness
// and boosted saturation, which lightens the picture where it is brighter
// (scaled by "Fog") and otherwise keeps the darker of the two per byte; the
// result is mixed with the picture by "Blend".
#include <algorithm>

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"
#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_operations.h"
#include "platform/imaging/lib.h"

namespace effectlib::pictova {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Slider("Soften").Range(0, 100).Decimals(1).Stored(0.865f).At(0, 0, 198, 30),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0.625f).At(66, 0, 198, 30),
    Slider("Brightness").Range(-100, 100).Decimals(1).Stored(1.0f).At(0, 90, 198, 30),
    Slider("Color").Range(-100, 100).Decimals(1).Stored(1.0f).At(66, 90, 198, 30),
    Slider("Blend").Range(0, 100).Decimals(1).Stored(1.0f).At(132, 90, 198, 30),
};
constexpr const char* kPresetNames[] = {"Dark Lava", "Ghostly", "Heaven", "Painted", "Reset to None", "Soft Haze",
    "Soften", "Strange Contrast", "Vibrant Dream", "Vivid Colors"};
constexpr PresetCell kPresets[][5] = {
    // Soften     Fog        Brightness  Color      Blend
    {V(1),      V(1),      V(0),       V(1),      V(1)},       // Dark Lava
    {V(0.765f), V(0.78f),  V(0.615f),  V(0.495f), V(0.905f)},  // Ghostly
    {V(1),      V(1),      V(1),       V(0),      V(0.885f)},  // Heaven
    {V(0),      V(1),      V(0.68f),   V(1),      V(0.64f)},   // Painted
    {V(0),      V(0),      V(0),       V(0),      V(0)},       // Reset to None
    {V(0.355f), V(0.605f), V(1),       V(0),      V(0.55f)},   // Soft Haze
    {V(0.72f),  V(0),      V(0.495f),  V(1),      V(0.69f)},   // Soften
    {V(0),      V(1),      V(1),       V(1),      V(0.7f)},    // Strange Contrast
    {V(0.33f),  V(1),      V(1),       V(1),      V(0.62f)},   // Vibrant Dream
    {V(0),      V(0),      V(1),       V(0.915f), V(1)},       // Vivid Colors
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Color Melt", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CColormelt::Table() { return kTable; }

namespace {

// The blur in `out` turned into the colour layer: saturation x boost (at most
// 255) and one value for every pixel of the w x h area, through HSV over the
// whole image.
void ColourLayer(ImageBuffer& out, int w, int h, double boost, int value) {
  uint8_t saturation[256], values[256];
  for (int v = 0; v < 256; ++v) {
    saturation[v] = static_cast<uint8_t>(CutTo(v * boost, 0, 255));
    values[v] = static_cast<uint8_t>(value);
  }
  effectlib::MapInHsv(out, w, h, out.width, out.height, saturation, values);
}

}  // namespace

bool CColormelt::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                         VideoFrame* destination, const FrameInfo* /*info*/) {
  MemoryAllocator allocator(host);
  const float soften = ReadSlider(host, 0);
  const float fog = ReadSlider(host, 1);
  const float brightness = ReadSlider(host, 2);
  const float colour = ReadSlider(host, 3);
  const float blend = ReadSlider(host, 4);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;

  // The untouched picture; without it the destination is left alone.
  ImageBuffer picture;
  if (!picture.Allocate(f.w, f.h, 4, &allocator, 0)) return true;
  effectlib::CopyImage(f.source, picture);
  const int gain = static_cast<int>((1 - (1 - fog) * (1 - fog)) * 245);
  const int n = static_cast<int>((soften + 0.1f) * f.h * 0.2f) + 1;
  const BlurResult blurred = TriangleBlur(picture, f.out, f.w, f.h, n, &allocator);
  if (blurred == BlurResult::kNoKernel) return true;
  if (blurred == BlurResult::kDone) {
    const double boost = 1 + 8.0 * colour * colour * colour;
    const int value = static_cast<int>(55 + 200 * (1 - (1 - brightness) * (1 - brightness)));
    ColourLayer(f.out, f.w, f.h, boost, value);
    effectlib::MeltInto(picture, f.out, f.w, f.h, gain);
  }
  effectlib::BlendImages(picture, f.out, f.out, 0.0f, 1.0f);
  if (1 - blend > 0) effectlib::BlendImages(f.source, f.out, f.out, 1 - blend, blend);
  return true;
}

}  // namespace effectlib::pictova
