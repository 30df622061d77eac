// Hand drawn: saturation and value pulled towards "Color" and "Light" by a
// steep curve (areas of even colour), a pencil-sketch layer (the grey picture
// dodged by its blurred negative, then sharpened) where the untouched picture
// shows through the lines, and a mix with the picture by "Blend".
#include "effectlib/artistic/hand_drawn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"
#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/image_filters.h"
#include "platform/bands/bands.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/simd.h"

namespace effectlib::pictova {

namespace {

// Descriptors and presets, as stored: sliders 0..1, colours 0x00BBGGRR.
constexpr ParamSpec kParams[] = {
    Slider("Color").Range(0, 100).Decimals(1).Stored(0.35f).At(0, 0, 198, 30),
    Slider("Light").Range(0, 100).Decimals(1).Stored(0.65f).At(66, 0, 198, 30),
    Slider("Details").Range(0, 100).Decimals(1).Stored(0.55f).At(0, 90, 198, 30),
    Slider("Detail Size").Range(0, 100).Decimals(1).Stored(0.2f).At(66, 90, 198, 30),
    Slider("Blend").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 90, 198, 30),
};
constexpr const char* kPresetNames[] = {"Black Board", "Chalk Drawing", "Dark Canvas", "Light Colors", "Line Drawing",
    "Night Time", "Pastels", "Reset to None", "Rich Colors", "Saturated"};
constexpr PresetCell kPresets[][5] = {
    {V(1),     V(0),      V(1),      V(1),     V(1)},       // Black Board
    {V(0.36f), V(0.88f),  V(1),      V(0.14f), V(1)},       // Chalk Drawing
    {V(1),     V(0),      V(1),      V(0.61f), V(0.385f)},  // Dark Canvas
    {V(0),     V(1),      V(0.26f),  V(0.39f), V(0.425f)},  // Light Colors
    {V(0),     V(1),      V(0.605f), V(0),     V(1)},       // Line Drawing
    {V(0.36f), V(0),      V(0),      V(1),     V(1)},       // Night Time
    {V(0.56f), V(1),      V(0.605f), V(0),     V(1)},       // Pastels
    {V(0.5f),  V(0.5f),   V(0),      V(0),     V(0)},       // Reset to None
    {V(1),     V(0.935f), V(0),      V(0.39f), V(0.325f)},  // Rich Colors
    {V(1),     V(1),      V(1),      V(1),     V(1)},       // Saturated
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Hand Drawn", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CVivid::Table() { return kTable; }

namespace {

constexpr int kMaxRadius = 8;
constexpr int kMaxTaps = (2 * kMaxRadius + 1) * (2 * kMaxRadius + 1);

float ToTheTenth(float t) {
  const float t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
  return t8 * t2;
}

// Pulls x (0..1) towards level: above it by (1 - level) t^10 of the way
// from level, below it by level (1 - t^10).
float Curve(float x, float level) {
  if (x > level) return level + (1 - level) * ToTheTenth((x - level) / (1 - level));
  return level * (1 - ToTheTenth(1 - x / level));
}

// One pixel (blue, green, red bytes) through floating-point HSV with hue in
// degrees; `values` holds Curve(b / 255, light) for the largest byte b.
void Posterise(const uint8_t* s, uint8_t* d, float colour, const float* values) {
  const float r = s[2] * 0.003921569f, g = s[1] * 0.003921569f, b = s[0] * 0.003921569f;
  const float v = std::max({r, g, b});
  const float delta = v - std::min({r, g, b});
  float sat = 0, hue = 0;
  if (v > 0) {
    sat = delta / v;
    if (delta > 0) {
      if (r == v) hue = (g - b) / delta;
      else if (g == v) hue = 2 + (b - r) / delta;
      else hue = 4 + (r - g) / delta;
      hue *= 60;
      if (hue < 0) hue += 360;
    }
  }
  sat = Curve(sat, colour);
  const float value = values[std::max({s[0], s[1], s[2]})];
  float rgb[3] = {value, value, value};
  if (sat > 0) {
    const float sector = hue * 0.016666668f;
    const int i = static_cast<int>(std::floor(sector));
    const float f = sector - i;
    const float p = value * (1 - sat), q = value * (1 - sat * f), t = value * (1 - sat * (1 - f));
    switch (i % 6) {
      case 0: rgb[0] = value, rgb[1] = t, rgb[2] = p; break;
      case 1: rgb[0] = q, rgb[1] = value, rgb[2] = p; break;
      case 2: rgb[0] = p, rgb[1] = value, rgb[2] = t; break;
      case 3: rgb[0] = p, rgb[1] = q, rgb[2] = value; break;
      case 4: rgb[0] = t, rgb[1] = p, rgb[2] = value; break;
      default: rgb[0] = value, rgb[1] = p, rgb[2] = q; break;
    }
  }
  d[2] = static_cast<uint8_t>(CutTo(rgb[0] * 255, 0, 255));
  d[1] = static_cast<uint8_t>(CutTo(rgb[1] * 255, 0, 255));
  d[0] = static_cast<uint8_t>(CutTo(rgb[2] * 255, 0, 255));
}

// Below 2^-4 a tenth power (under 2^-40) moves neither level (at least
// 0.001) nor 1 by half a unit, so it may be 0: no lane then works through
// subnormal numbers, which cost the processor dearly.
// (In place: lanes wider than SSE2's are not passed by value.)
template <class F>
[[gnu::always_inline]] inline void TenthPowers(F& t) {
  t = (t < 0.0625f && t > -0.0625f) ? F{} : t;
  const F t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
  t = t8 * t2;
}

// CutTo(x 255, 0, 255) lane by lane, shifted up by `shift` bits into out.
template <class F, class I>
[[gnu::always_inline]] inline void AddByteLanes(const F& lanes, int shift, I& out) {
  const F x = lanes * 255.0f;
  const I cut = __builtin_convertvector(x, I);
  out |= (!(x > F{}) ? I{} : x >= 255.0f ? I{} + 255 : cut) << shift;
}

// Posterise on N pixels (4: one SSE2 register, 8: one AVX2 register): every
// branch computed, the lanes' own picked. The three hue quotients share one
// division of the numerator the lane picks.
template <int N>
[[gnu::always_inline]] inline void PosteriseLanes(const uint8_t* s, uint8_t* d, float colour, const float* values) {
  using Floats = typename fxi::Lanes<N>::F;
  using Ints = typename fxi::Lanes<N>::I;
  Ints px, old;
  std::memcpy(&px, s, sizeof px), std::memcpy(&old, d, sizeof old);
  const Ints bb = px & 255, gb = (px >> 8) & 255, rb = (px >> 16) & 255;
  const Floats r = __builtin_convertvector(rb, Floats) * 0.003921569f, g = __builtin_convertvector(gb, Floats) * 0.003921569f,
               b = __builtin_convertvector(bb, Floats) * 0.003921569f;
  Floats v = r > g ? r : g, low = r < g ? r : g;
  v = v > b ? v : b, low = low < b ? low : b;
  const Floats zero = {}, one = zero + 1.0f;
  const Floats delta = v - low;
  const Ints lit = v > zero, varied = delta > zero;
  const Floats across = varied ? delta : one;
  const Ints red_top = r == v, green_top = g == v;
  const Floats quotient = (red_top ? g - b : green_top ? b - r : r - g) / across;
  Floats hue = red_top ? quotient : green_top ? 2.0f + quotient : 4.0f + quotient;
  hue *= 60.0f;
  hue = hue < zero ? hue + 360.0f : hue;
  hue = (lit & varied) ? hue : zero;
  Floats sat = lit ? delta / (lit ? v : one) : zero;
  const Floats level = zero + colour;
  Floats above = (sat - level) / (1.0f - level), below = 1.0f - sat / level;
  TenthPowers(above), TenthPowers(below);
  const Floats raised = level + (1.0f - level) * above;
  const Floats lowered = level * (1.0f - below);
  sat = sat > level ? raised : lowered;
  Ints top = rb > gb ? rb : gb;
  top = top > bb ? top : bb;
  Floats value;
  for (int k = 0; k < N; ++k) value[k] = values[top[k]];
  // The hue is at least 0: the cut is the floor; a sector of 6 is sector 0.
  const Floats sector = hue * 0.016666668f;
  Ints i = __builtin_convertvector(sector, Ints);
  const Floats f = sector - __builtin_convertvector(i, Floats);
  i = i == 6 ? Ints{} : i;
  const Floats p = value * (1.0f - sat), q = value * (1.0f - sat * f), t = value * (1.0f - sat * (1.0f - f));
  const Ints grey = !(sat > zero);
  const Floats red = grey ? value : i == 0 || i == 5 ? value : i == 1 ? q : i == 4 ? t : p;
  const Floats green = grey ? value : i == 0 ? t : i == 1 || i == 2 ? value : i == 3 ? q : p;
  const Floats blue = grey ? value : i <= 1 ? p : i == 2 ? t : i == 5 ? q : value;
  Ints out = old & static_cast<int32_t>(0xFF000000u);
  AddByteLanes(blue, 0, out), AddByteLanes(green, 8, out), AddByteLanes(red, 16, out);
  std::memcpy(d, &out, sizeof out);
}

template <int N>
[[gnu::always_inline]] inline int PosteriseRowOf(const uint8_t* s, uint8_t* d, int w, float colour,
                                                 const float* values) {
  int x = 0;
  for (; x + N <= w; x += N) PosteriseLanes<N>(s + 4 * x, d + 4 * x, colour, values);
  return x;
}

[[gnu::noinline]] int PosteriseRowNarrow(const uint8_t* s, uint8_t* d, int w, float colour, const float* values) {
  return PosteriseRowOf<4>(s, d, w, colour, values);
}
FXI_WIDE [[gnu::noinline]] int PosteriseRowWide(const uint8_t* s, uint8_t* d, int w, float colour,
                                                const float* values) {
  return PosteriseRowOf<8>(s, d, w, colour, values);
}

// Soft kernel of radius r (1..8): centre 1, others x / (dx^2 + dy^2)^(1/4), normalised.
int SoftKernel(float* k, int r, float x) {
  const int n = 2 * r + 1;
  float sum = 0;
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      const float c = static_cast<float>(dx * dx + dy * dy);
      const float e = c == 0 ? 1.0f : x / std::sqrt(std::sqrt(c));
      k[(dy + r) * n + dx + r] = e;
      sum += e;
    }
  }
  for (int i = 0; i < n * n; ++i) k[i] /= sum;
  return n;
}

// Sharpen kernel of odd size n: the neighbours -x (1/c) / S, the centre 1 + x.
int SharpenKernel(float* k, int n, float x) {
  if (n % 2 == 0) ++n;
  const int b = n / 2;
  float sum = 0;
  for (int dy = -b; dy <= b; ++dy) {
    for (int dx = -b; dx <= b; ++dx) {
      if (dx != 0 || dy != 0) sum += 1.0f / static_cast<float>(dx * dx + dy * dy);
    }
  }
  for (int dy = -b; dy <= b; ++dy) {
    for (int dx = -b; dx <= b; ++dx) {
      const float c = static_cast<float>(dx * dx + dy * dy);
      k[(dy + b) * n + dx + b] = c == 0 ? 1 + x : -x * (1.0f / c) / sum;
    }
  }
  return n;
}

// The float filter on a plane of bytes as FilterImage runs it on pictures:
// the kernel's centre on the pixel, only pixels whose whole window lies
// inside written, the margins left alone.
void FilterPlane(const ImageBuffer& source, ImageBuffer& destination, const float* kernel, int k) {
  const int h = k / 2;
  const int x_end = std::min(destination.width, source.width - (k - 1 - h));
  const int y_end = std::min(destination.height, source.height - (k - 1 - h));
  if (x_end <= h || y_end <= h) return;
  fxi::Filter32f_8u_C1R(source.PixelAt(h, h, 0), source.stride, destination.PixelAt(h, h, 0), destination.stride,
                        fxi::Size{x_end - h, y_end - h}, kernel, k, k - 1 - h);
}

// Radius 0 is the copy (the one weight is 1); the margins stay.
void SoftBlur(ImageBuffer& destination, const ImageBuffer& source, int r, float x) {
  float k[kMaxTaps];
  const int n = SoftKernel(k, r, x);
  FilterPlane(source, destination, k, n);
}

void Sharpen(const ImageBuffer& source, ImageBuffer& destination, int n, float x) {
  float k[kMaxTaps];
  n = SharpenKernel(k, n, x);
  FilterPlane(source, destination, k, n);
}

// row(y) for y = 0..h-1, in bands: each row reads and writes only itself.
template <class Row>
void EachRow(int h, const Row& row) {
  fxbands::RunRowBands(h, [&](int first, int end) {
    for (int y = first; y < end; ++y) row(y);
  });
}

// The pencil sketch of the picture `c` (W x H) in the grey planes k1, k2, k3
// (W + 2 margin square, one byte a pixel): the grey, dodged by its blurred
// negative and sharpened, ends in k1, its picture at (margin, margin); dark
// are the lines. Every step treats blue, green and red alike, and the
// picture's grey is the same in all three, so one plane carries them.
void PencilLines(const ImageBuffer& c, ImageBuffer& k1, ImageBuffer& k2, ImageBuffer& k3, int margin, float amount) {
  EachRow(c.height, [&](int y) {
    const uint8_t* s = c.Row(y);
    uint8_t* g = k1.PixelAt(margin, margin + y, 0);
    for (int x = 0; x < c.width; ++x, s += 4) g[x] = PencilGrey(s);
  });
  if (!effectlib::CopyReplicateBorder(k1, k1, margin + 2, margin + 2)) {
    effectlib::CopyReplicateBorder(k1, k1, margin, margin);  // too small: the picture's own edge
  }
  // The negative, and a copy of it for the blur (its margins stay the negative's).
  EachRow(k1.height, [&](int y) {
    const uint8_t* g = k1.Row(y);
    uint8_t* n = k2.Row(y);
    uint8_t* b = k3.Row(y);
    for (int x = 0; x < k1.width; ++x) n[x] = b[x] = static_cast<uint8_t>(255 - g[x]);
  });
  SoftBlur(k3, k2, margin, 0.48f);
  // Colour dodge of the grey by its blurred negative: white paper, dark lines.
  static const std::array<uint8_t, 256 * 256> dodged = [] {
    std::array<uint8_t, 256 * 256> t{};
    for (int n = 0; n < 256; ++n)
      for (int g = 0; g < 256; ++g) t[n * 256 + g] = static_cast<uint8_t>(n == 255 ? 255 : std::min(255, g * 256 / (255 - n)));
    return t;
  }();
  EachRow(k3.height, [&](int y) {
    const uint8_t* g = k1.Row(y);
    uint8_t* n = k3.Row(y);
    for (int x = 0; x < k3.width; ++x) n[x] = dodged[n[x] * 256 + g[x]];
  });
  Sharpen(k3, k1, 5, 6 * amount);
  if (amount > 0.7f) {
    SoftBlur(k3, k1, 1, 0.2f);
    Sharpen(k3, k1, 3, (amount - 0.6f) * 12);
  }
}

}  // namespace

void PosteriseRowPlain(const uint8_t* s, uint8_t* d, int w, float colour, const float* values) {
  for (int x = 0; x < w; ++x) Posterise(s + 4 * x, d + 4 * x, colour, values);
}

void PosteriseRow(const uint8_t* s, uint8_t* d, int w, float colour, const float* values) {
  int x = fxi::WideVectors() ? PosteriseRowWide(s, d, w, colour, values) : 0;
  x += PosteriseRowNarrow(s + 4 * x, d + 4 * x, w - x, colour, values);
  PosteriseRowPlain(s + 4 * x, d + 4 * x, w - x, colour, values);
}

uint8_t PencilGreyPlain(const uint8_t* s) {
  const long double grey = static_cast<long double>(0.113f) * s[0] + static_cast<long double>(0.586f) * s[1] +
                           static_cast<long double>(0.298f) * s[2];
  return static_cast<uint8_t>(CutTo(static_cast<double>(grey / 255 * 255), 0, 255));
}

// The sum is exact in doubles as in extended precision (products of 32 bits,
// all in units of 2^-27, below 2^8), and below 255. Over 255 and times 255 it
// strays by under 2^-62 of itself: a sum that is not a whole number (then at
// least 2^-27 from one) cuts to its own whole part, and a whole one k comes
// back as a number that rounds to the double k. So the byte is the whole
// part of the exact sum: in units of 2^-27, an integer sum shifted down.
uint8_t PencilGrey(const uint8_t* s) {
  constexpr uint64_t kBlue = 15166603, kGreen = 78651592, kRed = 39996884;  // 0.113f, 0.586f, 0.298f x 2^27
  return static_cast<uint8_t>((kBlue * s[0] + kGreen * s[1] + kRed * s[2]) >> 27);
}

bool CVivid::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                     VideoFrame* destination, const FrameInfo* /*info*/) {
  MemoryAllocator allocator(host);
  if (host == nullptr) return false;
  float colour = ReadSlider(host, 0);
  float light = ReadSlider(host, 1);
  const float details = ReadSlider(host, 2);
  const float blend = ReadSlider(host, 4);
  const float size = ReadSlider(host, 3);
  const float amount = details * details * details * 10;
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;
  const int w = f.w, h = f.h;

  // The untouched picture; without it the destination is left alone.
  ImageBuffer picture;
  if (!picture.Allocate(w, h, 4, &allocator, 0)) return true;
  effectlib::CopyImage(f.source, picture);
  colour = std::clamp(colour, 0.001f, 0.999f);
  light = std::clamp(light, 0.001f, 0.999f);
  // The value depends on the largest byte alone (v = b / 255 is monotone in b).
  float values[256];
  for (int b = 0; b < 256; ++b) values[b] = Curve(b * 0.003921569f, light);
  EachRow(h, [&](int y) {
    const uint8_t* s = f.source.Row(y);
    uint8_t* d = f.out.Row(y);
    PosteriseRow(s, d, w, colour, values);
  });

  if (amount > 0.01f) {
    const int margin = static_cast<int>(size * 7) + 1;
    ImageBuffer k1, k2, k3;
    if (k1.Allocate(w + 2 * margin, h + 2 * margin, 1, &allocator, 0) &&
        k2.Allocate(w + 2 * margin, h + 2 * margin, 1, &allocator, 0) &&
        k3.Allocate(w + 2 * margin, h + 2 * margin, 1, &allocator, 0)) {
      PencilLines(picture, k1, k2, k3, margin, amount);
      // Where the lines (the sketch inverted, bright in blue, green and red) are strong, the picture shows.
      EachRow(h, [&](int y) {
        const uint8_t* sketch = k1.PixelAt(margin, margin + y, 0);
        const uint8_t* c = picture.Row(y);
        uint8_t* d = f.out.Row(y);
        for (int x = 0; x < w; ++x, c += 4, d += 4) {
          const int line = 255 - sketch[x];
          if (3 * line < 400) continue;
          for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(CutTo(blend * c[i] + (1 - blend) * d[i], 0, 255));
          d[3] = 255;
        }
      });
    }
  }
  // The outermost pixels repeat their inner neighbours (the frame's own
  // border replicated in place: only the edges move).
  if (w >= 3 && h >= 3) {
    EachRow(h - 2, [&](int y) {
      uint8_t* row = f.out.Row(y + 1);
      std::memcpy(row, row + 4, 4);
      std::memcpy(row + 4 * (w - 1), row + 4 * (w - 2), 4);
    });
    std::memcpy(f.out.Row(0), f.out.Row(1), static_cast<size_t>(w) * 4);
    std::memcpy(f.out.Row(h - 1), f.out.Row(h - 2), static_cast<size_t>(w) * 4);
  }

  const int weight = static_cast<int>(blend * 255);
  if (weight != 255) {
    ImageBuffer mixed = Region(f.out, w, h);
    effectlib::MixWithWeights(mixed, weight, picture, 255 - weight);
  }
  return true;
}

}  // namespace effectlib::pictova
