// Ripple: circular waves about a centre displace and shade the picture.
#include "effectlib/motion/waves.h"

#include "effectlib/motion/motion_operations.h"

namespace effectlib::gaspeth {

namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr ParamSpec kParams[] = {
    Point("Center", 0.174419f, 0.348837f).At(0, 0, 180, 30),
    Slider("Amplitude").Range(0, 100).Decimals(1).Stored(0.5f).At(0, 90, 48, 30),
    Slider("Frequency").Range(0, 100).Decimals(1).Stored(0.1f).At(66, 90, 48, 30),
    Slider("Speed").Range(-100, 100).Decimals(1).Stored(0.94f).At(132, 90, 48, 30),
    Slider("Fade").Range(0, 100).Decimals(1).Stored(0.5f).At(0, 180, 48, 30),
    Slider("Shading").Range(0, 100).Decimals(1).Stored(0.35f).At(66, 180, 48, 30),
    Slider("Warp").Range(0, 100).Decimals(1).Stored(0.0f).At(132, 180, 48, 30),
};
constexpr const char* kPresetNames[] = {"Flow Down", "Fun House Mirror", "Lazy Water", "Left to Right", "Radio Beacon",
    "Reset to None", "Right to Left", "Space Tunnel", "Spring", "Upwelling"};
constexpr PresetCell kPresets[][7] = {
    // Center               Amplitude  Frequency  Speed      Fade      Shading    Warp
    {P(0.5f, 1),          V(0.36f),  V(0.085f), V(0.16f),  V(0.19f), V(0.465f), V(0.585f)},  // Flow Down
    {P(0.5f, 1),          V(1),      V(0),      V(0.655f), V(0.19f), V(0.465f), V(1)},       // Fun House Mirror
    {P(0.2674f, 0.6512f), V(0.115f), V(0.13f),  V(0.2f),   V(0),     V(0),      V(0.05f)},   // Lazy Water
    {P(0, 0.4419f),       V(0.26f),  V(0.085f), V(0.885f), V(0.19f), V(0.17f),  V(0)},       // Left to Right
    {P(0.5f, 0.5f),       V(0),      V(0.72f),  V(1),      V(0.47f), V(1),      V(0)},       // Radio Beacon
    {P(0.5f, 0.5f),       V(0),      V(0),      V(0),      V(0),     V(0),      V(0)},       // Reset to None
    {P(1, 0.4186f),       V(0.26f),  V(0.085f), V(0.885f), V(0.19f), V(0.17f),  V(0)},       // Right to Left
    {P(0.5f, 0.5f),       V(0.8f),   V(0.13f),  V(0.06f),  V(0.25f), V(0.295f), V(0.51f)},   // Space Tunnel
    {P(0.7791f, 0.2093f), V(0.26f),  V(0.3f),   V(0.885f), V(0.5f),  V(0.17f),  V(0.325f)},  // Spring
    {P(0.5f, 0.5f),       V(0.6f),   V(0.24f),  V(0.96f),  V(0.25f), V(0.295f), V(0.065f)},  // Upwelling
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Ripple", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CWater::Table() { return kTable; }

bool CWater::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                     VideoFrame* destination, const FrameInfo* info) {
  if (host == nullptr || source_a == nullptr || destination == nullptr || info == nullptr) return false;
  WaveSettings c{};
  c.circular = true;
  c.amp = ReadSlider(host, 1);
  c.fq = 0.6f * ReadSlider(host, 2);
  c.sp = 1.0 - 2.0 * ReadSlider(host, 3);
  const effectlib::ParamValue centre = ReadParam(host, 0);
  // A centre far outside the picture only moves the waves; corrupt cells stay finite.
  c.cx = ClampFloat(centre.x(), -16.0f, 16.0f);
  c.cy = 1.0f - ClampFloat(centre.y(), -16.0f, 16.0f);
  c.fade = 3.0f * ReadSlider(host, 4);
  c.warp = ReadSlider(host, 6);
  c.sh = 0.3f * ReadSlider(host, 5);
  return RenderWaves(host, source_a, destination, *info, c);
}

}  // namespace effectlib::gaspeth
