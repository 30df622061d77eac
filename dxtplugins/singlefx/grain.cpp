#include "dxtplugins/singlefx/grain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dxtplugins/singlefx/interpolation.h"
#include "dxtplugins/singlefx/row_math.h"
#include "platform/imaging/ipp.h"
#include "platform/imaging/noise.h"
#include "platform/imaging/simd.h"

namespace singlefx {

//                                  amount size channel transfer
const tGRAINPROPS kGrainPresets[kGrainPresetCount] = {
    {10, 0, 0, 0, 0, 0},   // (Default)
    {10, 20, 0, 0, 0, 0},  // Chunky
    {15, 2, 4, 0, 0, 0},   // RGB Grain
    {0, 7, 3, 0, 0, 0},    // Spirit Transfer
    {18, 3, 0, 7, 0, 0},   // 8mm
    {7, 0, 0, 6, 0, 0},    // 16mm B/W
    {13, 4, 4, 4, 0, 0},   // 16mm Color
    {3, 0, 0, 7, 0, 0},    // 35mm B/W
    {6, 0, 4, 4, 0, 0},    // 35mm Color
    {20, 12, 4, 8, 0, 0},  // Home Movies
};

const char* const kGrainPresetNames[kGrainPresetCount] = {
    "(Default)", "Chunky", "RGB Grain", "Spirit Transfer", "8mm", "16mm B/W", "16mm Color", "35mm B/W",
    "35mm Color", "Home Movies",
};

void InterpolateGrain(tGRAINPROPS& out, const tGRAINPROPS& a, const tGRAINPROPS& b, double t) {
  out.amount = LerpDouble(a.amount, b.amount, t);
  out.size = LerpDouble(a.size, b.size, t);
  out.channel = a.channel;
  out.transfer = a.transfer;
  out.renderSettings = a.renderSettings;
}

tGRAINPROPS SanitizeGrain(const tGRAINPROPS& s) {
  tGRAINPROPS p = s;
  p.amount = ClampField(s.amount, 0, 100, kGrainPresets[0].amount);
  p.size = ClampField(s.size, 0, 100, kGrainPresets[0].size);
  return p;
}

namespace {

// Grey grain: each pixel's blue byte over its green and red ones, alpha kept.
[[gnu::always_inline]] inline void GreyRowPlain(uint32_t* p, int n) {
  for (int x = 0; x < n; ++x) p[x] = (p[x] & 0xff000000u) | (p[x] & 0xffu) * 0x010101u;
}
FXI_WIDE_LOOPS void GreyRowWide(uint32_t* p, int n) { GreyRowPlain(p, n); }

// The noise in A, scaled up into B; the layer is B's top-left width x
// height, or A itself when there is no noise region (black) or the noise
// covers the frame. No data when
// the buffers cannot be had. Only the bytes of `lanes` (bit i: byte i of
// each pixel) take their noise: the mixing reads only blue, green and red,
// and the grey layer only blue (the generator runs on as over every byte).
fx::ByteView MakeGrainLayer(CImageBuffer& buffer, int width, int height, int gw, int gh, int channel, uint32_t seed,
                            unsigned lanes) {
  if (!buffer.Load(width, height)) return {};
  if (gw <= 0 || gh <= 0) return buffer.A();
  gw = std::min(gw, width);
  gh = std::min(gh, height);
  fxi::Noise gen(seed);
  for (int y = 0; y < gh; ++y) fxi::AddGaussianToBytesOf(buffer.A().Row(y), gw, gen, 128, 100, lanes);
  if (channel == 0) {
    const bool wide = fxi::WideVectors();
    for (int y = 0; y < gh; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(buffer.A().Row(y));
      if (wide) GreyRowWide(row, gw);
      else GreyRowPlain(row, gw);
    }
  }
  // One noise sample a pixel: the cubic scale by 1 samples every pixel at
  // its own place, with the weights 0, 1, 0, 0, so A is the layer.
  if (gw == width && gh == height) return buffer.A();
  ippiResize_8u_C4R(buffer.a(), IppiSize{width, height}, buffer.a_step(), IppiRect{0, 0, gw, gh}, buffer.b(),
                    buffer.b_step(), IppiSize{width, height}, static_cast<double>(width) / gw,
                    static_cast<double>(height) / gh, IPPI_INTER_CUBIC);
  return {buffer.b(), buffer.b_step(), width, height};
}

}  // namespace

void SynthesizeGrain(CImageBuffer& buffer, int width, int height, int gw, int gh, int channel, uint32_t seed) {
  const fx::ByteView layer = MakeGrainLayer(buffer, width, height, gw, gh, channel, seed, 15);
  if (layer.data && layer.data != buffer.a())
    ippiCopy_8u_C4R(layer.data, static_cast<int>(layer.pitch), buffer.a(), buffer.a_step(), IppiSize{width, height});
}

namespace {

inline int Luma(int r, int g, int b) { return (587 * g + 299 * r + 114 * b) / 1000; }
inline uint8_t Byte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

namespace {

// One channel of a transfer mode other than dodge and burn: frame value
// fc, grain pc (clamped) and raw (unclamped), lumas lf and lg.
template <int Transfer>
[[gnu::always_inline]] inline int Mix(int fc, int pc, int raw, int lf, int lg, int b, int j) {
  if constexpr (Transfer == 1) return lg < lf ? (fc * j + pc * b) / 255 : fc;
  else if constexpr (Transfer == 2) return lf < lg ? (fc * j + pc * b) / 255 : fc;
  else if constexpr (Transfer == 3) return ((255 - (255 - pc) * (255 - fc) / 255) * b + fc * j) / 255;
  else if constexpr (Transfer == 4) return (fc * j + b * (pc * fc / 255)) / 255;
  else if constexpr (Transfer == 5) return (std::abs(pc - fc) * b + fc * j) / 255;
  else if constexpr (Transfer == 6) return (std::min(pc + fc, 255) * b + fc * j) / 255;
  else return (raw * b + fc * j) / 255;  // normal: the unclamped mix
}

// One row of BlendGrain for one transfer mode (the mode fixed, so the
// compiler can vectorise the loop).
template <int Transfer>
[[gnu::always_inline]] inline void BlendGrainRow(const uint8_t* __restrict fr, const uint8_t* __restrict lr,
                                                 uint8_t* __restrict out, int width, int b) {
  const int j = 255 - b;
  for (int x = 0; x < width; ++x) {
    const uint8_t* f = fr + x * 4;
    const uint8_t* g = lr + x * 4;
    uint8_t* o = out + x * 4;
    const int fb = f[0], fg = f[1], fred = f[2];
    const int lf = Luma(fred, fg, fb), lg = Luma(g[2], g[1], g[0]);
    const int w = 255 - std::abs(128 - lf);
    const int dr = w * (g[2] - 128) / 255, dg = w * (g[1] - 128) / 255, db = w * (g[0] - 128) / 255;
    const int rawB = fb + db - dr - dg, rawG = fg + dg - dr - db, rawR = fred + dr - dg - db;
    const int pb = std::clamp(rawB, 0, 255), pg = std::clamp(rawG, 0, 255), pr = std::clamp(rawR, 0, 255);
    if constexpr (Transfer == 7 || Transfer == 8) {
      Hls h = RgbToHls(fred, fg, fb);
      const int l2 = RgbToHls(pr, pg, pb).lightness;
      h.lightness = Transfer == 7 ? std::min(h.lightness + b * l2 / 255, 255) : std::max(h.lightness - b * l2 / 255, 0);
      int rgb[3];
      HlsToRgb(h, rgb[2], rgb[1], rgb[0]);
      for (int c = 0; c < 3; ++c) o[c] = Byte(rgb[c]);
    } else {
      o[0] = Byte(Mix<Transfer>(fb, pb, rawB, lf, lg, b, j));
      o[1] = Byte(Mix<Transfer>(fg, pg, rawG, lf, lg, b, j));
      o[2] = Byte(Mix<Transfer>(fred, pr, rawR, lf, lg, b, j));
    }
    o[3] = f[3];
  }
}

using GrainRow = void (*)(const uint8_t*, const uint8_t*, uint8_t*, int, int);

template <int Transfer>
FXI_WIDE_LOOPS void BlendGrainRowWide(const uint8_t* fr, const uint8_t* lr, uint8_t* out, int width, int b) {
  BlendGrainRow<Transfer>(fr, lr, out, width, b);
}

#if defined(__i386__) || defined(__x86_64__)
// w (g - 128) / 255 of one colour byte of eight layer pixels.
FXI_WIDE [[gnu::always_inline]] inline __m256i GrainShift(__m256i w, __m256i g, int shift) {
  return lanes::Quot(_mm256_mullo_epi32(w, _mm256_sub_epi32(lanes::Channel(g, shift), _mm256_set1_epi32(128))), 255.0f);
}

// x / d truncated toward zero, d per lane (1 .. 1000), as lanes::Quot.
FXI_WIDE [[gnu::always_inline]] inline __m256i QuotBy(__m256i x, __m256i d) {
  return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(x), _mm256_cvtepi32_ps(d)));
}

FXI_WIDE [[gnu::always_inline]] inline __m256i Pick(__m256i when, __m256i yes, __m256i no) {
  return _mm256_blendv_epi8(no, yes, when);
}

// RgbToHls's lightness of eight pixels.
FXI_WIDE [[gnu::always_inline]] inline __m256i LightnessOf(__m256i mx, __m256i mn) {
  return lanes::Quot(_mm256_mullo_epi32(_mm256_add_epi32(_mm256_add_epi32(mx, mn), _mm256_set1_epi32(1)),
                                        _mm256_set1_epi32(255)),
                     510.0f);
}

// HueToRgb of eight lanes.
FXI_WIDE [[gnu::always_inline]] inline __m256i HueToRgbLanes(__m256i m1, __m256i m2, __m256i hue) {
  const __m256i k255 = _mm256_set1_epi32(255), k21 = _mm256_set1_epi32(21);
  hue = _mm256_add_epi32(hue, _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), hue), k255));
  hue = _mm256_sub_epi32(hue, _mm256_and_si256(_mm256_cmpgt_epi32(hue, k255), k255));
  const __m256i span = _mm256_sub_epi32(m2, m1);
  const __m256i rising =
      _mm256_add_epi32(m1, lanes::Quot(_mm256_add_epi32(_mm256_mullo_epi32(span, hue), k21), 42.0f));
  const __m256i falling = _mm256_add_epi32(
      m1, lanes::Quot(_mm256_add_epi32(_mm256_mullo_epi32(span, _mm256_sub_epi32(_mm256_set1_epi32(170), hue)), k21),
                      42.0f));
  __m256i v = Pick(_mm256_cmpgt_epi32(_mm256_set1_epi32(170), hue), falling, m1);
  v = Pick(_mm256_cmpgt_epi32(_mm256_set1_epi32(127), hue), m2, v);
  return Pick(_mm256_cmpgt_epi32(_mm256_set1_epi32(42), hue), rising, v);
}

// (v * 255 + 127) / 255 of eight lanes.
FXI_WIDE [[gnu::always_inline]] inline __m256i Rescale(__m256i v) {
  return lanes::Quot(_mm256_add_epi32(_mm256_mullo_epi32(v, _mm256_set1_epi32(255)), _mm256_set1_epi32(127)), 255.0f);
}

// The dodge (7) and burn (8) rows eight pixels at a time: the frame's HLS
// colour with its lightness raised or lowered by the mixed grain's, back
// to RGB, each step the integer steps of RgbToHls and HlsToRgb.
template <int Transfer>
FXI_WIDE void LightnessRowLanes(const uint8_t* fr, const uint8_t* lr, uint8_t* out, int width, int b) {
  const __m256i vb = _mm256_set1_epi32(b), k128 = _mm256_set1_epi32(128), k255 = _mm256_set1_epi32(255);
  const __m256i one = _mm256_set1_epi32(1), zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fr + x * 4));
    const __m256i g = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lr + x * 4));
    // The mixed grain's lightness.
    const __m256i w = _mm256_sub_epi32(k255, _mm256_abs_epi32(_mm256_sub_epi32(k128, lanes::Luma(f))));
    const __m256i db = GrainShift(w, g, 0), dg = GrainShift(w, g, 8), dr = GrainShift(w, g, 16);
    const __m256i fb = lanes::Channel(f, 0), fg = lanes::Channel(f, 8), fred = lanes::Channel(f, 16);
    const __m256i pb = lanes::Byte(_mm256_sub_epi32(_mm256_sub_epi32(_mm256_add_epi32(fb, db), dr), dg));
    const __m256i pg = lanes::Byte(_mm256_sub_epi32(_mm256_sub_epi32(_mm256_add_epi32(fg, dg), dr), db));
    const __m256i pr = lanes::Byte(_mm256_sub_epi32(_mm256_sub_epi32(_mm256_add_epi32(fred, dr), dg), db));
    const __m256i l2 = LightnessOf(_mm256_max_epi32(_mm256_max_epi32(pr, pg), pb),
                                   _mm256_min_epi32(_mm256_min_epi32(pr, pg), pb));
    // The frame's HLS colour.
    const __m256i mx = _mm256_max_epi32(_mm256_max_epi32(fred, fg), fb);
    const __m256i mn = _mm256_min_epi32(_mm256_min_epi32(fred, fg), fb);
    const __m256i grey = _mm256_cmpeq_epi32(mx, mn);
    const __m256i l = LightnessOf(mx, mn);
    const __m256i d = _mm256_sub_epi32(mx, mn), dd = _mm256_max_epi32(d, one);
    const __m256i sum = Pick(_mm256_cmpgt_epi32(k128, l), _mm256_add_epi32(mx, mn),
                             _mm256_sub_epi32(_mm256_set1_epi32(510), _mm256_add_epi32(mx, mn)));
    const __m256i sat = QuotBy(_mm256_add_epi32(_mm256_mullo_epi32(d, k255), _mm256_srli_epi32(sum, 1)),
                               _mm256_max_epi32(sum, one));
    const __m256i halfD = _mm256_srli_epi32(d, 1), k42 = _mm256_set1_epi32(42);
    const __m256i rd = QuotBy(_mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(mx, fred), k42), halfD), dd);
    const __m256i gd = QuotBy(_mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(mx, fg), k42), halfD), dd);
    const __m256i bd = QuotBy(_mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(mx, fb), k42), halfD), dd);
    __m256i hue = Pick(_mm256_cmpeq_epi32(fg, mx), _mm256_add_epi32(_mm256_set1_epi32(85), _mm256_sub_epi32(rd, bd)),
                       _mm256_add_epi32(_mm256_set1_epi32(170), _mm256_sub_epi32(gd, rd)));
    hue = Pick(_mm256_cmpeq_epi32(fred, mx), _mm256_sub_epi32(bd, gd), hue);
    hue = _mm256_add_epi32(hue, _mm256_and_si256(_mm256_cmpgt_epi32(zero, hue), k255));
    hue = _mm256_sub_epi32(hue, _mm256_and_si256(_mm256_cmpgt_epi32(hue, k255), k255));
    const __m256i s = _mm256_andnot_si256(grey, sat);  // a grey's hue goes unused: it comes back grey
    // The new lightness.
    const __m256i shift = lanes::Quot(_mm256_mullo_epi32(vb, l2), 255.0f);
    const __m256i nl = Transfer == 7 ? _mm256_min_epi32(_mm256_add_epi32(l, shift), k255)
                                     : _mm256_max_epi32(_mm256_sub_epi32(l, shift), zero);
    // Back to RGB.
    const __m256i low =
        lanes::Quot(_mm256_add_epi32(_mm256_mullo_epi32(nl, _mm256_add_epi32(s, k255)), _mm256_set1_epi32(127)), 255.0f);
    const __m256i high = _mm256_sub_epi32(
        _mm256_add_epi32(nl, s),
        lanes::Quot(_mm256_add_epi32(_mm256_mullo_epi32(nl, s), _mm256_set1_epi32(127)), 255.0f));
    const __m256i m2 = Pick(_mm256_cmpgt_epi32(k128, nl), low, high);
    const __m256i m1 = _mm256_sub_epi32(_mm256_add_epi32(nl, nl), m2);
    const __m256i k85 = _mm256_set1_epi32(85);
    const __m256i unsat = _mm256_cmpeq_epi32(s, zero);
    const __m256i r = Pick(unsat, nl, Rescale(HueToRgbLanes(m1, m2, _mm256_add_epi32(hue, k85))));
    const __m256i gn = Pick(unsat, nl, Rescale(HueToRgbLanes(m1, m2, hue)));
    const __m256i bl = Pick(unsat, nl, Rescale(HueToRgbLanes(m1, m2, _mm256_sub_epi32(hue, k85))));
    __m256i o = _mm256_and_si256(f, alpha);
    o = _mm256_or_si256(o, lanes::Byte(bl));
    o = _mm256_or_si256(o, _mm256_slli_epi32(lanes::Byte(gn), 8));
    o = _mm256_or_si256(o, _mm256_slli_epi32(lanes::Byte(r), 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), o);
  }
  BlendGrainRow<Transfer>(fr + x * 4, lr + x * 4, out + x * 4, width - x, b);
}

// The normal mode's row eight pixels at a time in AVX2 lanes, the rest of
// the row by the plain loop.
FXI_WIDE void BlendGrainRowLanes(const uint8_t* fr, const uint8_t* lr, uint8_t* out, int width, int b) {
  const __m256i vb = _mm256_set1_epi32(b), vj = _mm256_set1_epi32(255 - b), k128 = _mm256_set1_epi32(128);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fr + x * 4));
    const __m256i g = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lr + x * 4));
    const __m256i w = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_abs_epi32(_mm256_sub_epi32(k128, lanes::Luma(f))));
    const __m256i db = GrainShift(w, g, 0), dg = GrainShift(w, g, 8), dr = GrainShift(w, g, 16);
    const __m256i fb = lanes::Channel(f, 0), fg = lanes::Channel(f, 8), fred = lanes::Channel(f, 16);
    const __m256i raw[3] = {
        _mm256_sub_epi32(_mm256_sub_epi32(_mm256_add_epi32(fb, db), dr), dg),
        _mm256_sub_epi32(_mm256_sub_epi32(_mm256_add_epi32(fg, dg), dr), db),
        _mm256_sub_epi32(_mm256_sub_epi32(_mm256_add_epi32(fred, dr), dg), db)};
    const __m256i fc[3] = {fb, fg, fred};
    __m256i o = _mm256_and_si256(f, alpha);
    for (int c = 0; c < 3; ++c) {
      const __m256i mixed = lanes::Quot(_mm256_add_epi32(_mm256_mullo_epi32(raw[c], vb), _mm256_mullo_epi32(fc[c], vj)), 255.0f);
      o = _mm256_or_si256(o, _mm256_slli_epi32(lanes::Byte(mixed), 8 * c));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), o);
  }
  BlendGrainRow<0>(fr + x * 4, lr + x * 4, out + x * 4, width - x, b);
}
#endif

// The mixing modes' rows vectorised where the processor allows.
template <int Transfer>
GrainRow GrainRowFor() {
#if defined(__i386__) || defined(__x86_64__)
  if constexpr (Transfer == 0)
    if (fxi::WideVectors()) return BlendGrainRowLanes;
  if constexpr (Transfer == 7 || Transfer == 8)
    if (fxi::WideVectors()) return LightnessRowLanes<Transfer>;
#endif
  if constexpr (Transfer == 7 || Transfer == 8) return BlendGrainRow<Transfer>;
  else return fxi::WideVectors() ? BlendGrainRowWide<Transfer> : BlendGrainRow<Transfer>;
}

}  // namespace

namespace {

// The mixing weight and row kernel of a record's amount and transfer mode.
GrainRow GrainRowOf(const tGRAINPROPS& p, int& b) {
  b = std::min(255, static_cast<int>(p.amount * 2.55));
  switch (p.transfer) {
    case 1: return GrainRowFor<1>();
    case 2: return GrainRowFor<2>();
    case 3: return GrainRowFor<3>();
    case 4: return GrainRowFor<4>();
    case 5: return GrainRowFor<5>();
    case 6: return GrainRowFor<6>();
    case 7: return GrainRowFor<7>();
    case 8: return GrainRowFor<8>();
    default: return GrainRowFor<0>();
  }
}

// One colour byte (0 blue, 1 green, 2 red in memory) of each pixel of a row.
void CopyByte(const uint8_t* src, uint8_t* dst, int width, int byte) {
  for (int x = 0; x < width; ++x) dst[x * 4 + byte] = src[x * 4 + byte];
}

}  // namespace

void BlendGrain(const fx::ConstByteView& frame, CImageBuffer& layer, const tGRAINPROPS& p) {
  int b = 0;
  const GrainRow row = GrainRowOf(p, b);
  std::vector<uint8_t> mixed(static_cast<size_t>(layer.width()) * 4);
  for (int y = 0; y < layer.height(); ++y) {
    row(frame.Row(y), layer.A().Row(y), mixed.data(), layer.width(), b);
    std::memcpy(layer.A().Row(y), mixed.data(), mixed.size());
  }
}

void CopyChannel(const CImageBuffer& layer, const fx::ByteView& frame, int which) {
  const int w = std::min(frame.width, layer.width()), h = std::min(frame.height, layer.height());
  for (int y = 0; y < h; ++y) CopyByte(layer.A().Row(y), frame.Row(y), w, 2 - which);  // B, G, R in memory
}

bool RenderGrain(CImageBuffer& buffer, const tGRAINPROPS& p, const fx::ByteView& frame, int64_t time_100ns) {
  const int width = frame.width, height = frame.height;
  const double s = p.size > 0 ? 1 + 0.05 * p.size : 1;
  const int gw = static_cast<int>(width / s), gh = static_cast<int>(height / s);
  const fx::ByteView layer =
      MakeGrainLayer(buffer, width, height, gw, gh, p.channel, static_cast<uint32_t>(time_100ns), p.channel == 0 ? 1 : 7);
  if (!layer.data) return false;
  if (!frame.data) return true;
  // Each row mixed into a scratch row, then into the frame: all of it, or one colour byte.
  int b = 0;
  const GrainRow row = GrainRowOf(p, b);
  std::vector<uint8_t> mixed(static_cast<size_t>(width) * 4);
  const bool one = p.channel >= 1 && p.channel <= 3;
  for (int y = 0; y < height; ++y) {
    row(frame.Row(y), layer.Row(y), mixed.data(), width, b);
    if (one) CopyByte(mixed.data(), frame.Row(y), width, 3 - p.channel);
    else std::memcpy(frame.Row(y), mixed.data(), mixed.size());
  }
  return true;
}

std::string GrainSettingsText(const tGRAINPROPS& p, float progress) {
  static const char* const kChannels[] = {"\nChannel:  Monochromatic", "\nChannel:  Red Channel",
                                          "\nChannel:  Green Channel", "\nChannel:  Blue Channel",
                                          "\nChannel:  RGB Grain"};
  static const char* const kTransfers[] = {nullptr,
                                           "\nTransfer:  Darken",
                                           "\nTransfer:  Lighten",
                                           "\nTransfer:  Screen",
                                           "\nTransfer:  Multiply",
                                           "\nTransfer:  Difference",
                                           "\nTransfer:  Additive",
                                           "\nTransfer:  Dodge",
                                           "\nTransfer:  Burn"};
  char text[200];
  std::snprintf(text, sizeof text, "Calvora Grain\n\nAmount: %.2f\nSize: %.2f", p.amount, p.size);
  std::string s = text;
  if (p.channel >= 0 && p.channel < 5) s += kChannels[p.channel];
  if (p.transfer == 0) {
    std::snprintf(text, sizeof text, "\nTransfer:  Normal  %.4f", progress);
    s += text;
  } else if (p.transfer > 0 && p.transfer < 9) {
    s += kTransfers[p.transfer];
  } else {
    s += "\nTransfer:  None";
  }
  return s;
}

}  // namespace singlefx
