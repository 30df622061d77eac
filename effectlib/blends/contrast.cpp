// Contrast: the value channel of the crossfade frame stretched (or
// flattened) around a centre that moves with the strength.
#include "effectlib/blends/blend_frame.h"
#include "effectlib/blends/transitions.h"

namespace effectlib::mixolve {

namespace {

// Descriptors and presets, as stored: sliders 0..1.
constexpr ParamSpec kParams[] = {
    Slider("Contrast").Range(-100, 100).Decimals(1).Stored(0.34f).At(0, 0, 198, 30),
    Slider("Center").Range(-100, 100).Decimals(1).Stored(0.5f).At(66, 0, 198, 30),
    Slider("Tempo").Range(0, 100).Decimals(1).Stored(0.21f).At(132, 0, 198, 30),
    Slider("Crossfade").Range(0, 100).Decimals(1).Stored(0.64f).At(198, 0, 198, 30),
};
constexpr const char* kPresetNames[] = {"Bright", "Dark", "Dull", "Fade To Black", "Flash", "Glare", "High Contrast",
    "Reset to None"};
constexpr PresetCell kPresets[][4] = {
    // Contrast  Center      Tempo      Crossfade
    {V(0.89f),  V(1),       V(0.21f),  V(0.65f)},   // Bright
    {V(1),      V(0),       V(0.21f),  V(0.65f)},   // Dark
    {V(0),      V(0.515f),  V(0.09f),  V(0.69f)},   // Dull
    {V(0),      V(0),       V(0),      V(0.635f)},  // Fade To Black
    {V(0),      V(1),       V(0.58f),  V(0)},       // Flash
    {V(1),      V(1),       V(0),      V(1)},       // Glare
    {V(1),      V(0.5f),    V(0.22f),  V(0.65f)},   // High Contrast
    {V(0.5f),   V(0.5f),    V(0),      V(1)},       // Reset to None
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Contrast", .flags = kFlagTransition, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CContrast::Table() { return kTable; }

bool CContrast::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                        VideoFrame* destination, const FrameInfo* info) {
  const float contrast = ReadSlider(host, 0);
  const float center = ReadSlider(host, 1);
  Transition t;
  if (!t.Begin(host, Table(), 2, source_a, source_b, destination, info)) return false;
  Frames& f = t.f;
  const double s = t.s;
  // C straight into the destination's working area.
  t.CrossfadeIntoDestination();

  const double q = 2.0 * contrast - 1.0;
  const double gain = q > 0 ? 1.0 + 8.0 * q * q * q * s : 1.0 + q * s;
  const double m = gain > 1.0 ? 1.0 - center : center;
  const double centre = 127.0 + s * (255.0 * m - 127.0);
  // Only the working area goes through HSV and back; the value by table.
  uint8_t same[256], value[256];
  for (int v = 0; v < 256; ++v) {
    same[v] = static_cast<uint8_t>(v);
    value[v] = static_cast<uint8_t>(CutTo((v - centre) * gain + centre, 0, 255));
  }
  MapInHsv(f.out, f.w, f.h, f.w, f.h, same, value);
  return true;
}

}  // namespace effectlib::mixolve
