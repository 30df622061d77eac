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

bool CPastelsketch::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                            VideoFrame* destination, const FrameInfo* /*info*/) {
  InkOnPaper p;
  FramePair f;
  if (!StartInkOnPaper<CPastelsketch>(host, source_a, destination, p, f)) return false;
  const auto& [paper, ink, density, a] = p;

  const float inks[3] = {float(ink.b), float(ink.g), float(ink.r)};
  const float papers[3] = {float(paper.b), float(paper.g), float(paper.r)};
  for (int y = 0; y < f.h; ++y) {
    const uint8_t* s = f.source.Row(y);
    uint8_t* d = f.out.Row(y);
    for (int x = 0; x < f.w; ++x, s += 4, d += 4) {
      const float* c = d[0] + d[1] + d[2] >= 400 ? inks : papers;
      for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(CutTo(a * s[i] + (1 - a) * c[i], 0, 255));
      d[3] = s[3];
    }
  }
  ReplicateRing(f);
  return true;
}

}  // namespace effectlib::pictova
