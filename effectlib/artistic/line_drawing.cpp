// Line drawing: a contrast curve turns the edge response of ink_on_paper.h
// into ink on paper.
#include <algorithm>
#include <cmath>

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/ink_on_paper.h"
#include "effectlib/artistic/pictova_ops.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::pictova {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Colour("Paper", 0x00FFFFFF).At(0, 0, 48, 30),
    Colour("Ink", 0x00060304).At(66, 0, 48, 30),
    Slider("Density").Range(0, 100).Stored(0.54f).At(132, 0, 48, 30),
    Slider("Contrast").Range(0, 100).Stored(0.54f).At(198, 0, 48, 30),
};
constexpr auto kCells = PresetCells(kParams, kTempPresetRows);
constexpr EffectTable kTable{.name = "Line Drawing", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kTempPresetNames, kCells)};

}  // namespace

const EffectTable& CLinedrawing::Table() { return kTable; }

bool CLinedrawing::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                           VideoFrame* destination, const FrameInfo* /*info*/) {
  InkOnPaper p;
  FramePair f;
  if (!StartInkOnPaper<CLinedrawing>(host, source_a, destination, p, f)) return false;
  const auto& [paper, ink, density, contrast] = p;

  // Slope of the contrast curve, from 0.1 at contrast 0 through 1 at 0.5 to 10 at 1.
  const double x = std::pow(10.0, 2.0 * contrast - 1.0);
  int table[96];
  for (int i = 0; i < 96; ++i) {
    // The line turns about entry 48, where t stays 0.5 whatever the slope; at slope 10, entries up
    // to 43 clamp to 0 and those from 53 to 255.
    const double t = (1 - x) / 2 + x * i * 0.010416667f;
    table[i] = static_cast<int>(std::min(1.0, std::max(0.0, t)) * 255);
  }
  const int inks[3] = {ink.b, ink.g, ink.r}, papers[3] = {paper.b, paper.g, paper.r};
  for (int y = 0; y < f.h; ++y) {
    const uint8_t* s = f.source.Row(y);
    uint8_t* d = f.out.Row(y);
    for (int px = 0; px < f.w; ++px, s += 4, d += 4) {
      // Three bytes sum to at most 765, and 765 >> 3 is 95, the table's last entry. The edge
      // response is read here before the next line overwrites it with colour.
      const int v = table[(d[0] + d[1] + d[2]) >> 3];
      // The weights add up to 255 but the shift divides by 256, so the result peaks at 254 and
      // fits the byte.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((v * inks[c] + (255 - v) * papers[c]) >> 8);
      d[3] = s[3];
    }
  }
  // Runs last so that the ring copies finished ink and paper colours, not edge response.
  ReplicateRing(f);
  return true;
}

}  // namespace effectlib::pictova
