// Resize and the affine warp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/bands/bands.h"
#include "platform/imaging/geometry.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/lib_view.h"
#include "platform/imaging/simd.h"

namespace fxi {
namespace {

struct Taps {
  int n = 0;                // taps per output
  std::vector<int> index;   // n per output, clamped
  std::vector<float> weight;
};

Taps MakeTaps(int outLen, int inLen, double factor, int interpolation) {
  Taps t;
  t.n = interpolation == kNearest ? 1 : interpolation == kCubic ? 4 : 2;
  t.index.resize(static_cast<size_t>(outLen) * t.n), t.weight.resize(t.index.size());
  for (int x = 0; x < outLen; ++x) {
    int* idx = &t.index[static_cast<size_t>(x) * t.n];
    float* w = &t.weight[static_cast<size_t>(x) * t.n];
    if (t.n == 1) {
      idx[0] = ClampInt(static_cast<int>(std::floor((x + 0.5) / factor)), 0, inLen - 1), w[0] = 1;
      continue;
    }
    const double s = (x + 0.5) / factor - 0.5;
    const int i0 = static_cast<int>(std::floor(s));
    const float f = static_cast<float>(s - i0);
    if (t.n == 2) {
      idx[0] = ClampInt(i0, 0, inLen - 1), idx[1] = ClampInt(i0 + 1, 0, inLen - 1), w[0] = 1 - f, w[1] = f;
    } else {
      CubicWeights(f, w);
      for (int k = 0; k < 4; ++k) idx[k] = ClampInt(i0 - 1 + k, 0, inLen - 1);
    }
  }
  return t;
}

// One source row resampled horizontally: out[x] = Σ w[k] × in[idx[k]] per channel.
template <int N>
[[gnu::noinline]] void ResampleRow(const uint8_t* __restrict in, const int* __restrict idx, const float* __restrict wt,
                                   float* __restrict out, int width, bool plain) {
#if defined(__SSE2__)
  if (!plain) {
  // The same sums in the same order, four channels in one register.
  const __m128i zero = _mm_setzero_si128();
  for (int x = 0; x < width; ++x) {
    __m128 a = _mm_setzero_ps();
    for (int k = 0; k < N; ++k) {
      int32_t px;
      std::memcpy(&px, in + idx[x * N + k] * 4, 4);
      const __m128i v = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(px), zero), zero);
      a = _mm_add_ps(a, _mm_mul_ps(_mm_set1_ps(wt[x * N + k]), _mm_cvtepi32_ps(v)));
    }
    _mm_storeu_ps(out + 4 * x, a);
  }
  return;
  }
#endif
  for (int x = 0; x < width; ++x) {
    float a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    for (int k = 0; k < N; ++k) {
      const uint8_t* p = in + idx[x * N + k] * 4;
      const float w = wt[x * N + k];
      a0 += w * p[0], a1 += w * p[1], a2 += w * p[2], a3 += w * p[3];
    }
    out[4 * x] = a0, out[4 * x + 1] = a1, out[4 * x + 2] = a2, out[4 * x + 3] = a3;
  }
}

// Each output's two weights as (w0 x 4, w1 x 4).
std::vector<float> PairWeights(const Taps& t, int outputs) {
  std::vector<float> w(static_cast<size_t>(outputs) * 8);
  for (int o = 0; o < outputs; ++o)
    for (int k = 0; k < 8; ++k) w[static_cast<size_t>(o) * 8 + k] = t.weight[static_cast<size_t>(o) * 2 + k / 4];
  return w;
}

// Both taps of output o of a two-tap row as (w0 × p0, w1 × p1), the weights
// from PairWeights: one load where the pixels are neighbours.
FXI_WIDE [[gnu::always_inline]] inline __m256 NeighbourTaps(const uint8_t* in, const int* idx, const float* w8, int o) {
  const int i0 = idx[2 * o], i1 = idx[2 * o + 1];
  __m128i pair;
  if (i1 == i0 + 1) {
    pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i0 * 4));
  } else {
    int32_t p0, p1;
    std::memcpy(&p0, in + i0 * 4, 4), std::memcpy(&p1, in + i1 * 4, 4);
    pair = _mm_unpacklo_epi32(_mm_cvtsi32_si128(p0), _mm_cvtsi32_si128(p1));
  }
  return _mm256_mul_ps(_mm256_loadu_ps(w8 + 8 * o), _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(pair)));
}

// ResampleRow's vector sums (AVX2): two taps of one output per 256-bit
// register where they are neighbours (the two products, both at least +0,
// added as 0 + p0 + p1 would add them), else two outputs per register.
template <int N>
FXI_WIDE [[gnu::noinline]] void ResampleRowWide(const uint8_t* __restrict in, const int* __restrict idx,
                                                const float* __restrict wt, float* __restrict out, int width) {
  int x = 0;
  if constexpr (N == 2) {
    for (; x + 2 <= width; x += 2) {
      const __m256 a = NeighbourTaps(in, idx, wt, x), b = NeighbourTaps(in, idx, wt, x + 1);
      _mm256_storeu_ps(out + 4 * x, _mm256_add_ps(_mm256_permute2f128_ps(a, b, 0x20), _mm256_permute2f128_ps(a, b, 0x31)));
    }
    if (x < width) {
      const __m256 a = NeighbourTaps(in, idx, wt, x);
      _mm_storeu_ps(out + 4 * x, _mm_add_ps(_mm256_castps256_ps128(a), _mm256_extractf128_ps(a, 1)));
    }
    return;
  }
  for (; x + 2 <= width; x += 2) {
    __m256 a = _mm256_setzero_ps();
    for (int k = 0; k < N; ++k) {
      int32_t p0, p1;
      std::memcpy(&p0, in + idx[x * N + k] * 4, 4), std::memcpy(&p1, in + idx[(x + 1) * N + k] * 4, 4);
      const __m256 v = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_insert_epi32(_mm_cvtsi32_si128(p0), p1, 1)));
      const __m256 w = _mm256_insertf128_ps(_mm256_set1_ps(wt[x * N + k]), _mm_set1_ps(wt[(x + 1) * N + k]), 1);
      a = _mm256_add_ps(a, _mm256_mul_ps(w, v));
    }
    _mm256_storeu_ps(out + 4 * x, a);
  }
  if (x < width) ResampleRow<N>(in, idx + x * N, wt + x * N, out + 4 * x, width - x, false);
}

// SumRowsToBytes of float rows at full cover, 32 values per step (AVX2):
// the same sums from 0 in tap order and the same rounding.
FXI_WIDE [[gnu::noinline]] void SumRowsToBytesWide(const float* const* rows, const float* w, int taps, uint8_t* out, int n) {
  const __m256 zero = _mm256_setzero_ps(), top = _mm256_set1_ps(255.0f), half = _mm256_set1_ps(0.5f);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256 acc[4] = {zero, zero, zero, zero};
    for (int k = 0; k < taps; ++k) {
      const __m256 wk = _mm256_set1_ps(w[k]);
      for (int j = 0; j < 4; ++j) acc[j] = _mm256_add_ps(acc[j], _mm256_mul_ps(wk, _mm256_loadu_ps(rows[k] + i + 8 * j)));
    }
    __m256i b[4];
    for (int j = 0; j < 4; ++j) b[j] = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_min_ps(_mm256_max_ps(acc[j], zero), top), half));
    // The packs work in 128-bit halves: put the four-byte groups back in order.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(b[0], b[1]), _mm256_packs_epi32(b[2], b[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(bytes, order));
  }
  if (i == n) return;
  const float* rest[4];
  for (int k = 0; k < taps; ++k) rest[k] = rows[k] + i;
  SumRowsToBytes(rest, w, taps, 1.0f, out + i, n - i);
}

[[gnu::noinline]] void BlendRows(float* __restrict acc, const float* __restrict row, float w, int n) {
  for (int i = 0; i < n; ++i) acc[i] += w * row[i];
}

// Rounded to nearest, clamped to 0..255, branch-free.
[[gnu::noinline]] void ToBytes(const float* __restrict in, uint8_t* __restrict out, int n, bool plain) {
  int i = 0;
#if defined(__SSE2__)
  if (!plain) {
  const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
  auto one = [&](const float* p) {
    return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(p), lo), hi), half));
  };
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_packs_epi32(one(in + i), one(in + i + 4)), b = _mm_packs_epi32(one(in + i + 8), one(in + i + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
  }
#endif
  for (; i < n; ++i) {
    float v = in[i];
    v = v < 0.0f ? 0.0f : v;
    v = v > 255.0f ? 255.0f : v;
    out[i] = static_cast<uint8_t>(static_cast<int32_t>(v + 0.5f));
  }
}

}  // namespace

static bool ResizeImpl(const uint8_t* src, Size srcSize, int srcStep, Rect r, uint8_t* dst, int dstStep, Size dstSize,
                double xFactor, double yFactor, int interpolation, bool plain) {
  if (!ViewOk(src, srcStep, srcSize, 4) || !ViewOk(dst, dstStep, dstSize, 4) || r.x < 0 || r.y < 0 || r.width < 1 ||
      r.height < 1 || int64_t{r.x} + r.width > srcSize.width || int64_t{r.y} + r.height > srcSize.height ||
      !(xFactor > 0) || !(yFactor > 0) || !std::isfinite(xFactor) || !std::isfinite(yFactor))
    return false;
  if (interpolation != kNearest && interpolation != kCubic) interpolation = kLinear;
  const Taps tx = MakeTaps(dstSize.width, r.width, xFactor, interpolation);
  const Taps ty = MakeTaps(dstSize.height, r.height, yFactor, interpolation);
  const uint8_t* origin = src + static_cast<ptrdiff_t>(r.y) * srcStep + r.x * 4;
  const int n = dstSize.width * 4;
  const bool wide = !plain && WideVectors();
  const std::vector<float> w8 = wide && tx.n == 2 ? PairWeights(tx, dstSize.width) : std::vector<float>();
  // Horizontally resampled source rows, cached by source row.
  const int slots = ty.n + 1;
  std::vector<float> cache(static_cast<size_t>(slots) * n);
  std::vector<int> cached(slots, -1);
  auto rowOf = [&](int sy) -> const float* {
    const int slot = sy % slots;
    float* out = &cache[static_cast<size_t>(slot) * n];
    if (cached[slot] == sy) return out;
    cached[slot] = sy;
    const uint8_t* in = RowOf(origin, srcStep, sy);
    const int* idx = tx.index.data();
    const float* wt = tx.weight.data();
    if (wide && tx.n == 1) ResampleRowWide<1>(in, idx, wt, out, dstSize.width);
    else if (wide && tx.n == 2) ResampleRowWide<2>(in, idx, w8.data(), out, dstSize.width);
    else if (wide) ResampleRowWide<4>(in, idx, wt, out, dstSize.width);
    else if (tx.n == 1) ResampleRow<1>(in, idx, wt, out, dstSize.width, plain);
    else if (tx.n == 2) ResampleRow<2>(in, idx, wt, out, dstSize.width, plain);
    else ResampleRow<4>(in, idx, wt, out, dstSize.width, plain);
    return out;
  };
  std::vector<float> acc(n);
  for (int y = 0; y < dstSize.height; ++y) {
#if defined(__SSE2__)
    if (!plain) {
      const float* rows[4];
      for (int k = 0; k < ty.n; ++k) rows[k] = rowOf(ty.index[static_cast<size_t>(y) * ty.n + k]);
      const float* w = &ty.weight[static_cast<size_t>(y) * ty.n];
      if (wide) SumRowsToBytesWide(rows, w, ty.n, RowOf(dst, dstStep, y), n);
      else SumRowsToBytes(rows, w, ty.n, 1.0f, RowOf(dst, dstStep, y), n);
      continue;
    }
#endif
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (int k = 0; k < ty.n; ++k)
      BlendRows(acc.data(), rowOf(ty.index[static_cast<size_t>(y) * ty.n + k]), ty.weight[static_cast<size_t>(y) * ty.n + k], n);
    ToBytes(acc.data(), RowOf(dst, dstStep, y), n, plain);
  }
  return true;
}

bool Resize_8u_C4R(const uint8_t* src, Size srcSize, int srcStep, Rect r, uint8_t* dst, int dstStep, Size dstSize,
                   double xFactor, double yFactor, int interpolation) {
  return ResizeImpl(src, srcSize, srcStep, r, dst, dstStep, dstSize, xFactor, yFactor, interpolation, false);
}

namespace reference {
bool Resize_8u_C4R(const uint8_t* src, Size srcSize, int srcStep, Rect r, uint8_t* dst, int dstStep, Size dstSize,
                   double xFactor, double yFactor, int interpolation) {
  return ResizeImpl(src, srcSize, srcStep, r, dst, dstStep, dstSize, xFactor, yFactor, interpolation, true);
}
}  // namespace reference

namespace {

// The inverse map of the affine warp and the source it samples.
struct AffineMap {
  const uint8_t* src;
  int srcStep;
  Size size;
  double ia, ib, ic, id, e, f, wmax, hmax;
  void At(int x, int y, double& u, double& v) const {
    u = ia * (x - e) + ib * (y - f), v = ic * (x - e) + id * (y - f);
  }
  bool Inside(double u, double v) const { return u >= 0 && v >= 0 && u <= wmax && v <= hmax; }
};

// One destination pixel at source (u, v), inside the source.
inline void AffinePixel(const AffineMap& m, double u, double v, uint8_t* out) {
#if defined(__SSE2__)
  // The sampler's sums, four channels in one register.
  const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
  const int x1 = std::min(x0 + 1, m.size.width - 1), y1 = std::min(y0 + 1, m.size.height - 1);
  const float fx = static_cast<float>(u - x0), fy = static_cast<float>(v - y0);
  const uint8_t* r0 = m.src + static_cast<ptrdiff_t>(y0) * m.srcStep;
  const uint8_t* r1 = m.src + static_cast<ptrdiff_t>(y1) * m.srcStep;
  const __m128 wx0 = _mm_set1_ps(1 - fx), wx1 = _mm_set1_ps(fx), wy0 = _mm_set1_ps(1 - fy), wy1 = _mm_set1_ps(fy);
  const __m128 top = _mm_add_ps(_mm_mul_ps(wx0, PixelFloats(r0 + x0 * 4)), _mm_mul_ps(wx1, PixelFloats(r0 + x1 * 4)));
  const __m128 bottom = _mm_add_ps(_mm_mul_ps(wx0, PixelFloats(r1 + x0 * 4)), _mm_mul_ps(wx1, PixelFloats(r1 + x1 * 4)));
  StoreRoundedBytes(_mm_add_ps(_mm_mul_ps(wy0, top), _mm_mul_ps(wy1, bottom)), out);
#else
  float px[4];
  SamplePixelAs<kLinear>(m.src, m.srcStep, m.size.width, m.size.height, u, v, px);
  for (int k = 0; k < 4; ++k) out[k] = RoundByte(px[k]);
#endif
}

void AffineRow(const AffineMap& m, uint8_t* out, int width, int y) {
  for (int x = 0; x < width; ++x) {
    double u, v;
    m.At(x, y, u, v);
    if (m.Inside(u, v)) AffinePixel(m, u, v, out + x * 4);
  }
}

// A pixel's two source rows as ((1 − fx) p0, fx p1) products, p1 the right
// neighbour (p0 again at the last column), in the lanes of one register each.
FXI_WIDE [[gnu::always_inline]] inline void AffineProducts(const AffineMap& m, double u, double v, __m256& top,
                                                           __m256& bottom, __m128& wy0, __m128& wy1) {
  const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
  const int y1 = std::min(y0 + 1, m.size.height - 1);
  const float fx = static_cast<float>(u - x0), fy = static_cast<float>(v - y0);
  const uint8_t* r0 = m.src + static_cast<ptrdiff_t>(y0) * m.srcStep + x0 * 4;
  const uint8_t* r1 = m.src + static_cast<ptrdiff_t>(y1) * m.srcStep + x0 * 4;
  __m128i a, b;
  if (x0 + 1 < m.size.width) {
    a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1));
  } else {
    int32_t p, q;
    std::memcpy(&p, r0, 4), std::memcpy(&q, r1, 4);
    a = _mm_set1_epi32(p), b = _mm_set1_epi32(q);
  }
  const __m256 wx = _mm256_blend_ps(_mm256_set1_ps(1 - fx), _mm256_set1_ps(fx), 0xF0);
  top = _mm256_mul_ps(wx, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(a)));
  bottom = _mm256_mul_ps(wx, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(b)));
  wy0 = _mm_set1_ps(1 - fy), wy1 = _mm_set1_ps(fy);
}

// AffineRow with AVX2, two pixels per step where both fall inside: each
// lane is the same product or sum as AffinePixel's.
FXI_WIDE [[gnu::noinline]] void AffineRowWide(const AffineMap& m, uint8_t* out, int width, int y) {
  const __m256 zero = _mm256_setzero_ps(), top = _mm256_set1_ps(255.0f), half = _mm256_set1_ps(0.5f);
  int x = 0;
  for (; x + 2 <= width; x += 2) {
    double u0, v0, u1, v1;
    m.At(x, y, u0, v0), m.At(x + 1, y, u1, v1);
    const bool in0 = m.Inside(u0, v0), in1 = m.Inside(u1, v1);
    if (!in0 || !in1) {
      if (in0) AffinePixel(m, u0, v0, out + x * 4);
      if (in1) AffinePixel(m, u1, v1, out + x * 4 + 4);
      continue;
    }
    __m256 t0, b0, t1, b1;
    __m128 a0, c0, a1, c1;
    AffineProducts(m, u0, v0, t0, b0, a0, c0);
    AffineProducts(m, u1, v1, t1, b1, a1, c1);
    // (left products of both pixels) + (right products of both pixels).
    const __m256 rowTop = _mm256_add_ps(_mm256_permute2f128_ps(t0, t1, 0x20), _mm256_permute2f128_ps(t0, t1, 0x31));
    const __m256 rowBottom = _mm256_add_ps(_mm256_permute2f128_ps(b0, b1, 0x20), _mm256_permute2f128_ps(b0, b1, 0x31));
    const __m256 wy0 = _mm256_insertf128_ps(_mm256_castps128_ps256(a0), a1, 1), wy1 = _mm256_insertf128_ps(_mm256_castps128_ps256(c0), c1, 1);
    const __m256 sum = _mm256_add_ps(_mm256_mul_ps(wy0, rowTop), _mm256_mul_ps(wy1, rowBottom));
    const __m256i q = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_min_ps(_mm256_max_ps(sum, zero), top), half));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(_mm256_castsi256_si128(q), _mm256_extracti128_si256(q, 1)), _mm_setzero_si128());
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x * 4), bytes);
  }
  if (x < width) {
    double u, v;
    m.At(x, y, u, v);
    if (m.Inside(u, v)) AffinePixel(m, u, v, out + x * 4);
  }
}

// The columns of row y whose source points lie inside with room for both
// neighbours (0 <= u < w - 1, 0 <= v < h - 1): an interval, since u and v
// each move one way along a row (x - e, the product and the sum are each
// rounded monotonically), found by bisection with the exact coordinates.
// Empty (first >= end) where the coefficients are large enough that a sum
// could overflow or give NaN.
struct Columns {
  int first, end;
};
Columns CoreColumns(const AffineMap& m, int width, int y) {
  const double limit = 1e100;
  for (double c : {m.ia, m.ib, m.ic, m.id, m.e, m.f})
    if (!(std::fabs(c) <= limit)) return {0, 0};
  int first = 0, end = width;
  // One condition at a time: where it holds is a run at one end of the row.
  auto keep = [&](auto holds) {
    if (first >= end) return;
    const bool at_first = holds(first), at_last = holds(end - 1);
    if (at_first && at_last) return;
    if (!at_first && !at_last) {
      first = end;
      return;
    }
    // Bisect for the switch between first and end - 1.
    int lo = first, hi = end - 1;  // holds(lo) == at_first, holds(hi) == at_last
    while (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      (holds(mid) == at_first ? lo : hi) = mid;
    }
    if (at_first) end = lo + 1;
    else first = hi;
  };
  auto u = [&](int x) {
    double uu, vv;
    m.At(x, y, uu, vv);
    return uu;
  };
  auto v = [&](int x) {
    double uu, vv;
    m.At(x, y, uu, vv);
    return vv;
  };
  keep([&](int x) { return u(x) >= 0; });
  keep([&](int x) { return u(x) < m.wmax; });
  keep([&](int x) { return v(x) >= 0; });
  keep([&](int x) { return v(x) < m.hmax; });
  return {first, end};
}

// Where v does not depend on x (ic == 0): every pixel of the row reads the
// same two source rows with the same weights (ic (x - e) is a signed zero,
// and a signed zero in v changes no sum: fy = 0 then adds 0 x bottom to top).
struct RowWeights {
  const uint8_t* r0;  // the row above; r0 + srcStep the one below
  float fy, gy;        // gy = 1 - fy
};
RowWeights AffineRowWeights(const AffineMap& m, int x, int y) {
  double u, v;
  m.At(x, y, u, v);
  const int y0 = static_cast<int>(v);
  const float fy = static_cast<float>(v - y0);
  return {m.src + static_cast<ptrdiff_t>(y0) * m.srcStep, fy, 1 - fy};
}

// u = x - e exactly along the row (ia == 1, ib (y - f) == 0, e a multiple of
// 2^-24 below 2^24 in size, the row at most 2^24 wide): then trunc(u) is
// x + floor(-e) in the core (u >= 0 there) and fx = -e - floor(-e) for every x.
bool ShiftsWhole(const AffineMap& m, int width, int y) {
  const double scaled = m.e * 16777216.0;
  return m.ic == 0 && m.ia == 1 && m.ib * (y - m.f) == 0 && std::fabs(m.e) <= 16777216.0 &&
         scaled == std::trunc(scaled) && width <= 16777216;
}

// Two pixels' last steps from their two rows' sums and the weights down, to
// 8 bytes: each lane AffinePixel's products and sums in its order. Its clamp
// to 0..255 changes no byte here, so it is left out: with weights in 0..1
// whose pairs sum to 1 within a few float steps, every sum lies in 0..255.001.
FXI_WIDE [[gnu::always_inline]] inline __m256i RoundedSums(__m256 rowTop, __m256 rowBottom, __m256 gy, __m256 fy) {
  const __m256 sum = _mm256_add_ps(_mm256_mul_ps(gy, rowTop), _mm256_mul_ps(fy, rowBottom));
  return _mm256_cvttps_epi32(_mm256_add_ps(sum, _mm256_set1_ps(0.5f)));
}
// The same from their left and right source pixels (in the lanes of a, b for
// the row above, c, d for the row below) and the weights across.
FXI_WIDE [[gnu::always_inline]] inline __m256i AffineSums(__m256 a, __m256 b, __m256 c, __m256 d, __m256 gx, __m256 fx,
                                                          __m256 gy, __m256 fy) {
  const __m256 rowTop = _mm256_add_ps(_mm256_mul_ps(gx, a), _mm256_mul_ps(fx, b));
  const __m256 rowBottom = _mm256_add_ps(_mm256_mul_ps(gx, c), _mm256_mul_ps(fx, d));
  return RoundedSums(rowTop, rowBottom, gy, fy);
}
FXI_WIDE [[gnu::always_inline]] inline __m256 PixelPairFloats(const uint8_t* p) {
  return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}
// Pixel k's weights (1 - fx, fx) over its (left, right) source pixel, from
// four pixels' (g0 g1 g2 g3 | f0 f1 f2 f3).
FXI_WIDE [[gnu::always_inline]] inline __m256 PixelWeights(__m256 across, int k) {
  return _mm256_permutevar8x32_ps(across, _mm256_setr_epi32(k, k, k, k, k + 4, k + 4, k + 4, k + 4));
}
// One pixel in the low lanes (the high lanes 0).
FXI_WIDE [[gnu::always_inline]] inline __m256 PixelFloats8(const uint8_t* p) {
  int32_t bytes;
  std::memcpy(&bytes, p, 4);
  return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_cvtsi32_si128(bytes)));
}
// 16 bytes to out; with `mean`, their mean with the 16 bytes there as
// AddScale_8u's halving add gives it (rounded half to even).
[[gnu::always_inline]] inline void StoreBytesOrMean(__m128i r, uint8_t* out, const uint8_t* mean) {
  if (mean != nullptr) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mean)), up = _mm_avg_epu8(a, r);
    r = _mm_sub_epi8(up, _mm_and_si128(_mm_and_si128(_mm_xor_si128(a, r), up), _mm_set1_epi8(1)));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), r);
}
// Four pixels' lanes (0 1 | 2 3) in q0, q1 to 16 bytes in order; with
// `mean` (the same columns of another row), their mean with those bytes as
// AddScale_8u's halving add gives it (rounded half to even).
FXI_WIDE [[gnu::always_inline]] inline void StoreFourPixels(__m256i q0, __m256i q1, uint8_t* out,
                                                            const uint8_t* mean = nullptr) {
  const __m256i words = _mm256_packs_epi32(q0, q1);
  const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, words), _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
  StoreBytesOrMean(_mm256_castsi256_si128(bytes), out, mean);
}

// out = the mean of out and `mean` over n pixels, as AddScale_8u's halving add.
void MeanPixels(uint8_t* out, const uint8_t* mean, int n) {
  if (n > 0) AddScale_8u(out, n * 4, mean, n * 4, out, n * 4, Size{n, 1}, 4, 1);
}

// The untested pixels [x, end) of row y one at a time, then, with `mean`,
// their mean with it.
void AffineTail(const AffineMap& m, uint8_t* out, int x, int end, int y, const uint8_t* mean) {
  for (int i = x; i < end; ++i) {
    double u, v;
    m.At(i, y, u, v);
    AffinePixel(m, u, v, out + i * 4);
  }
  if (mean != nullptr) MeanPixels(out + x * 4, mean + x * 4, end - x);
}

// AffineSpan<kCore> for a row that ShiftsWhole: one set of weights, and each
// pixel's source pixels the next ones over from its left neighbour's.
FXI_WIDE [[gnu::noinline]] void AffineSpanShift(const AffineMap& m, uint8_t* out, int first, int end, int y,
                                                const uint8_t* mean) {
  const RowWeights r = AffineRowWeights(m, first, y);
  double u0, v0;
  m.At(first, y, u0, v0);
  const int x00 = static_cast<int>(u0);
  const float f = static_cast<float>(u0 - x00);
  const __m256 fx = _mm256_set1_ps(f), gx = _mm256_set1_ps(1 - f), fy = _mm256_set1_ps(r.fy), gy = _mm256_set1_ps(r.gy);
  const uint8_t* top = r.r0 + static_cast<ptrdiff_t>(x00 - first) * 4;
  const uint8_t* bottom = top + m.srcStep;
  int x = first;
  for (; x + 4 <= end; x += 4) {
    const uint8_t* t = top + x * 4;
    const uint8_t* b = bottom + x * 4;
    const __m256 t0 = PixelPairFloats(t), t1 = PixelPairFloats(t + 8), t2 = PixelFloats8(t + 16);
    const __m256 b0 = PixelPairFloats(b), b1 = PixelPairFloats(b + 8), b2 = PixelFloats8(b + 16);
    // The pixels one over: halves (1 2) and (3 4); pixel 4 alone, as the
    // core's last pixel may have no pixel 5 in the source.
    const __m256 ts0 = _mm256_permute2f128_ps(t0, t1, 0x21), ts1 = _mm256_permute2f128_ps(t1, t2, 0x21);
    const __m256 bs0 = _mm256_permute2f128_ps(b0, b1, 0x21), bs1 = _mm256_permute2f128_ps(b1, b2, 0x21);
    StoreFourPixels(AffineSums(t0, ts0, b0, bs0, gx, fx, gy, fy), AffineSums(t1, ts1, b1, bs1, gx, fx, gy, fy),
                    out + x * 4, mean != nullptr ? mean + x * 4 : nullptr);
  }
  AffineTail(m, out, x, end, y, mean);
}

// How a span of a row is drawn: with bounds tests (any columns), without
// (core columns), or without and with v the same along the row (ic == 0).
enum class SpanKind { kTested, kCore, kLevel };

// Columns first..end - 1 of row y, four pixels at a time: a chunk's
// coordinates first, in doubles with the same operations as AffineMap::At,
// then its samples, each lane AffinePixel's products and sums in its order.
// kTested: pixels outside are left, and a group of four with one outside is
// drawn pixel by pixel; a pixel on the last column (u = width - 1, so fx = 0)
// is taken as its left neighbour with fx = 1, which gives the same sums
// (p + 0 against 0 + p), so that every pixel reads 8 bytes; likewise on the
// last row. Else every source point lies inside with both neighbours in the
// source. Needs a source of at least 2 x 2 whose offsets fit in 32 bits.
// With `mean` (untested spans only), each pixel is stored as its mean with
// the same column of that row, as MeanPixels gives.
template <SpanKind kKind>
FXI_WIDE [[gnu::noinline]] void AffineSpan(const AffineMap& m, uint8_t* out, int first, int end, int y,
                                           const uint8_t* mean = nullptr) {
  constexpr bool kTested = kKind == SpanKind::kTested, kLevel = kKind == SpanKind::kLevel;
  const __m256d e = _mm256_set1_pd(m.e), ia = _mm256_set1_pd(m.ia), ic = _mm256_set1_pd(m.ic);
  const __m256d ku = _mm256_set1_pd(m.ib * (y - m.f)), kv = _mm256_set1_pd(m.id * (y - m.f));
  const __m256d zerod = _mm256_setzero_pd(), wmax = _mm256_set1_pd(m.wmax), hmax = _mm256_set1_pd(m.hmax);
  const __m128i last_x = _mm_set1_epi32(m.size.width - 1), last_y = _mm_set1_epi32(m.size.height - 1);
  const __m128i step = _mm_set1_epi32(m.srcStep);
  const __m128 one = _mm_set1_ps(1);
  // kLevel: the row's one pair of source rows and its weights.
  const RowWeights level = kLevel ? AffineRowWeights(m, first, y) : RowWeights{m.src, 0, 1};
  const __m256 level_fy = _mm256_set1_ps(level.fy), level_gy = _mm256_set1_ps(level.gy);
  constexpr int kChunk = 64;
  alignas(16) int32_t offsets[kChunk], inside[kChunk];
  alignas(16) float fxs[kChunk], fys[kChunk];
  const __m256 one8 = _mm256_set1_ps(1);
  int x = first;
  while (x + 4 <= end) {
    const int n = std::min(kChunk, (end - x) & ~3);
    __m256d xd = _mm256_setr_pd(x, x + 1, x + 2, x + 3);
    for (int i = 0; i < n; i += 4) {
      const __m256d dx = _mm256_sub_pd(xd, e);
      __m256d u = _mm256_add_pd(_mm256_mul_pd(ia, dx), ku);
      xd = _mm256_add_pd(xd, _mm256_set1_pd(4));
      if constexpr (kLevel) {
        const __m128i x0 = _mm256_cvttpd_epi32(u);
        const __m128 fx = _mm256_cvtpd_ps(_mm256_sub_pd(u, _mm256_cvtepi32_pd(x0)));
        _mm_store_si128(reinterpret_cast<__m128i*>(offsets + i), _mm_slli_epi32(x0, 2));
        _mm_store_ps(fxs + i, fx);
        continue;
      }
      __m256d v = _mm256_add_pd(_mm256_mul_pd(ic, dx), kv);
      if constexpr (kTested) {
        const __m256d in = _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(u, zerod, _CMP_GE_OQ), _mm256_cmp_pd(v, zerod, _CMP_GE_OQ)),
                                         _mm256_and_pd(_mm256_cmp_pd(u, wmax, _CMP_LE_OQ), _mm256_cmp_pd(v, hmax, _CMP_LE_OQ)));
        // Outside pixels are not drawn: map them to (0, 0) so that nothing reads far.
        u = _mm256_and_pd(u, in), v = _mm256_and_pd(v, in);
        _mm_store_si128(reinterpret_cast<__m128i*>(inside + i), _mm_castps_si128(_mm256_cvtpd_ps(in)));
      }
      __m128i x0 = _mm256_cvttpd_epi32(u), y0 = _mm256_cvttpd_epi32(v);
      __m128 fx = _mm256_cvtpd_ps(_mm256_sub_pd(u, _mm256_cvtepi32_pd(x0)));
      __m128 fy = _mm256_cvtpd_ps(_mm256_sub_pd(v, _mm256_cvtepi32_pd(y0)));
      if constexpr (kTested) {
        const __m128i at_x = _mm_cmpeq_epi32(x0, last_x), at_y = _mm_cmpeq_epi32(y0, last_y);
        x0 = _mm_add_epi32(x0, at_x), fx = _mm_or_ps(fx, _mm_and_ps(_mm_castsi128_ps(at_x), one));
        y0 = _mm_add_epi32(y0, at_y), fy = _mm_or_ps(fy, _mm_and_ps(_mm_castsi128_ps(at_y), one));
      }
      _mm_store_si128(reinterpret_cast<__m128i*>(offsets + i), _mm_add_epi32(_mm_mullo_epi32(y0, step), _mm_slli_epi32(x0, 2)));
      _mm_store_ps(fxs + i, fx), _mm_store_ps(fys + i, fy);
    }
    for (int i = 0; i < n; i += 4, x += 4) {
      if constexpr (kTested) {
        if (!inside[i] || !inside[i + 1] || !inside[i + 2] || !inside[i + 3]) {
          for (int k = 0; k < 4; ++k) {
            double u, v;
            m.At(x + k, y, u, v);
            if (inside[i + k]) AffinePixel(m, u, v, out + (x + k) * 4);
          }
          continue;
        }
      }
      // The group's weights: (g0 g1 g2 g3 | f0 f1 f2 f3) across, g = 1 - f,
      // and f down; spread pixel by pixel over the halves of a register.
      const __m128 fx4 = _mm_load_ps(fxs + i);
      const __m256 across = _mm256_set_m128(fx4, _mm_sub_ps(one, fx4));
      const __m256 fy4 = kLevel ? across : _mm256_castps128_ps256(_mm_load_ps(fys + i));
      __m256i q[2];
      for (int p = 0; p < 2; ++p) {
        const int j = i + 2 * p;
        const __m256 w0 = PixelWeights(across, 2 * p), w1 = PixelWeights(across, 2 * p + 1);
        const uint8_t* r0 = level.r0 + offsets[j];
        const uint8_t* r1 = level.r0 + offsets[j + 1];
        const __m256 t0 = _mm256_mul_ps(w0, PixelPairFloats(r0)), t1 = _mm256_mul_ps(w1, PixelPairFloats(r1));
        const __m256 b0 = _mm256_mul_ps(w0, PixelPairFloats(r0 + m.srcStep));
        const __m256 b1 = _mm256_mul_ps(w1, PixelPairFloats(r1 + m.srcStep));
        // (left products of both pixels) + (right products of both pixels).
        const __m256 rowTop = _mm256_add_ps(_mm256_permute2f128_ps(t0, t1, 0x20), _mm256_permute2f128_ps(t0, t1, 0x31));
        const __m256 rowBottom = _mm256_add_ps(_mm256_permute2f128_ps(b0, b1, 0x20), _mm256_permute2f128_ps(b0, b1, 0x31));
        const __m256i halves = _mm256_setr_epi32(2 * p, 2 * p, 2 * p, 2 * p, 2 * p + 1, 2 * p + 1, 2 * p + 1, 2 * p + 1);
        const __m256 fy = kLevel ? level_fy : _mm256_permutevar8x32_ps(fy4, halves);
        const __m256 gy = kLevel ? level_gy : _mm256_sub_ps(one8, fy);
        q[p] = RoundedSums(rowTop, rowBottom, gy, fy);
      }
      StoreFourPixels(q[0], q[1], out + x * 4, !kTested && mean != nullptr ? mean + x * 4 : nullptr);
    }
  }
  const int tail = x;
  for (; x < end; ++x) {
    double u, v;
    m.At(x, y, u, v);
    if (!kTested || m.Inside(u, v)) AffinePixel(m, u, v, out + x * 4);
  }
  if (!kTested && mean != nullptr) MeanPixels(out + tail * 4, mean + tail * 4, end - tail);
}

// GCC 12's AVX-512 intrinsics start their unmasked results from a
// self-initialised "undefined" register, which it then warns of.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// Two pixels' (left, right) source pixels from p and q, 8 bytes each.
FXI_WIDE512 [[gnu::always_inline]] inline __m128 PixelPairs512(const uint8_t* p, const uint8_t* q) {
  return _mm_castsi128_ps(_mm_blend_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                          _mm_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q))), 0xC));
}
FXI_WIDE512 [[gnu::always_inline]] inline __m512 PixelFloats512(__m128 bytes) {
  return _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(_mm_castps_si128(bytes)));
}
// Four pixels' sums across one source row (p[k] + below for pixel k), their
// four channels a lane each: (1 - fx) left + fx right, gx = 1 - fx.
FXI_WIDE512 [[gnu::always_inline]] inline __m512 RowSums512(const uint8_t* const p[4], ptrdiff_t below, __m512 gx,
                                                            __m512 fx) {
  const __m128 a = PixelPairs512(p[0] + below, p[1] + below), b = PixelPairs512(p[2] + below, p[3] + below);
  return _mm512_add_ps(_mm512_mul_ps(gx, PixelFloats512(_mm_shuffle_ps(a, b, 0x88))),
                       _mm512_mul_ps(fx, PixelFloats512(_mm_shuffle_ps(a, b, 0xDD))));
}

// AffineSpan<kCore> or <kLevel> with AVX-512: eight pixels' coordinates a
// step, then four pixels' samples, a channel a lane, each lane the same
// product or sum as AffinePixel's.
template <SpanKind kKind>
FXI_WIDE512 [[gnu::noinline]] void AffineSpan512(const AffineMap& m, uint8_t* out, int first, int end, int y,
                                                 const uint8_t* mean) {
  static_assert(kKind != SpanKind::kTested);
  constexpr bool kLevel = kKind == SpanKind::kLevel;
  const __m512d e = _mm512_set1_pd(m.e), ia = _mm512_set1_pd(m.ia), ic = _mm512_set1_pd(m.ic);
  const __m512d ku = _mm512_set1_pd(m.ib * (y - m.f)), kv = _mm512_set1_pd(m.id * (y - m.f));
  const __m256i step = _mm256_set1_epi32(m.srcStep);
  const RowWeights level = kLevel ? AffineRowWeights(m, first, y) : RowWeights{m.src, 0, 1};
  const __m512 one = _mm512_set1_ps(1), half = _mm512_set1_ps(0.5f);
  // Pixel k's weight over four lanes.
  const __m512i each = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
  constexpr int kChunk = 64;
  int32_t offsets[kChunk];
  float fxs[kChunk], fys[kChunk];
  int x = first;
  while (x + 4 <= end) {
    const int n = std::min(kChunk, (end - x) & ~3);
    __m512d xd = _mm512_add_pd(_mm512_set1_pd(x), _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7));
    // Eight at a time: past n (at most four, within the chunk) unused.
    for (int i = 0; i < n; i += 8) {
      const __m512d dx = _mm512_sub_pd(xd, e);
      const __m512d u = _mm512_add_pd(_mm512_mul_pd(ia, dx), ku);
      xd = _mm512_add_pd(xd, _mm512_set1_pd(8));
      const __m256i x0 = _mm512_cvttpd_epi32(u);
      _mm256_storeu_ps(fxs + i, _mm512_cvtpd_ps(_mm512_sub_pd(u, _mm512_cvtepi32_pd(x0))));
      if constexpr (kLevel) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(offsets + i), _mm256_slli_epi32(x0, 2));
        continue;
      }
      const __m512d v = _mm512_add_pd(_mm512_mul_pd(ic, dx), kv);
      const __m256i y0 = _mm512_cvttpd_epi32(v);
      _mm256_storeu_ps(fys + i, _mm512_cvtpd_ps(_mm512_sub_pd(v, _mm512_cvtepi32_pd(y0))));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(offsets + i),
                         _mm256_add_epi32(_mm256_mullo_epi32(y0, step), _mm256_slli_epi32(x0, 2)));
    }
    for (int i = 0; i < n; i += 4, x += 4) {
      const __m512 fx = _mm512_permutexvar_ps(each, _mm512_castps128_ps512(_mm_loadu_ps(fxs + i)));
      const __m512 gx = _mm512_sub_ps(one, fx);
      const uint8_t* const p[4] = {level.r0 + offsets[i], level.r0 + offsets[i + 1], level.r0 + offsets[i + 2],
                                   level.r0 + offsets[i + 3]};
      const __m512 rowTop = RowSums512(p, 0, gx, fx), rowBottom = RowSums512(p, m.srcStep, gx, fx);
      __m512 fy, gy;
      if constexpr (kLevel) {
        fy = _mm512_set1_ps(level.fy), gy = _mm512_set1_ps(level.gy);
      } else {
        fy = _mm512_permutexvar_ps(each, _mm512_castps128_ps512(_mm_loadu_ps(fys + i))), gy = _mm512_sub_ps(one, fy);
      }
      // RoundedSums' steps, then its bytes as StoreFourPixels packs them.
      const __m512 sum = _mm512_add_ps(_mm512_mul_ps(gy, rowTop), _mm512_mul_ps(fy, rowBottom));
      const __m512i q = _mm512_cvttps_epi32(_mm512_add_ps(sum, half));
      StoreBytesOrMean(_mm512_cvtusepi32_epi8(_mm512_max_epi32(q, _mm512_setzero_si512())), out + x * 4,
                       mean != nullptr ? mean + x * 4 : nullptr);
    }
  }
  AffineTail(m, out, x, end, y, mean);
}

#pragma GCC diagnostic pop

// A row: the core columns taken without tests. With `mean` (width pixels),
// the row written is the mean of it and the warp over a cleared row, the
// core's pixels stored so as they are drawn.
FXI_WIDE void AffineRowChunked(const AffineMap& m, uint8_t* out, int width, int y, const uint8_t* mean = nullptr) {
  const Columns core = CoreColumns(m, width, y);
  // A run of columns with tests: cleared first where a mean is taken.
  auto tested = [&](int first, int end) {
    if (first >= end) return;
    if (mean != nullptr) std::memset(out + first * 4, 0, static_cast<size_t>(end - first) * 4);
    AffineSpan<SpanKind::kTested>(m, out, first, end, y);
    if (mean != nullptr) MeanPixels(out + first * 4, mean + first * 4, end - first);
  };
  if (core.end - core.first < 8) {
    tested(0, width);
    return;
  }
  tested(0, core.first);
  if (ShiftsWhole(m, width, y)) AffineSpanShift(m, out, core.first, core.end, y, mean);
  else if (Vectors512()) (m.ic == 0 ? AffineSpan512<SpanKind::kLevel> : AffineSpan512<SpanKind::kCore>)(m, out, core.first, core.end, y, mean);
  else if (m.ic == 0) AffineSpan<SpanKind::kLevel>(m, out, core.first, core.end, y, mean);
  else AffineSpan<SpanKind::kCore>(m, out, core.first, core.end, y, mean);
  tested(core.end, width);
}

}  // namespace

namespace {

// The inverse map of x′ = a x + b y + e, y′ = c x + d y + f; false for a
// singular or non-finite one.
bool MakeAffineMap(const uint8_t* src, Size srcSize, int srcStep, const double m[6], AffineMap& map) {
  const double a = m[0], c = m[1], b = m[2], d = m[3], e = m[4], f = m[5];
  const double det = a * d - b * c;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  map = AffineMap{src, srcStep, srcSize, d / det, -b / det, -c / det, a / det, e, f, srcSize.width - 1.0,
                  srcSize.height - 1.0};
  return true;
}

// Destination rows first..end - 1 of the map's warp, row y at RowOf(dst, dstStep, y - first).
// Whether rows take AffineRowChunked.
bool Chunked(const AffineMap& map) {
  const Size& s = map.size;
  return WideVectors() && s.width >= 2 && s.height >= 2 &&
         std::abs(int64_t{map.srcStep}) * s.height + int64_t{s.width} * 4 <= int64_t{INT32_MAX};
}

void AffineRows(const AffineMap& map, uint8_t* dst, int dstStep, int width, int first, int end) {
  const bool wide = WideVectors(), chunked = Chunked(map);
  for (int y = first; y < end; ++y) {
    uint8_t* row = RowOf(dst, dstStep, y - first);
    if (chunked) AffineRowChunked(map, row, width, y);
    else if (wide) AffineRowWide(map, row, width, y);
    else AffineRow(map, row, width, y);
  }
}

}  // namespace

bool WarpAffine_8u_C4R(const uint8_t* src, Size srcSize, int srcStep, uint8_t* dst, int dstStep, Size dstSize,
                       const double m[6]) {
  if (!m || !ViewOk(src, srcStep, srcSize, 4) || !ViewOk(dst, dstStep, dstSize, 4)) return false;
  AffineMap map{};
  if (!MakeAffineMap(src, srcSize, srcStep, m, map)) return false;
  auto rows = [&](int first, int end) {
    AffineRows(map, RowOf(dst, dstStep, first), dstStep, dstSize.width, first, end);
  };
  // Destination rows are independent unless the destination is drawn over
  // the source: then a row may read what an earlier row wrote, in order.
  const bool apart =
      !SpansMeet(ByteSpan(src, srcStep, 0, srcSize.height - 1, 0, int64_t{srcSize.width} * 4 - 1),
                 ByteSpan(dst, dstStep, 0, dstSize.height - 1, 0, int64_t{dstSize.width} * 4 - 1));
  if (apart) fxbands::RunRowBands(dstSize.height, rows);
  else rows(0, dstSize.height);
  return true;
}

bool WarpAffineRows_8u_C4R(const uint8_t* src, Size srcSize, int srcStep, uint8_t* dst, int dstStep, Size dstSize,
                           int firstRow, const double m[6]) {
  if (!m || !ViewOk(src, srcStep, srcSize, 4) || !ViewOk(dst, dstStep, dstSize, 4)) return false;
  AffineMap map{};
  if (!MakeAffineMap(src, srcSize, srcStep, m, map)) return false;
  AffineRows(map, dst, dstStep, dstSize.width, firstRow, firstRow + dstSize.height);
  return true;
}

bool WarpAffineMeanRows_8u_C4R(const uint8_t* src, Size srcSize, int srcStep, uint8_t* dst, int dstStep, Size dstSize,
                               int firstRow, const double m[6]) {
  if (!m || !ViewOk(src, srcStep, srcSize, 4) || !ViewOk(dst, dstStep, dstSize, 4)) return false;
  if (dstSize.width > srcSize.width || firstRow < 0 || dstSize.height > srcSize.height - firstRow) return false;
  if (SpansMeet(ByteSpan(src, srcStep, 0, srcSize.height - 1, 0, int64_t{srcSize.width} * 4 - 1),
                ByteSpan(dst, dstStep, 0, dstSize.height - 1, 0, int64_t{dstSize.width} * 4 - 1))) {
    return false;
  }
  AffineMap map{};
  if (!MakeAffineMap(src, srcSize, srcStep, m, map)) return false;
  const bool chunked = Chunked(map);
  for (int y = firstRow; y < firstRow + dstSize.height; ++y) {
    uint8_t* row = RowOf(dst, dstStep, y - firstRow);
    const uint8_t* mean = RowOf(src, srcStep, y);
    if (chunked) {
      AffineRowChunked(map, row, dstSize.width, y, mean);
      continue;
    }
    std::memset(row, 0, static_cast<size_t>(dstSize.width) * 4);
    AffineRows(map, row, dstStep, dstSize.width, y, y + 1);
    MeanPixels(row, mean, dstSize.width);
  }
  return true;
}

}  // namespace fxi
