// Pastel sketch: ink where the edge response of ink_on_paper.h is strong,
// paper elsewhere, mixed with the picture.
#include "effectlib/artistic/ink_on_paper.h"

namespace effectlib::pictova {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Colour("Paper", 0x00FFFFFF).At(0, 0, 48, 30),
    Colour("Ink", 0x00060304).At(66, 0, 48, 30),
    Slider("Density").Range(0, 100).Stored(0.54f).At(132, 0, 48, 30),
    Slider("Blend").Range(0, 100).Stored(0.54f).At(198, 0, 48, 30),
};
constexpr auto kCells = PresetCells(kParams, kTempPresetRows);
constexpr EffectTable kTable{.name = "Pastel Sketch", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kTempPresetNames, kCells)};

}  // namespace

const EffectTable& CPastelsketch::Table() { return kTable; }

bool CPastelsketch::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                            VideoFrame* destination, const FrameInfo* /*info*/) {
  InkOnPaper p;
  FramePair f;
  if (!StartInkOnPaper<CPastelsketch>(host, source_a, destination, p, f)) return false;
  const auto& [paper, ink, density, a] = p;

  InkOrPaper(f.source, f.out, f.w, f.h, a, paper, ink);
  ReplicateRing(f);
  return true;
}

}  // namespace effectlib::pictova
