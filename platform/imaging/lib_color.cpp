// YUV, 4:2:2 YCbCr and HSV conversions of the library primitives (formulas in lib.h).
#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/imaging/lib.h"
#include "platform/imaging/lib_view.h"
#include "platform/imaging/simd.h"

namespace fxi {
namespace {

inline uint8_t Clamp8(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
// Rounded value of a 16.16 fixed-point number (arithmetic shift: floor).
inline int Fix(int v) { return (v + 32768) >> 16; }

template <class F>
bool PerPixel(const uint8_t* src, int srcStep, int srcBpp, uint8_t* dst, int dstStep, int dstBpp, Size roi, F f) {
  if (!ViewOk(src, srcStep, roi, srcBpp) || !ViewOk(dst, dstStep, roi, dstBpp)) return false;
  for (int y = 0; y < roi.height; ++y) {
    const uint8_t* in = RowOf(src, srcStep, y);
    uint8_t* out = RowOf(dst, dstStep, y);
    for (int x = 0; x < roi.width; ++x) f(in + x * srcBpp, out + x * dstBpp);
  }
  return true;
}

inline void Yuv(const uint8_t* p, uint8_t* q) {
  const int r = p[0], g = p[1], b = p[2];
  const int y = Fix(19595 * r + 38470 * g + 7471 * b);
  const int u = Fix(-9641 * r - 18927 * g + 28568 * b) + 128;
  const int v = Fix(40290 * r - 33738 * g - 6552 * b) + 128;
  q[0] = Clamp8(y), q[1] = Clamp8(u), q[2] = Clamp8(v);
}

}  // namespace

namespace reference {
bool RGBToHSV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  return PerPixel(src, srcStep, 4, dst, dstStep, 4, roi, [](const uint8_t* p, uint8_t* q) {
    const int r = p[0], g = p[1], b = p[2];
    const int v = std::max({r, g, b}), d = v - std::min({r, g, b});
    double h = 0, s = 0;
    if (v > 0 && d > 0) {
      s = double(d) / v * 255.0;
      if (b == v) h = 4.0 + double(r - g) / d;
      else if (g == v) h = 2.0 + double(b - r) / d;
      else h = double(g - b) / d;
      h *= 255.0 / 6.0;
      if (h < 0) h += 255.0;
    }
    q[0] = static_cast<uint8_t>(h + 0.499999);
    q[1] = static_cast<uint8_t>(s + 0.499999);
    q[2] = static_cast<uint8_t>(v);
  });
}

bool RGBToYUV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  return PerPixel(src, srcStep, 4, dst, dstStep, 4, roi, Yuv);
}
}  // namespace reference

// A row in 16.16 fixed point, four pixels per step with SSE2 (16-bit
// multiply-adds; coefficients above 2^15 split as c − 65536 plus a shift).
[[gnu::noinline]] void YuvRow(const uint8_t* __restrict in, uint8_t* __restrict out, int width) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi32(32768), mid = _mm_set1_epi32(128);
  const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  // Pixel lanes R, G, B, A as 16-bit pairs (R, G) (B, A) per pixel.
  const __m128i cy = _mm_setr_epi16(19595, 38470 - 65536, 7471, 0, 19595, 38470 - 65536, 7471, 0);
  const __m128i cu = _mm_setr_epi16(-9641, -18927, 28568, 0, -9641, -18927, 28568, 0);
  const __m128i cv = _mm_setr_epi16(40290 - 65536, -33738 + 65536, -6552, 0, 40290 - 65536, -33738 + 65536, -6552, 0);
  auto dot = [&](__m128i lo, __m128i hi, __m128i c) {
    const __m128 a = _mm_castsi128_ps(_mm_madd_epi16(lo, c)), b = _mm_castsi128_ps(_mm_madd_epi16(hi, c));
    // Lanes (p0 RG, p0 BA, p1 RG, p1 BA): add the pairs.
    const __m128i e = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i o = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    return _mm_add_epi32(e, o);
  };
  for (; x + 4 <= width; x += 4) {
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
    const __m128i lo = _mm_unpacklo_epi8(px, zero), hi = _mm_unpackhi_epi8(px, zero);
    const __m128i r = _mm_and_si128(px, _mm_set1_epi32(0xFF)), g = _mm_and_si128(_mm_srli_epi32(px, 8), _mm_set1_epi32(0xFF));
    __m128i y = _mm_add_epi32(dot(lo, hi, cy), _mm_slli_epi32(g, 16));
    __m128i u = dot(lo, hi, cu);
    __m128i v = _mm_sub_epi32(_mm_add_epi32(dot(lo, hi, cv), _mm_slli_epi32(r, 16)), _mm_slli_epi32(g, 16));
    y = _mm_srai_epi32(_mm_add_epi32(y, round), 16);
    u = _mm_add_epi32(_mm_srai_epi32(_mm_add_epi32(u, round), 16), mid);
    v = _mm_add_epi32(_mm_srai_epi32(_mm_add_epi32(v, round), 16), mid);
    // Clamp to 0..255 through the saturating packs, then interleave Y U V A.
    const __m128i yu = _mm_packus_epi16(_mm_packs_epi32(y, u), zero);  // Y0..3 U0..3
    const __m128i va = _mm_packus_epi16(_mm_packs_epi32(v, zero), zero);  // V0..3
    const __m128i ylane = _mm_unpacklo_epi16(_mm_unpacklo_epi8(yu, zero), zero);               // Y as 32-bit
    const __m128i ulane = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_srli_si128(yu, 4), zero), zero);
    const __m128i vlane = _mm_unpacklo_epi16(_mm_unpacklo_epi8(va, zero), zero);
    const __m128i packed = _mm_or_si128(_mm_or_si128(ylane, _mm_slli_epi32(ulane, 8)), _mm_slli_epi32(vlane, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x),
                     _mm_or_si128(packed, _mm_and_si128(alpha, _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 4 * x)))));
  }
#endif
  for (; x < width; ++x) Yuv(in + 4 * x, out + 4 * x);
}

// The same sums eight pixels at a time (AVX2): 16-bit multiply-adds on the
// pairs (R, G) and (B, G) of each 32-bit lane, a weight above 2^15 split
// between the two pairs or halved and the sum doubled; clamped by the
// saturating packs. Each step reads its pixels before it writes them.
FXI_WIDE [[gnu::noinline]] void YuvRowWide(const uint8_t* in, uint8_t* out, int width) {
  // Weights (low, high) of the 16-bit halves as one 32-bit lane.
  constexpr auto pair = [](int lo, int hi) { return static_cast<int32_t>(static_cast<uint32_t>(hi) << 16 | (lo & 0xFFFF)); };
  const __m256i yRG = _mm256_set1_epi32(pair(19595, 19235)), yBG = _mm256_set1_epi32(pair(7471, 19235));
  const __m256i uRG = _mm256_set1_epi32(pair(-9641, -18927)), uBG = _mm256_set1_epi32(pair(28568, 0));
  const __m256i vRG = _mm256_set1_epi32(pair(20145, -16869)), vBG = _mm256_set1_epi32(pair(-6552, 0));
  const __m256i round = _mm256_set1_epi32(32768), mid = _mm256_set1_epi32(32768 + (128 << 16));
  const __m256i low = _mm256_set1_epi32(0xFF), alpha = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * x));
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + 4 * x));
    const __m256i g16 = _mm256_slli_epi32(_mm256_and_si256(px, _mm256_set1_epi32(0xFF00)), 8);
    const __m256i rg = _mm256_or_si256(_mm256_and_si256(px, low), g16);
    const __m256i bg = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(px, 16), low), g16);
    const __m256i ySum = _mm256_add_epi32(_mm256_madd_epi16(rg, yRG), _mm256_madd_epi16(bg, yBG));
    const __m256i uSum = _mm256_add_epi32(_mm256_madd_epi16(rg, uRG), _mm256_madd_epi16(bg, uBG));
    const __m256i vSum = _mm256_add_epi32(_mm256_slli_epi32(_mm256_madd_epi16(rg, vRG), 1), _mm256_madd_epi16(bg, vBG));
    const __m256i y = _mm256_srai_epi32(_mm256_add_epi32(ySum, round), 16);
    const __m256i u = _mm256_srai_epi32(_mm256_add_epi32(uSum, mid), 16), v = _mm256_srai_epi32(_mm256_add_epi32(vSum, mid), 16);
    // Per 128 bits: Y0..3 U0..3 V0..3, then interleaved Y U V 0.
    const __m256i all = _mm256_packus_epi16(_mm256_packs_epi32(y, u), _mm256_packs_epi32(v, v));
    const __m256i yuv = _mm256_unpacklo_epi16(_mm256_unpacklo_epi8(all, _mm256_srli_si256(all, 4)),
                                              _mm256_unpacklo_epi8(_mm256_srli_si256(all, 8), _mm256_setzero_si256()));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), _mm256_or_si256(yuv, _mm256_and_si256(old, alpha)));
  }
  for (; x < width; ++x) Yuv(in + 4 * x, out + 4 * x);
}

bool RGBToYUV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  if (!ViewOk(src, srcStep, roi, 4) || !ViewOk(dst, dstStep, roi, 4)) return false;
  const bool wide = WideVectors();
  for (int y = 0; y < roi.height; ++y) {
    const uint8_t* in = RowOf(src, srcStep, y);
    uint8_t* out = RowOf(dst, dstStep, y);
    if (wide) YuvRowWide(in, out, roi.width);
    else if (in == out) reference::RGBToYUV_8u_AC4R(in, roi.width * 4, out, roi.width * 4, Size{roi.width, 1});
    else YuvRow(in, out, roi.width);
  }
  return true;
}

bool YUVToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  return PerPixel(src, srcStep, 4, dst, dstStep, 4, roi, [](const uint8_t* p, uint8_t* q) {
    const int y = p[0], u = p[1] - 128, v = p[2] - 128;
    const int r = y + Fix(74711 * v), g = y - Fix(25822 * u + 38076 * v), b = y + Fix(133169 * u);
    q[0] = Clamp8(r), q[1] = Clamp8(g), q[2] = Clamp8(b);
  });
}

bool YCbCr422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  const Size pairs{(roi.width + 1) / 2, roi.height};
  if (roi.width < 1 || !ViewOk(src, srcStep, pairs, 4) || !ViewOk(dst, dstStep, roi, 3)) return false;
  for (int y = 0; y < roi.height; ++y) {
    const uint8_t* in = RowOf(src, srcStep, y);
    uint8_t* out = RowOf(dst, dstStep, y);
    for (int x = 0; x < roi.width; ++x) {
      const uint8_t* pair = in + (x / 2) * 4;
      const int l = 76284 * (pair[x & 1 ? 2 : 0] - 16), cb = pair[1] - 128, cr = pair[3] - 128;
      out[3 * x] = Clamp8(Fix(l + 104595 * cr));
      out[3 * x + 1] = Clamp8(Fix(l - 25690 * cb - 53281 * cr));
      out[3 * x + 2] = Clamp8(Fix(l + 132186 * cb));
    }
  }
  return true;
}

bool RGBToYCbCr422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  const Size pairs{(roi.width + 1) / 2, roi.height};
  if (roi.width < 1 || !ViewOk(src, srcStep, roi, 3) || !ViewOk(dst, dstStep, pairs, 4)) return false;
  for (int y = 0; y < roi.height; ++y) {
    const uint8_t* in = RowOf(src, srcStep, y);
    uint8_t* out = RowOf(dst, dstStep, y);
    for (int k = 0; k < pairs.width; ++k) {
      const uint8_t* a = in + 6 * k;
      const uint8_t* b = 2 * k + 1 < roi.width ? a + 3 : a;
      auto luma = [](const uint8_t* p) { return Clamp8(16 + Fix(16829 * p[0] + 33039 * p[1] + 6416 * p[2])); };
      auto cb = [](const uint8_t* p) { return -9714 * p[0] - 19071 * p[1] + 28785 * p[2]; };
      auto cr = [](const uint8_t* p) { return 28785 * p[0] - 24104 * p[1] - 4681 * p[2]; };
      out[4 * k] = luma(a);
      out[4 * k + 1] = Clamp8(128 + ((cb(a) + cb(b) + 65536) >> 17));
      out[4 * k + 2] = luma(b);
      out[4 * k + 3] = Clamp8(128 + ((cr(a) + cr(b) + 65536) >> 17));
    }
  }
  return true;
}

namespace {

// Hue and saturation are exact fractions 255 n / (6 Δ) and 255 Δ / V whose
// fractional parts are multiples of 1/1530, so the rounding of the plain
// formula (+ 0.499999, truncated) is round half down: ⌊(2 n' + m − 1) / 2m⌋
// with n' the numerator and m the denominator, in integers.
struct HsvTerms {
  int hNum, hDen, sNum, sDen;  // dens 0 where the result is 0
};

inline HsvTerms HsvOf(int r, int g, int b) {
  const int v = std::max({r, g, b}), d = v - std::min({r, g, b});
  // Sixths of the circle: 4 + (r − g) / Δ, 2 + (b − r) / Δ, (g − b) / Δ, the last one up by 6 when negative.
  const int n = b == v ? 4 * d + r - g : g == v ? 2 * d + b - r : g - b < 0 ? 6 * d + g - b : g - b;
  return {510 * n + 6 * d - 1, 12 * d, 510 * d + v - 1, 2 * v};
}

// p may be q.
inline void Hsv(const uint8_t* p, uint8_t* q) {
  const HsvTerms t = HsvOf(p[0], p[1], p[2]);
  const uint8_t v = std::max({p[0], p[1], p[2]});
  q[0] = static_cast<uint8_t>(t.hDen ? t.hNum / t.hDen : 0);
  q[1] = static_cast<uint8_t>(t.sDen ? t.sNum / t.sDen : 0);
  q[2] = v;
}

// Hsv on N pixels at once, in 32-bit lanes; the alpha bytes of out kept.
// The single-precision quotients of the lanes (numerators below 2^20,
// denominators up to 3060) are correctly rounded and lie farther than half a
// unit from the next integer whenever they are below it: truncated, they
// are the integer quotients.
template <int N>
[[gnu::always_inline]] inline void HsvLanes(const uint8_t* in, uint8_t* out) {
  using I = typename Lanes<N>::I;
  using F = typename Lanes<N>::F;
  I px, old;
  std::memcpy(&px, in, sizeof px), std::memcpy(&old, out, sizeof old);
  const I r = px & 255, g = (px >> 8) & 255, b = (px >> 16) & 255;
  // Byte values: the 16-bit maximum and minimum (SSE2 has them) serve the 32-bit lanes.
  using H = typename Lanes<N>::H;
  const H r16 = H(r), g16 = H(g), b16 = H(b);
  H v16 = r16 > g16 ? r16 : g16, m16 = r16 < g16 ? r16 : g16;
  v16 = v16 > b16 ? v16 : b16, m16 = m16 < b16 ? m16 : b16;
  const I v = I(v16), m = I(m16);
  // Products by shifts: SSE2 has no 32-bit lane multiply.
  const I d = v - m, gb = g - b, d2 = d + d, d6 = d2 + d2 + d2;
  const I n = b == v ? d2 + d2 + r - g : g == v ? d2 + b - r : gb < 0 ? d6 + gb : gb;
  const I hNum = (n << 9) - (n + n) + d6 - 1, hDen = d6 + d6, sNum = (d << 9) - d2 + v - 1, sDen = v + v;
  const I h = __builtin_convertvector(__builtin_convertvector(hNum, F) / __builtin_convertvector(d == 0 ? 1 : hDen, F), I);
  const I s = __builtin_convertvector(__builtin_convertvector(sNum, F) / __builtin_convertvector(v == 0 ? 1 : sDen, F), I);
  const I q = (d == 0 ? 0 : h) | (v == 0 ? 0 : s) << 8 | v << 16 | (old & static_cast<int32_t>(0xFF000000u));
  std::memcpy(out, &q, sizeof q);
}

template <int N>
[[gnu::always_inline]] inline void HsvRowOf(const uint8_t* in, uint8_t* out, int width) {
  int x = 0;
  for (; x + N <= width; x += N) HsvLanes<N>(in + 4 * x, out + 4 * x);
  for (; x < width; ++x) Hsv(in + 4 * x, out + 4 * x);
}

[[gnu::noinline]] void HsvRow(const uint8_t* in, uint8_t* out, int width) { HsvRowOf<4>(in, out, width); }
FXI_WIDE [[gnu::noinline]] void HsvRowWide(const uint8_t* in, uint8_t* out, int width) { HsvRowOf<8>(in, out, width); }

}  // namespace

// The plain formula in integers (see HsvOf), four or eight pixels at a
// time; equal bytes on every colour (tested).
bool RGBToHSV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  if (!ViewOk(src, srcStep, roi, 4) || !ViewOk(dst, dstStep, roi, 4)) return false;
  const auto row = WideVectors() ? HsvRowWide : HsvRow;
  for (int y = 0; y < roi.height; ++y) row(RowOf(src, srcStep, y), RowOf(dst, dstStep, y), roi.width);
  return true;
}

namespace reference {
bool HSVToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  return PerPixel(src, srcStep, 4, dst, dstStep, 4, roi, [](const uint8_t* p, uint8_t* q) {
    const int H = p[0], S = p[1], V = p[2];
    if (S == 0) {
      q[0] = q[1] = q[2] = static_cast<uint8_t>(V);
      return;
    }
    const double hp = H * 6.0 / 255.0, s = S / 255.0;
    int i = static_cast<int>(std::floor(hp));
    const double f = hp - i;
    if (i >= 6) i = 0;
    auto rnd = [](double x) { return Clamp8(static_cast<int>(std::floor(x + 0.5))); };
    const uint8_t v = static_cast<uint8_t>(V), pp = rnd(V * (1 - s)), qq = rnd(V * (1 - s * f)),
                  t = rnd(V * (1 - s * (1 - f)));
    const uint8_t table[6][3] = {{v, t, pp}, {qq, v, pp}, {pp, v, t}, {pp, qq, v}, {t, pp, v}, {v, pp, qq}};
    q[0] = table[i][0], q[1] = table[i][1], q[2] = table[i][2];
  });
}

}  // namespace reference

namespace {

// What the plain loop derives from H and S alone, by the same operations:
// s = S / 255, and of hp = H 6 / 255 its whole sixths (6 as 0) and the rest f.
struct HsvBackTables {
  double s[256], f[256];
  uint8_t sector[256];
  HsvBackTables() {
    for (int i = 0; i < 256; ++i) {
      s[i] = i / 255.0;
      const double hp = i * 6.0 / 255.0;
      const int whole = static_cast<int>(std::floor(hp));
      f[i] = hp - whole;
      sector[i] = static_cast<uint8_t>(whole >= 6 ? 0 : whole);
    }
  }
};

const HsvBackTables& BackTables() {
  static const HsvBackTables tables;
  return tables;
}

// Per sector, the channels' picks of {V, V (1 - s), V (1 - s f), V (1 - s (1 - f))}.
constexpr uint8_t kSectorPicks[6][3] = {{0, 3, 1}, {2, 0, 1}, {1, 0, 3}, {1, 2, 0}, {3, 1, 0}, {0, 1, 2}};

// One pixel as the plain loop computes it: its three products are at least
// 0, so floor(x + 0.5) is the cut, and at most 255.5 (no clamp); with S = 0
// all three are V, the plain loop's grey.
inline void RgbOfHsv(const HsvBackTables& t, const uint8_t* p, uint8_t* q) {
  const int H = p[0], V = p[2];
  const double s = t.s[p[1]], f = t.f[H];
  uint8_t terms[4];
  terms[0] = static_cast<uint8_t>(V);
  terms[1] = static_cast<uint8_t>(static_cast<int>(V * (1 - s) + 0.5));
  terms[2] = static_cast<uint8_t>(static_cast<int>(V * (1 - s * f) + 0.5));
  terms[3] = static_cast<uint8_t>(static_cast<int>(V * (1 - s * (1 - f)) + 0.5));
  const uint8_t* pick = kSectorPicks[t.sector[H]];
  q[0] = terms[pick[0]], q[1] = terms[pick[1]], q[2] = terms[pick[2]];
}

// RgbOfHsv on N pixels at once: the same double operations lane by lane
// (s and f from the tables), the cuts of the lanes, and the picks by sector
// as selects; the sector is the count of the hues 43, 85, 128, 170, 213 it
// reaches (H 6 / 255 is a whole number or at least 1/255 from one), 255
// wrapping to 0. The alpha bytes of out kept.
template <int N>
struct DoubleLanes {
  typedef double D __attribute__((vector_size(8 * N)));
};

template <int N>
[[gnu::always_inline]] inline void RgbLanes(const HsvBackTables& t, const uint8_t* in, uint8_t* out) {
  using I = typename Lanes<N>::I;
  using D = typename DoubleLanes<N>::D;
  I px, old;
  std::memcpy(&px, in, sizeof px), std::memcpy(&old, out, sizeof old);
  const I h = px & 255, v = (px >> 16) & 255;
  D s, f;
  for (int k = 0; k < N; ++k) s[k] = t.s[(px[k] >> 8) & 255], f[k] = t.f[h[k]];
  const D vd = __builtin_convertvector(v, D), one = D{} + 1.0, half = D{} + 0.5;
  const I a = __builtin_convertvector(vd * (one - s) + half, I);
  const I b = __builtin_convertvector(vd * (one - s * f) + half, I);
  const I c = __builtin_convertvector(vd * (one - s * (one - f)) + half, I);
  const I sector = (h >= 255) ? I{} : -((h >= 43) + (h >= 85) + (h >= 128) + (h >= 170) + (h >= 213));
  const I red = sector == 0 || sector == 5 ? v : sector == 1 ? b : sector == 4 ? c : a;
  const I green = sector == 0 ? c : sector == 1 || sector == 2 ? v : sector == 3 ? b : a;
  const I blue = sector <= 1 ? a : sector == 2 ? c : sector == 5 ? b : v;
  const I q = red | green << 8 | blue << 16 | (old & static_cast<int32_t>(0xFF000000u));
  std::memcpy(out, &q, sizeof q);
}

template <int N>
[[gnu::always_inline]] inline void RgbRowOf(const HsvBackTables& t, const uint8_t* in, uint8_t* out, int width) {
  int x = 0;
  for (; x + N <= width; x += N) RgbLanes<N>(t, in + 4 * x, out + 4 * x);
  for (; x < width; ++x) RgbOfHsv(t, in + 4 * x, out + 4 * x);
}

[[gnu::noinline]] void RgbRow(const HsvBackTables& t, const uint8_t* in, uint8_t* out, int width) {
  RgbRowOf<4>(t, in, out, width);
}
FXI_WIDE [[gnu::noinline]] void RgbRowWide(const HsvBackTables& t, const uint8_t* in, uint8_t* out, int width) {
  RgbRowOf<8>(t, in, out, width);
}

}  // namespace

// The plain loop's operations with its divisions and floors taken from
// tables, four or eight pixels at a time; equal bytes on every colour (tested).
bool HSVToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  if (!ViewOk(src, srcStep, roi, 4) || !ViewOk(dst, dstStep, roi, 4)) return false;
  const HsvBackTables& t = BackTables();
  const auto row = WideVectors() ? RgbRowWide : RgbRow;
  for (int y = 0; y < roi.height; ++y) row(t, RowOf(src, srcStep, y), RowOf(dst, dstStep, y), roi.width);
  return true;
}

}  // namespace fxi
