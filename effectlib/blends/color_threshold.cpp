// Color Refresh: a luminance threshold band sweeps from black to white over
// the transition; pixels past it show B, pixels before it A, and the band is
// painted between a dark and a light colour. Its own timing: no strength.
#include <algorithm>
#include <cmath>

#include "effectlib/blends/blend_frame.h"
#include "effectlib/blends/transitions.h"

namespace effectlib::mixolve {

namespace {

constexpr const char* kModes[] = {"Smooth", "Solid Color", "Color Wipe", "Color Mix"};
constexpr const char* kStarts[] = {"First", "Second", "Mix"};
constexpr const char* kDirections[] = {"Dark to Light", "Light to Dark"};

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR, menus by item.
constexpr ParamSpec kParams[] = {
    Colour("Light Color", 0xFFFFFF).At(0, 0, 48, 30),
    Colour("Dark Color", 0x000000).At(66, 0, 48, 30),
    Slider("Color Width").Range(0, 100).Decimals(1).Stored(0.525f).At(132, 0, 48, 30),
    Slider("Crossfade").Range(0, 100).Decimals(1).Stored(0.5f).At(198, 0, 48, 30),
    Menu("Blend Mode", kModes, 2).At(0, 90, 114, 20),
    Menu("Start Image", kStarts, 2).At(132, 90, 114, 20),
    Menu("Start Direction", kDirections, 1).At(0, 150, 114, 20),
};
constexpr const char* kPresetNames[] = {"Algae Bloom", "Camouflage", "Citrus Splash", "Electrocution", "Fade to Black",
    "Fire", "Flaming Edge", "Flash", "Gray", "Hot Pink", "Ice", "Ligo", "Pastels", "Purple Yellow", "Red Blue Fringe",
    "Silhouette", "Sudden Switch", "Valentines"};
constexpr PresetCell kPresets[][7] = {
    // Light          Dark           Width       Crossfade   Mode  Start Direction
    {Bgr(0x40FF00), Bgr(0xC08000), V(0.18f),   V(0.545f),  V(0), V(0), V(1)},  // Algae Bloom
    {Bgr(0x183232), Bgr(0x008080), V(1),       V(0.525f),  V(3), V(2), V(1)},  // Camouflage
    {Bgr(0x00FFFF), Bgr(0x00FF00), V(0.505f),  V(0.545f),  V(3), V(2), V(1)},  // Citrus Splash
    {Bgr(0xFFFFFF), Bgr(0x252525), V(0.075f),  V(0.545f),  V(3), V(2), V(0)},  // Electrocution
    {Bgr(0x000100), Bgr(0x000000), V(1),       V(0.62f),   V(1), V(2), V(1)},  // Fade to Black
    {Bgr(0x00FFFF), Bgr(0x0000FF), V(0.415f),  V(0.545f),  V(0), V(2), V(0)},  // Fire
    {Bgr(0x0080FF), Bgr(0x0000FF), V(0.045f),  V(0.545f),  V(0), V(0), V(1)},  // Flaming Edge
    {Bgr(0xFFFFFF), Bgr(0xFFFFFF), V(0.575f),  V(0.015f),  V(0), V(2), V(1)},  // Flash
    {Bgr(0xB2B2B2), Bgr(0x616161), V(0.15f),   V(0.545f),  V(0), V(2), V(0)},  // Gray
    {Bgr(0xC080FF), Bgr(0xFF00FF), V(0.275f),  V(0.545f),  V(0), V(0), V(1)},  // Hot Pink
    {Bgr(0xEDE3B8), Bgr(0xD3662C), V(0.415f),  V(0.545f),  V(0), V(2), V(1)},  // Ice
    {Bgr(0x00FF80), Bgr(0x252525), V(0.075f),  V(0.545f),  V(1), V(2), V(1)},  // Ligo
    {Bgr(0x00FFFF), Bgr(0xFFFA87), V(0.21f),   V(0.545f),  V(0), V(0), V(1)},  // Pastels
    {Bgr(0x3E003E), Bgr(0x00FFFF), V(0.155f),  V(0.545f),  V(0), V(2), V(1)},  // Purple Yellow
    {Bgr(0x0000FF), Bgr(0xFF0000), V(0.085f),  V(0.545f),  V(0), V(0), V(1)},  // Red Blue Fringe
    {Bgr(0xE5E5E5), Bgr(0x252525), V(0.15f),   V(0.545f),  V(1), V(2), V(1)},  // Silhouette
    {Bgr(0x020201), Bgr(0xFFFFFF), V(0),       V(0),       V(0), V(2), V(1)},  // Sudden Switch
    {Bgr(0xB9B9E6), Bgr(0x0707ED), V(0.66f),   V(0.545f),  V(0), V(2), V(1)},  // Valentines
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Color Refresh", .flags = kFlagTransition, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

enum Mode { kSmooth, kSolid, kWipe, kMix };
enum Start { kFirst, kSecond, kBoth };

}  // namespace

const EffectTable& CColorThreshold::Table() { return kTable; }

namespace {

// The band of luminances at progress p for colour width c: [lo, hi), its
// middle and its outer edges.
struct Band {
  int lo, hi, mid, lo2, hi2;
};
Band BandAt(double p, double c) {
  Band b{};
  if (p < 0.5) {
    b.lo = CutTo(255.0 * p * (1.0 - c), 0, 255);
    b.hi = CutTo(255.0 * p * (1.0 + c), 0, 255);
  } else {
    b.lo = CutTo(255.0 * (1.0 - (1.0 + c) * (1.0 - p)), 0, 255);
    b.hi = CutTo(255.0 * (1.0 - (1.0 - c) * (1.0 - p)), 0, 255);
  }
  b.mid = (b.lo + b.hi) / 2;
  b.lo2 = std::max(0, 2 * b.lo - b.mid);
  b.hi2 = std::min(255, 2 * b.hi - b.mid);
  return b;
}

// i moved towards `to` by k: (i - round(i k)) + round(to k).
struct Toward {
  uint8_t t[256];
  Toward(int to, double k) {
    const int shift = static_cast<int>(to * k + 0.5);
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(std::min(255, i - static_cast<int>(i * k + 0.5) + shift));
  }
};

// A menu cell kept to its items (a stray cell reads as the first or last).
int MenuItem(IVideoHost* host, int index, int count) { return std::clamp(CColorThreshold::ReadParam(host, index).menu(), 0, count - 1); }

}  // namespace

bool CColorThreshold::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                              VideoFrame* destination, const FrameInfo* info) {
  if (host == nullptr || info == nullptr) return false;
  MemoryAllocator allocator(host);
  const double p = ProgressOf(*info);
  const Rgb light = SplitColour(ReadColour(host, Table(), 0));
  const Rgb dark = SplitColour(ReadColour(host, Table(), 1));
  const float width = ReadSlider(host, 2);
  const float crossfade = ReadSlider(host, 3);
  const int mode = MenuItem(host, 4, 4);
  const int start = MenuItem(host, 5, 3);
  const bool light_first = MenuItem(host, 6, 2) == 1;
  Frames f;
  if (!AttachFrames(source_a, source_b, destination, f)) return false;
  ImageBuffer c;
  if (!c.Allocate(f.w, f.h, 4, &allocator, 0)) return true;  // the destination stays as it was
  Crossfade(f, c, p, crossfade);

  const Band band = BandAt(p, width);
  const double k = 0.5 + 0.5 * std::cos(6.283 * p + 3.1415);
  const int kk = CutTo(255.0 * k, 0, 255);
  // Blue, green, red, alpha order of the pixel bytes.
  const Toward to_dark[4] = {{dark.b, k}, {dark.g, k}, {dark.r, k}, {255, k}};
  const Toward to_light[4] = {{light.b, k}, {light.g, k}, {light.r, k}, {255, k}};
  const int dk[4] = {dark.b, dark.g, dark.r, 255};
  const int lt[4] = {light.b, light.g, light.r, 255};
  const ImageBuffer& lum_source = start == kFirst ? f.a : start == kSecond ? f.b : c;
  for (int y = 0; y < f.h; ++y) {
    const uint8_t* pa = f.a.Row(y);
    const uint8_t* pb = f.b.Row(y);
    const uint8_t* pc = c.Row(y);
    const uint8_t* pl = lum_source.Row(y);
    uint8_t* d = f.out.Row(y);
    for (int x = 0; x < f.w; ++x, pa += 4, pb += 4, pc += 4, pl += 4, d += 4) {
      int v = Luma(pl);
      if (light_first) v = 255 - v;
      const auto copy = [d](const uint8_t* s) { std::copy_n(s, 4, d); };
      const auto tinted = [&] {
        const Toward* t = v >= band.mid ? to_light : to_dark;
        for (int i = 0; i < 4; ++i) d[i] = t[i].t[pc[i]];
      };
      if (mode == kSmooth) {
        if (v <= band.lo2) {
          copy(pb);
        } else if (v < band.lo) {
          const int a = (v - band.lo2) * kk / (band.lo - band.lo2);
          for (int i = 0; i < 4; ++i) d[i] = static_cast<uint8_t>((pb[i] * (255 - a) + dk[i] * a) >> 8);
        } else if (v < band.hi) {
          const int u = ((v - band.lo) * 256) / (band.hi - band.lo);
          for (int i = 0; i < 3; ++i) {
            const int g = (dk[i] * (255 - u) + lt[i] * u) >> 8;
            d[i] = static_cast<uint8_t>((pc[i] * (255 - kk) + g * kk) >> 8);
          }
          d[3] = static_cast<uint8_t>((pc[3] * (255 - kk) + 254 * kk) >> 8);
        } else if (v < band.hi2) {
          const int a = band.hi2 <= band.hi ? kk : (band.hi2 - v) * kk / (band.hi2 - band.hi);
          for (int i = 0; i < 4; ++i) d[i] = static_cast<uint8_t>((pa[i] * (255 - a) + lt[i] * a) >> 8);
        } else {
          copy(pa);
        }
      } else if (mode == kWipe && v < band.lo) {
        copy(pb);
      } else if (mode == kWipe && v >= band.hi) {
        copy(pa);
      } else if (mode == kMix && (v < band.lo || v >= band.hi)) {
        copy(pc);
      } else {
        tinted();
      }
    }
  }
  return true;
}

}  // namespace effectlib::mixolve
