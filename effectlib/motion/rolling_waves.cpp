// Rolling Waves: straight waves along a direction displace and shade the picture.
#include "effectlib/motion/waves.h"

#include "effectlib/motion/motion_operations.h"

namespace effectlib::gaspeth {

namespace {

// A slider cell that also carries 0.5 in its second float, which sliders do not use.
constexpr PresetCell SH(float v) { return Raw(ParamValue::Point(v, 0.5f)); }

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr ParamSpec kParams[] = {
    Slider("Direction").Range(0, 360).Decimals(1).Stored(0.3f).At(0, 0, 48, 30),
    Slider("Amplitude").Range(0, 100).Decimals(1).Stored(0.31f).At(66, 0, 48, 30),
    Slider("Frequency").Range(0, 100).Decimals(1).Stored(0.1f).At(132, 0, 48, 30),
    Slider("Speed").Range(0, 100).Decimals(1).Stored(0.05f).At(0, 90, 48, 30),
    Slider("Shading").Range(0, 100).Decimals(1).Stored(0.06f).At(66, 90, 48, 30),
    Slider("Warp").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 90, 48, 30),
};
constexpr const char* kPresetNames[] = {"Beam Up", "Diagonal Ripples", "Flow Down", "Fun House Mirror", "Heat Rising",
    "Left to Right", "Mirage", "Moving Shadows", "Pond Water", "Reset to None", "Right to Left",
    "Side to Side Distortion", "Squashing Jello"};
constexpr PresetCell kPresets[][6] = {
    // Direction  Amplitude  Frequency  Speed      Shading    Warp
    {SH(0.18f), V(1),      V(0.29f),  V(0.975f), V(0.84f),  V(1)},       // Beam Up
    {SH(0.63f), V(0.285f), V(0.23f),  V(0.105f), V(0.355f), V(1)},       // Diagonal Ripples
    {SH(0.75f), V(0.7f),   V(0.265f), V(1),      V(0),      V(1)},       // Flow Down
    {SH(0.25f), V(1),      V(0),      V(0.06f),  V(0.06f),  V(0)},       // Fun House Mirror
    {SH(0.25f), V(0.73f),  V(0.19f),  V(0.06f),  V(0.06f),  V(0.255f)},  // Heat Rising
    {SH(0.5f),  V(1),      V(0.23f),  V(0.715f), V(0),      V(0.345f)},  // Left to Right
    {SH(0.75f), V(0.7f),   V(0.155f), V(0.105f), V(0.355f), V(0.66f)},   // Mirage
    {SH(0.55f), V(0),      V(0),      V(0.495f), V(1),      V(0)},       // Moving Shadows
    {SH(0.55f), V(0.435f), V(0.07f),  V(0.63f),  V(0),      V(0)},       // Pond Water
    {SH(0),     V(0),      V(0),      V(0),      V(0),      V(0)},       // Reset to None
    {SH(1),     V(1),      V(0.23f),  V(0.715f), V(0),      V(0.345f)},  // Right to Left
    {SH(0),     V(0.73f),  V(0),      V(0.06f),  V(0.06f),  V(0)},       // Side to Side Distortion
    {SH(0.77f), V(0.69f),  V(0),      V(0.495f), V(0.44f),  V(0.955f)},  // Squashing Jello
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Rolling Waves", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CWave::Table() { return kTable; }

bool CWave::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                    VideoFrame* destination, const FrameInfo* info) {
  if (host == nullptr || source_a == nullptr || destination == nullptr || info == nullptr) return false;
  WaveSettings c{};
  c.circular = false;
  c.amp = ReadSlider(host, 1);
  c.fq = 0.6f * ReadSlider(host, 2);
  c.sp = ReadSlider(host, 3);
  c.d = 1.0f - ReadSlider(host, 0);
  c.warp = ReadSlider(host, 5);
  c.sh = 0.3f * ReadSlider(host, 4);
  return RenderWaves(host, source_a, destination, *info, c);
}

}  // namespace effectlib::gaspeth
