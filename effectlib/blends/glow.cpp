// Glow: where the blur of the crossfade frame is brighter than the frame, a
// light in the paper colour blooms out of it; every channel is capped by the
// paper colour, and the strength mixes the result in.
#include <algorithm>

#include "effectlib/blends/blend_frame.h"
#include "effectlib/blends/transitions.h"
#include "effectlib/framework/image_filters.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::mixolve {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Colour("Paper", 0xFFFF00).At(0, 0, 198, 30),
    Slider("Blur").Range(0, 100).Decimals(1).Stored(0.94f).At(66, 0, 198, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Stored(0.94f).At(132, 0, 198, 30),
    Slider("Highlights").Range(0, 100).Decimals(1).Stored(0.21f).At(0, 100, 198, 30),
    Slider("Tempo").Range(0, 100).Decimals(1).Stored(0.54f).At(66, 100, 198, 30),
    Slider("Crossfade").Range(0, 100).Decimals(1).Stored(0.44f).At(132, 100, 198, 30),
};
constexpr const char* kPresetNames[] = {"Afterlife", "Aqua", "Black Light", "Darkroom", "Gray Dream", "Lemon Jello",
    "Mutate", "Night Vision", "Photo", "Poltergeist", "Reset to None", "Soft Glow", "Strong Glow", "Sunny Side Up"};
constexpr PresetCell kPresets[][6] = {
    // Paper          Blur        Glow        Highlights  Tempo       Crossfade
    {Bgr(0xFFFFFF), V(1),       V(0.84f),   V(0.44f),   V(0.22f),   V(0.46f)},   // Afterlife
    {Bgr(0xFCF689), V(0.835f),  V(0.56f),   V(0.1f),    V(0.28f),   V(0.5f)},    // Aqua
    {Bgr(0x9F009F), V(0.4f),    V(0.63f),   V(0.67f),   V(0.19f),   V(0.22f)},   // Black Light
    {Bgr(0x0000FF), V(0.09f),   V(0.695f),  V(0.64f),   V(0.185f),  V(0.42f)},   // Darkroom
    {Bgr(0xBCB1A7), V(0.99f),   V(1),       V(0),       V(0.185f),  V(0.16f)},   // Gray Dream
    {Bgr(0x00FFFF), V(1),       V(0.895f),  V(0),       V(0.185f),  V(0.22f)},   // Lemon Jello
    {Bgr(0x8C8C8C), V(0),       V(0),       V(1),       V(0),       V(0.91f)},   // Mutate
    {Bgr(0x1EEC00), V(0.32f),   V(0.74f),   V(0.69f),   V(0.19f),   V(0.22f)},   // Night Vision
    {Bgr(0xFFFFFF), V(0),       V(0.82f),   V(0.43f),   V(1),       V(0.575f)},  // Photo
    {Bgr(0xFFFFFF), V(0.14f),   V(1),       V(0),       V(1),       V(0.495f)},  // Poltergeist
    {Bgr(0xFFFFFF), V(0),       V(0.34f),   V(1),       V(0.02f),   V(1)},       // Reset to None
    {Bgr(0xFFFFFF), V(0.46f),   V(0.45f),   V(0.34f),   V(0.2f),    V(0.215f)},  // Soft Glow
    {Bgr(0xFFFFFF), V(0.71f),   V(0.82f),   V(0.52f),   V(0.11f),   V(0.38f)},   // Strong Glow
    {Bgr(0xA6FDFF), V(0.52f),   V(0.94f),   V(0.34f),   V(0),       V(0.44f)},   // Sunny Side Up
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Glow", .flags = kFlagTransition, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CGlow::Table() { return kTable; }

namespace {

// With P = (B + G + R) of C x 85 >> 8 and Q = ((B + G + R) of the blur x 85 /
// 256 x level) >> 8: where N + P < Q each colour channel of C rises by
// ((Q - P) k) >> 8, else by N; kept to 0..k (k the paper's component); alpha
// max(C's alpha, Q), at most 255. Written into `blur` over w x h.
void Bloom(const ImageBuffer& c, ImageBuffer& blur, int w, int h, int level, int offset, Rgb paper) {
  const int k[3] = {paper.b, paper.g, paper.r};
  RunOwnRows(c, blur, w, h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const uint8_t* s = c.Row(y);
      uint8_t* d = blur.Row(y);
      for (int x = 0; x < w; ++x, s += 4, d += 4) {
        const int pc = ((s[0] + s[1] + s[2]) * 85) >> 8;
        const int qb = (((d[0] + d[1] + d[2]) * 85) / 256 * level) >> 8;
        for (int i = 0; i < 3; ++i) {
          const int v = offset + pc < qb ? s[i] + (((qb - pc) * k[i]) >> 8) : s[i] + offset;
          d[i] = static_cast<uint8_t>(std::clamp(v, 0, k[i]));
        }
        d[3] = static_cast<uint8_t>(std::min(255, std::max<int>(s[3], qb)));
      }
    }
  });
}

}  // namespace

bool CGlow::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                    VideoFrame* destination, const FrameInfo* info) {
  MemoryAllocator allocator(host);
  const Rgb paper = SplitColour(ReadColour(host, Table(), 0));
  const float blur = ReadSlider(host, 1);
  const float glow = ReadSlider(host, 2);
  const float highlights = ReadSlider(host, 3);
  Transition t;
  if (!t.Begin(host, Table(), 4, source_a, source_b, destination, info)) return false;
  Frames& f = t.f;
  const double s = t.s;
  ImageBuffer c;
  if (!t.CrossfadeImage(c, &allocator)) return true;

  const int level = CutTo(512.0 * glow, 0, 512);
  const int offset = (level - 400) / 2 + CutTo(((level - 256) / 2 - (level - 400) / 2) * highlights, -255, 255);
  const int n = CutTo(0.2 * blur * f.h, 0, f.h) + 1;
  if (TriangleBlur(c, f.out, f.w, f.h, n, &allocator) != BlurResult::kDone) {
    ShowCrossfade(f, c);
    return true;
  }
  Bloom(c, f.out, f.w, f.h, level, offset, paper);
  MixBackByStrength(f, c, s);
  return true;
}

}  // namespace effectlib::mixolve
