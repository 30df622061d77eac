// Duochrome: the crossfade frame's luminance mapped onto the ramp black -
// ink - paper - white, by the strength. An ink lighter than the paper turns
// the luminance over, so the paper always lands on the light parts.
#include <algorithm>

#include "effectlib/blends/blend_frame.h"
#include "effectlib/blends/transitions.h"
#include "platform/bands/bands.h"

namespace effectlib::mixolve {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Colour("Paper", 0x64C7DB).At(0, 0, 198, 30),
    Colour("Ink", 0x5A1313).At(66, 0, 198, 30),
    Slider("Tempo").Range(0, 100).Decimals(1).Stored(0.34f).At(132, 0, 198, 30),
    Slider("Crossfade").Range(0, 100).Decimals(1).Stored(0.5f).At(198, 0, 198, 30),
};
constexpr const char* kPresetNames[] = {"Black N White", "Blues", "Evil Strobe", "Film Negative", "Fire", "Moonlight",
    "Purple Yellow", "Purple Yellow", "Radioactive XMas", "Red Blue", "Sepia", "Turquoise", "Valentine"};
constexpr PresetCell kPresets[][4] = {
    // Paper          Ink            Tempo       Crossfade
    {Bgr(0xFFFFFF), Bgr(0x000000), V(0.295f),  V(0.885f)},  // Black N White
    {Bgr(0xFFFBA3), Bgr(0xE95C00), V(0),       V(0.29f)},   // Blues
    {Bgr(0x0707B4), Bgr(0x228636), V(1),       V(1)},       // Evil Strobe
    {Bgr(0x99FD9B), Bgr(0xCBF2F8), V(0.295f),  V(0.885f)},  // Film Negative
    {Bgr(0x00FFFF), Bgr(0x0000FF), V(0),       V(0)},       // Fire
    {Bgr(0xFF8080), Bgr(0x000000), V(0.275f),  V(0.24f)},   // Moonlight
    {Bgr(0x00FFFF), Bgr(0x400080), V(0.41f),   V(0.49f)},   // Purple Yellow
    {Bgr(0x00FFFF), Bgr(0x400080), V(0.41f),   V(0.49f)},   // Purple Yellow (listed twice)
    {Bgr(0x0000FF), Bgr(0x00C400), V(0),       V(0.715f)},  // Radioactive XMas
    {Bgr(0x315AFA), Bgr(0xA84700), V(0.065f),  V(0.715f)},  // Red Blue
    {Bgr(0xFFFFFF), Bgr(0x324876), V(0.26f),   V(0.605f)},  // Sepia
    {Bgr(0xFFFF00), Bgr(0x000000), V(0),       V(0)},       // Turquoise
    {Bgr(0xFF00FF), Bgr(0x0000FF), V(0.13f),   V(0.485f)},  // Valentine
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Duochrome", .flags = kFlagTransition, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CDuochrome::Table() { return kTable; }

namespace {

double Lum(double r, double g, double b) { return 0.298 * r + 0.586 * g + 0.113 * b; }

}  // namespace

bool CDuochrome::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                         VideoFrame* destination, const FrameInfo* info) {
  const Rgb paper = SplitColour(ReadColour(host, Table(), 0));
  const Rgb ink = SplitColour(ReadColour(host, Table(), 1));
  Transition t;
  if (!t.Begin(host, Table(), 2, source_a, source_b, destination, info)) return false;
  Frames& f = t.f;
  const double s = t.s;
  // C straight into the destination's working area, mapped in place.
  t.CrossfadeIntoDestination();

  const double lp = Lum(paper.r, paper.g, paper.b), li = Lum(ink.r, ink.g, ink.b);
  const bool invert = li > lp;  // equal luminance: the paper is the light colour
  const Rgb& light = invert ? ink : paper;
  const Rgb& dark = invert ? paper : ink;
  const double yl = invert ? li : lp, yk = invert ? lp : li;
  // Blue, green, red order of the pixel bytes.
  const double l[3] = {double(light.b), double(light.g), double(light.r)};
  const double k[3] = {double(dark.b), double(dark.g), double(dark.r)};
  // In place, each row by itself: in bands.
  fxbands::RunRowBands(f.h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uint8_t* d = f.out.Row(y);
      for (int x = 0; x < f.w; ++x, d += 4) {
        double v = std::min(Lum(d[2], d[1], d[0]), 255.0);
        if (invert) v = 255.0 - v;
        for (int c = 0; c < 3; ++c) {
          double t;
          if (v > yl) t = l[c] + (255.0 - l[c]) * (v - yl) / (255.0 - yl);
          else if (v < yk) t = k[c] * v / yk;
          else if (yl > yk) t = k[c] + (l[c] - k[c]) * (v - yk) / (yl - yk);
          else t = l[c];  // light and dark of one luminance: the light-colour branch
          d[c] = static_cast<uint8_t>(CutTo(t * s + d[c] * (1.0 - s), 0, 255));
        }
      }
    }
  });
  return true;
}

}  // namespace effectlib::mixolve
