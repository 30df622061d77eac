// Hand drawn: saturation and value pulled towards "Color" and "Light" by a
// steep curve (areas of even colour), a pencil-sketch layer (the grey picture
// dodged by its blurred negative, then sharpened) where the untouched picture
// shows through the lines, and a mix with the picture by "Blend".
#include "effectlib/artistic/hand_drawn.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"
#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/image_filters.h"
#include "platform/bands/bands.h"
#include "platform/imaging/lib.h"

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

// Four lanes of floats or 32-bit integers (one SSE2 register).
typedef float Floats __attribute__((vector_size(16)));
typedef int32_t Ints __attribute__((vector_size(16)));

// Posterise on four pixels: every branch computed, the lanes' own picked.
void PosteriseLanes(const uint8_t* s, uint8_t* d, float colour, const float* values) {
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
  Floats hue = r == v ? (g - b) / across : g == v ? 2.0f + (b - r) / across : 4.0f + (r - g) / across;
  hue *= 60.0f;
  hue = hue < zero ? hue + 360.0f : hue;
  hue = (lit & varied) ? hue : zero;
  Floats sat = lit ? delta / (lit ? v : one) : zero;
  const Floats level = zero + colour;
  // Below 2^-4 a tenth power (under 2^-40) moves neither level (at least
  // 0.001) nor 1 by half a unit, so it may be 0: no lane then works through
  // subnormal numbers, which cost the processor dearly.
  auto TenthPowers = [zero](Floats t) {
    t = (t < 0.0625f && t > -0.0625f) ? zero : t;
    const Floats t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
    return t8 * t2;
  };
  const Floats raised = level + (1.0f - level) * TenthPowers((sat - level) / (1.0f - level));
  const Floats lowered = level * (1.0f - TenthPowers(1.0f - sat / level));
  sat = sat > level ? raised : lowered;
  Ints top = rb > gb ? rb : gb;
  top = top > bb ? top : bb;
  Floats value;
  for (int k = 0; k < 4; ++k) value[k] = values[top[k]];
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
  // CutTo(x 255, 0, 255) lane by lane.
  auto byte = [&](Floats x) {
    x *= 255.0f;
    const Ints cut = __builtin_convertvector(x, Ints);
    return !(x > zero) ? Ints{} : x >= 255.0f ? Ints{} + 255 : cut;
  };
  const Ints out = byte(blue) | byte(green) << 8 | byte(red) << 16 | (old & static_cast<int32_t>(0xFF000000u));
  std::memcpy(d, &out, sizeof out);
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

// Radius 0 copies; otherwise the filter leaves the destination's margins alone.
void SoftBlur(ImageBuffer& destination, const ImageBuffer& source, int r, float x) {
  if (r == 0) {
    effectlib::CopyImage(source, destination);
    return;
  }
  float k[kMaxTaps];
  const int n = SoftKernel(k, r, x);
  effectlib::FilterImage(source, destination, k, n);
}

void Sharpen(const ImageBuffer& source, ImageBuffer& destination, int n, float x) {
  float k[kMaxTaps];
  n = SharpenKernel(k, n, x);
  effectlib::FilterImage(source, destination, k, n);
}

// row(y) for y = 0..h-1, in bands: each row reads and writes only itself.
template <class Row>
void EachRow(int h, const Row& row) {
  fxbands::RunRowBands(h, [&](int first, int end) {
    for (int y = first; y < end; ++y) row(y);
  });
}

template <class Op>
void EachPixel(ImageBuffer& image, Op op) {
  EachRow(image.height, [&](int y) {
    uint8_t* p = image.Row(y);
    for (int x = 0; x < image.width; ++x, p += 4) op(p);
  });
}

void Invert(ImageBuffer& image) {
  EachPixel(image, [](uint8_t* p) {
    for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(255 - p[c]);
  });
}

// The pencil sketch of the picture `c` (W x H): its grey, inverted so that the
// lines are bright and the paper dark, in `e`.
void PencilLines(const ImageBuffer& c, ImageBuffer& e, ImageBuffer& k1, ImageBuffer& k2, ImageBuffer& k3, int margin,
                 float amount) {
  effectlib::CopyImageRect(c, 0, 0, c.width, c.height, k2, margin, margin);
  if (!effectlib::CopyReplicateBorder(k2, k2, margin + 2, margin + 2)) {
    effectlib::CopyReplicateBorder(k2, k2, margin, margin);  // too small: the picture's own edge
  }
  EachRow(k2.height, [&](int y) {
    const uint8_t* s = k2.Row(y);
    uint8_t* g = k1.Row(y);
    for (int x = 0; x < k2.width; ++x, s += 4, g += 4) {
      g[0] = g[1] = g[2] = PencilGrey(s);
      g[3] = 0;
    }
  });
  effectlib::CopyImage(k1, k2);
  Invert(k2);
  // The blurred negative in a copy of the negative (its margins stay the negative's).
  effectlib::CopyImage(k2, k3);
  SoftBlur(k3, k2, margin, 0.48f);
  // Colour dodge of the grey by its blurred negative: white paper, dark lines.
  EachRow(k3.height, [&](int y) {
    const uint8_t* g = k1.Row(y);
    uint8_t* n = k3.Row(y);
    for (int x = 0; x < k3.width; ++x, g += 4, n += 4) {
      const int f = n[2] == 255 ? 255 : std::min(255, g[2] * 256 / (255 - n[2]));
      n[0] = n[1] = n[2] = static_cast<uint8_t>(f);
    }
  });
  Sharpen(k3, k1, 5, 6 * amount);
  if (amount > 0.7f) {
    SoftBlur(k3, k1, 1, 0.2f);
    Sharpen(k3, k1, 3, (amount - 0.6f) * 12);
  }
  effectlib::CopyImageRect(k1, margin, margin, e.width, e.height, e, 0, 0);
  Invert(e);
}

}  // namespace

void PosteriseRowPlain(const uint8_t* s, uint8_t* d, int w, float colour, const float* values) {
  for (int x = 0; x < w; ++x) Posterise(s + 4 * x, d + 4 * x, colour, values);
}

void PosteriseRow(const uint8_t* s, uint8_t* d, int w, float colour, const float* values) {
  int x = 0;
  for (; x + 4 <= w; x += 4) PosteriseLanes(s + 4 * x, d + 4 * x, colour, values);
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
// back as a number that rounds to the double k.
uint8_t PencilGrey(const uint8_t* s) {
  const double grey = static_cast<double>(0.113f) * s[0] + static_cast<double>(0.586f) * s[1] +
                      static_cast<double>(0.298f) * s[2];
  return static_cast<uint8_t>(static_cast<int>(grey));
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
    ImageBuffer lines, k1, k2, k3;
    if (lines.Allocate(w, h, 4, &allocator, 0) && k1.Allocate(w + 2 * margin, h + 2 * margin, 4, &allocator, 0) &&
        k2.Allocate(w + 2 * margin, h + 2 * margin, 4, &allocator, 0) &&
        k3.Allocate(w + 2 * margin, h + 2 * margin, 4, &allocator, 0)) {
      PencilLines(picture, lines, k1, k2, k3, margin, amount);
      EachRow(h, [&](int y) {
        const uint8_t* e = lines.Row(y);
        const uint8_t* c = picture.Row(y);
        uint8_t* d = f.out.Row(y);
        for (int x = 0; x < w; ++x, e += 4, c += 4, d += 4) {
          if (e[0] + e[1] + e[2] < 400) continue;
          for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(CutTo(blend * c[i] + (1 - blend) * d[i], 0, 255));
          d[3] = 255;
        }
      });
    }
  }
  ImageBuffer area = Region(f.out, w, h);
  effectlib::CopyReplicateBorder(area, area, 1, 1);

  const int weight = static_cast<int>(blend * 255);
  if (weight != 255) {
    ImageBuffer mixed = Region(f.out, w, h);
    effectlib::MixWithWeights(mixed, weight, picture, 255 - weight);
  }
  return true;
}

}  // namespace effectlib::pictova
