// Dream glow: the triangular blur lightens the picture where its luminance
// (scaled by "Glow") is above the picture's, tinted and capped by the colour;
// the glow also raises alpha.
#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"

namespace effectlib::pictova {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Colour("Color", 0x00FFFFFF).At(0, 0, 48, 30),
    Slider("Blur").Range(0, 100).Stored(0.5f).At(70, 0, 48, 30),
    Slider("Glow").Range(0, 100).Stored(0.5f).At(140, 0, 48, 30),
};
constexpr const char* kPresetNames[] = {"Aqua", "Black Light ", "Darkroom", "Gray Dream", "Lemon Jello", "Night Vision",
    "Poltergeist", "Reset to None", "Soft Glow", "Strong Glow"};
constexpr PresetCell kPresets[][3] = {
    // Color          Blur       Glow
    {Bgr(0xFDF839), V(0.835f), V(0.585f)},  // Aqua
    {Bgr(0x9F009F), V(0.4f),   V(0.61f)},   // Black Light
    {Bgr(0x0000FF), V(0.1f),   V(0.74f)},   // Darkroom
    {Bgr(0xB4A79C), V(0.48f),  V(1)},       // Gray Dream
    {Bgr(0x00FFFF), V(1),      V(0.87f)},   // Lemon Jello
    {Bgr(0x40FF00), V(0.09f),  V(0.74f)},   // Night Vision
    {Bgr(0xFFFFFF), V(0.19f),  V(1)},       // Poltergeist
    {Bgr(0xFFFFFF), V(0),      V(0)},       // Reset to None
    {Bgr(0xFFFFFF), V(0.46f),  V(0.45f)},   // Soft Glow
    {Bgr(0xFFFFFF), V(0.73f),  V(0.61f)},   // Strong Glow
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Dream Glow", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CDreamglow::Table() { return kTable; }

bool CDreamglow::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                         VideoFrame* destination, const FrameInfo* /*info*/) {
  MemoryAllocator allocator(host);
  const Rgb colour = SplitColour(ReadColour(host, Table(), 0));
  const float blur = ReadSlider(host, 1);
  const float glow = ReadSlider(host, 2);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;
  const int gain = static_cast<int>(glow * 512);
  const int n = 1 + static_cast<int>(blur * f.h * 0.2f);
  // A failed allocation leaves the destination untouched.
  if (TriangleBlur(f.source, f.out, f.w, f.h, n, &allocator) == BlurResult::kDone) {
    GlowCombine(f.source, f.out, f.w, f.h, gain, colour);
  }
  return true;
}

}  // namespace effectlib::pictova
