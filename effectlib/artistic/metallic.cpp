// Metallic: every pixel's brightness drives sine bands painted in the metal
// colour over a share of the picture (the shine of pictova_ops.h).
#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"

namespace effectlib::pictova {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Colour("Color", 0x00DCC7DB).At(0, 0, 48, 30),
    Slider("Shine").Range(0, 100).Stored(1.0f).At(66, 0, 48, 30),
    Slider("Complexity").Range(0, 100).Stored(0.44f).At(132, 0, 48, 30),
    Slider("Offset").Range(0, 100).Stored(0.3f).At(0, 90, 48, 30),
    Slider("Metal").Range(0, 100).Stored(0.68f).At(66, 90, 48, 30),
    Slider("Picture").Range(0, 100).Stored(0.625f).At(132, 90, 48, 30),
};
constexpr auto kCells = PresetCells(kParams, kTempPresetRows);
constexpr EffectTable kTable{.name = "Metallic", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kTempPresetNames, kCells)};

}  // namespace

const EffectTable& CMetallic::Table() { return kTable; }

bool CMetallic::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                        VideoFrame* destination, const FrameInfo* /*info*/) {
  const Rgb colour = SplitColour(ReadColour(host, Table(), 0));
  ShineParams p{};
  p.d = ReadSlider(host, 1);
  p.c = ReadSlider(host, 2);
  p.e = ReadSlider(host, 3);
  p.b = ReadSlider(host, 4);
  p.a = ReadSlider(host, 5);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;
  p.kr = colour.r / 256.0;
  p.kg = colour.g / 256.0;
  p.kb = colour.b / 256.0;
  Shine(f.source, f.out, f.w, f.h, p);
  return true;
}

}  // namespace effectlib::pictova
