// Metallic: the crossfade frame's brightness folded into sine bands of the
// metal colour over a share of the picture, both by the strength.
#include "effectlib/blends/blend_frame.h"
#include "effectlib/blends/transitions.h"

namespace effectlib::mixolve {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Colour("Color", 0xDCC7DB).At(0, 0, 198, 30),
    Slider("Shine").Range(0, 100).Decimals(1).Stored(0.84f).At(66, 0, 198, 30),
    Slider("Highlights").Range(0, 100).Decimals(1).Stored(0.64f).At(132, 0, 198, 30),
    Slider("Calibrate").Range(0, 100).Decimals(1).Stored(0.25f).At(198, 0, 198, 30),
    Slider("Metal").Range(0, 100).Decimals(1).Stored(0.65f).At(0, 90, 198, 30),
    Slider("Picture").Range(0, 100).Decimals(1).Stored(0.45f).At(66, 90, 198, 30),
    Slider("Tempo").Range(0, 100).Decimals(1).Stored(0.45f).At(132, 90, 198, 30),
    Slider("Crossfade").Range(0, 100).Decimals(1).Stored(0.45f).At(198, 90, 198, 30),
};
constexpr const char* kPresetNames[] = {"Bronze", "Cool Steel", "Copper", "Gold", "Halloween", "Pink Wash", "Platinum",
    "Radiant Lemon", "Reset to None", "Silver"};
constexpr PresetCell kPresets[][8] = {
    // Color          Shine      Highlights Calibrate  Metal      Picture    Tempo      Crossfade
    {Bgr(0x53788C), V(1),      V(0.52f),  V(0.805f), V(1),      V(0.5f),   V(0.14f),  V(0.67f)},  // Bronze
    {Bgr(0x7A4149), V(0.98f),  V(0.8f),   V(0.74f),  V(1),      V(0.5f),   V(0.09f),  V(0.5f)},   // Cool Steel
    {Bgr(0x3373B8), V(1),      V(0.5f),   V(0.805f), V(0.865f), V(0.575f), V(0.07f),  V(0.62f)},  // Copper
    {Bgr(0x20AFDF), V(1),      V(0.5f),   V(0.805f), V(0.85f),  V(0.41f),  V(0.03f),  V(0.62f)},  // Gold
    {Bgr(0x0080E1), V(1),      V(1),      V(0.745f), V(0.81f),  V(0.26f),  V(0.03f),  V(0.62f)},  // Halloween
    {Bgr(0x8000FB), V(0.56f),  V(0.16f),  V(0.65f),  V(0.62f),  V(0.48f),  V(0.03f),  V(0.62f)},  // Pink Wash
    {Bgr(0xDDDDDD), V(1),      V(0.5f),   V(0.8f),   V(1),      V(0),      V(0.03f),  V(0.62f)},  // Platinum
    {Bgr(0x00FFFF), V(1),      V(0.62f),  V(0.74f),  V(0.2f),   V(1),      V(0.03f),  V(0.62f)},  // Radiant Lemon
    {Bgr(0xFFFFFF), V(0),      V(0),      V(0),      V(0),      V(1),      V(0.03f),  V(0.62f)},  // Reset to None
    {Bgr(0xFAE8E6), V(1),      V(0.5f),   V(0.8f),   V(0.7f),   V(0.43f),  V(0.03f),  V(0.62f)},  // Silver
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Metallic", .flags = kFlagTransition, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CMetallic::Table() { return kTable; }

bool CMetallic::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                        VideoFrame* destination, const FrameInfo* info) {
  const Rgb colour = SplitColour(ReadColour(host, Table(), 0));
  const float shine = ReadSlider(host, 1);
  const float highlights = ReadSlider(host, 2);
  const float calibrate = ReadSlider(host, 3);
  const float metal = ReadSlider(host, 4);
  const float picture = ReadSlider(host, 5);
  Transition t;
  if (!t.Begin(host, Table(), 6, source_a, source_b, destination, info)) return false;
  Frames& f = t.f;
  const double s = t.s;
  // C in the destination's working area, turned to metal in place.
  t.CrossfadeIntoDestination();
  ShineParams sp{};
  sp.a = 1.0 - s * (1.0 - picture);
  sp.b = s * metal;
  sp.c = highlights;
  sp.d = shine;
  sp.e = calibrate;
  sp.kr = colour.r / 256.0;
  sp.kg = colour.g / 256.0;
  sp.kb = colour.b / 256.0;
  Shine(f.out, f.out, f.w, f.h, sp);
  return true;
}

}  // namespace effectlib::mixolve
