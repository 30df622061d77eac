// Line drawing and pastel sketch: the edge filter of pictova_ops.h marks the
// lines; a contrast curve (line drawing) or a threshold (pastel sketch) turns
// the edge response into ink on paper. The one-pixel ring repeats the pixels
// next to it; frames under 3 pixels a side have no edges.
#include <algorithm>
#include <cmath>

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::pictova {

namespace {

// Edge response of the source in the destination's colour bytes: zero
// everywhere when the frame has no interior.
void Edges(FramePair& f, float density) {
  if (f.w < 3 || f.h < 3) {
    for (int y = 0; y < f.h; ++y) std::fill(f.out.Row(y), f.out.Row(y) + 4 * f.w, uint8_t{0});
    return;
  }
  EdgeFilter(f.source, f.out, f.w, f.h, density);
}

// Both filters' parameters: paper (0), ink (1), density (2) and the fourth
// slider (contrast or blend, 3), defaults alike.
struct InkOnPaper {
  Rgb paper, ink;
  float density, fourth;
};
template <class Filter>
InkOnPaper ReadInkOnPaper(IVideoHost* host) {
  const effectlib::EffectTable& table = Filter::Table();
  InkOnPaper p{SplitColour(ReadColour(host, table, 0)), SplitColour(ReadColour(host, table, 1)), 0, 0};
  p.density = Filter::ReadSlider(host, 2);
  p.fourth = Filter::ReadSlider(host, 3);
  return p;
}

void ReplicateRing(FramePair& f) {
  ImageBuffer area = Region(f.out, f.w, f.h);
  effectlib::CopyReplicateBorder(area, area, 1, 1);
}

}  // namespace

bool CLinedrawing::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                           VideoFrame* destination, const FrameInfo* /*info*/) {
  const auto [paper, ink, density, contrast] = ReadInkOnPaper<CLinedrawing>(host);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;
  Edges(f, density);

  const double x = std::pow(10.0, 2.0 * contrast - 1.0);
  int table[96];
  for (int i = 0; i < 96; ++i) {
    const double t = (1 - x) / 2 + x * i * 0.010416667f;
    table[i] = static_cast<int>(std::min(1.0, std::max(0.0, t)) * 255);
  }
  const int inks[3] = {ink.b, ink.g, ink.r}, papers[3] = {paper.b, paper.g, paper.r};
  for (int y = 0; y < f.h; ++y) {
    const uint8_t* s = f.source.Row(y);
    uint8_t* d = f.out.Row(y);
    for (int px = 0; px < f.w; ++px, s += 4, d += 4) {
      const int v = table[(d[0] + d[1] + d[2]) >> 3];
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((v * inks[c] + (255 - v) * papers[c]) >> 8);
      d[3] = s[3];
    }
  }
  ReplicateRing(f);
  return true;
}

bool CPastelsketch::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                            VideoFrame* destination, const FrameInfo* /*info*/) {
  const auto [paper, ink, density, a] = ReadInkOnPaper<CPastelsketch>(host);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;
  Edges(f, density);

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
