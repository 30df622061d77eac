// Color Melt: the crossfade frame blurred (wider towards the middle of the
// transition), pushed in saturation and brightness, melted against the sharp
// frame by "Fog", and mixed back by the strength.
#include <algorithm>

#include "effectlib/blends/blend_frame.h"
#include "effectlib/blends/transitions.h"
#include "effectlib/framework/image_filters.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::mixolve {

namespace {

// Descriptors and presets, as stored: sliders 0..1.
constexpr ParamSpec kParams[] = {
    Slider("Soften").Range(0, 100).Decimals(1).Stored(0.34f).At(0, 0, 198, 30),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0.99f).At(66, 0, 198, 30),
    Slider("Brightness").Range(0, 100).Decimals(1).Stored(0.54f).At(132, 0, 198, 30),
    Slider("Color").Range(0, 100).Decimals(1).Stored(0.24f).At(0, 100, 198, 30),
    Slider("Tempo").Range(0, 100).Decimals(1).Stored(0.32f).At(66, 100, 198, 30),
    Slider("Crossfade").Range(0, 100).Decimals(1).Stored(0.34f).At(132, 100, 198, 30),
};
constexpr const char* kPresetNames[] = {"Bright Fog", "Dark Fog", "Evening", "Gentle", "Hallucination", "Ooze",
    "Radiation", "Reset to None", "Vivid Dream"};
// Rows pair with kPresetNames by position and columns follow kParams, so a reordering in one place
// has to be made in the others.
constexpr PresetCell kPresets[][6] = {
    // Soften     Fog        Brightness  Color      Tempo       Crossfade
    {V(0.81f),  V(1),      V(0.54f),   V(0.27f),  V(0.32f),   V(0.39f)},   // Bright Fog
    {V(0.81f),  V(1),      V(0.12f),   V(0.49f),  V(0.31f),   V(0.375f)},  // Dark Fog
    {V(0.355f), V(0.77f),  V(0.1f),    V(0),      V(0.31f),   V(0.465f)},  // Evening
    {V(0.5f),   V(0.23f),  V(0.57f),   V(0.49f),  V(0.31f),   V(0.48f)},   // Gentle
    {V(0),      V(1),      V(0.74f),   V(1),      V(0.15f),   V(0.45f)},   // Hallucination
    {V(0.38f),  V(0.68f),  V(0.51f),   V(1),      V(0.31f),   V(0.5f)},    // Ooze
    {V(0.75f),  V(1),      V(1),       V(0),      V(0.6f),    V(0.54f)},   // Radiation
    {V(0),      V(0),      V(1),       V(0),      V(0.15f),   V(0.45f)},   // Reset to None
    {V(0),      V(0),      V(0.595f),  V(1),      V(0.315f),  V(0.5f)},    // Vivid Dream
};
// Built at compile time, so the table needs no setup before Table() hands it out.
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Color Melt", .flags = kFlagTransition, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CColormelt::Table() { return kTable; }

namespace {

}  // namespace

// Answers false only when Begin refuses the input. When a work image or the blur fails, the plain
// crossfade is left as the result and the answer is true.
bool CColormelt::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                         VideoFrame* destination, const FrameInfo* info) {
  // Declared before c, so it is destroyed after the work image it served.
  MemoryAllocator allocator(host);
  const float soften = ReadSlider(host, 0);
  const float fog = ReadSlider(host, 1);
  const float brightness = ReadSlider(host, 2);
  const float colour = ReadSlider(host, 3);
  Transition t;
  // Index 4 is Tempo, and Begin takes Crossfade from the slot after it; the two must stay
  // neighbours in kParams.
  if (!t.Begin(host, Table(), 4, source_a, source_b, destination, info)) return false;
  Frames& f = t.f;
  const double s = t.s;
  ImageBuffer c;
  if (!t.CrossfadeImage(c, &allocator)) return true;

  // The curve rises fast at first: fog 0.5 gives 0.75 x 245, cut to 183.
  const int fog_level = CutTo((1.0 - (1.0 - fog) * (1.0 - fog)) * 245.0, 0, 245);
  // The 0.1 keeps some blur even at Soften 0: with s = 1 and a height of 1080 the radius is 21,
  // and Soften 0.34 gives 95. Scaling by height keeps the look alike across frame sizes.
  const int radius = CutTo(s * (soften + 0.1) * f.h * 0.2, 0, f.h);
  // The added 1 keeps the size at least 1 when s is 0. The blur goes to the destination so that C
  // stays sharp for the later steps.
  if (TriangleBlur(c, f.out, f.w, f.h, radius + 1, &allocator) != BlurResult::kDone) {
    ShowCrossfade(f, c);
    return true;
  }
  // The cube keeps low settings mild: at s = 1, colour 0.5 gives a gain of 2 and colour 1 gives 9.
  const double gain = 1.0 + 8.0 * colour * colour * colour * s * s;
  // Runs from 55 to 255, with brightness 0.5 giving 205; low settings therefore pull bright pixels
  // down.
  const double target = 55.0 + 200.0 * (1.0 - (1.0 - brightness) * (1.0 - brightness));
  SaturateAndPull(f.out, f.w, f.h, gain, target, s);
  // Has to follow the recolouring, so that the melt works with the pushed blur.
  MeltInto(c, f.out, f.w, f.h, fog_level);
  ImageBuffer area = Region(f.out, f.w, f.h);
  // Weights sum to 1, so the effect fades out at both ends, where s is 0 and C gets full weight.
  BlendImages(c, area, area, static_cast<float>(1.0 - s), static_cast<float>(s));
  return true;
}

}  // namespace effectlib::mixolve
