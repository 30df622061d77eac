// Row and column filters, the float 2-D filter, the 5 × 5 low-pass, and
// grey dilation / erosion of any mask size.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <cstdlib>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/bands/bands.h"
#include "platform/imaging/simd.h"
#include "platform/imaging/divide.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/lib_view.h"
#include "platform/imaging/triangle.h"

namespace fxi {
namespace {

// acc += k × in; 16 × 16 → 32-bit products (callers keep k within 16 bits).
[[gnu::noinline]] void MulAdd(int32_t* __restrict acc, const uint8_t* __restrict in, int n, int16_t k) {
  for (int j = 0; j < n; ++j) acc[j] += int32_t{k} * int32_t{static_cast<int16_t>(in[j])};
}

// Rounded quotient of positive sums, 0 for the others, clamped to 255;
// branch-free so that it vectorises. Keep: the fourth byte of each pixel is left.
template <bool Keep, class Acc, class Div>
[[gnu::noinline]] void Quotients(const Acc* __restrict acc, uint8_t* __restrict out, int n, const Div& div, Acc half) {
  using X = std::conditional_t<std::is_same_v<Div, SmallDivider>, int32_t,
                               std::conditional_t<std::is_same_v<Div, Divider>, uint32_t, int64_t>>;
  // Sums of 256 divisors or more saturate anyway; below that x + half fits the divider.
  const Acc limit = static_cast<Acc>(
      std::min<int64_t>(int64_t{256} * static_cast<int64_t>(div.divisor()), int64_t{std::numeric_limits<Acc>::max()} - half));
  for (int j = 0; j < n; ++j) {
    const Acc s = acc[j];
    const Acc c = s < 0 ? Acc{0} : s > limit ? limit : s;
    const int32_t q = static_cast<int32_t>(div(static_cast<X>(c + half)));
    const int32_t v = s <= 0 ? 0 : q > 255 ? 255 : q;
    if constexpr (Keep) out[j] = (j & 3) == 3 ? out[j] : static_cast<uint8_t>(v);
    else out[j] = static_cast<uint8_t>(v);
  }
}

template <class Acc, class Div>
void Quotients(const Acc* acc, uint8_t* out, int n, const Div& div, Acc half, bool keepFourth) {
  if (keepFourth) Quotients<true>(acc, out, n, div, half);
  else Quotients<false>(acc, out, n, div, half);
}

// Plain division for divisors of 2^24 and more (sums then exceed the
// 32-bit dividers' range).
struct PlainDivider {
  int64_t n;
  int64_t operator()(int64_t x) const { return x / n; }
  int64_t divisor() const { return n; }
};

// One weight of a 16-bit sum: k × (a[j] + b[j]), b null for a lone tap.
struct Tap16 {
  const uint8_t* a;
  const uint8_t* b;
  uint16_t k;
};

#if defined(__SSE2__)
// SumTaps16 for NP mirrored pairs followed by NS lone taps, the taps' pointers
// and weights held in registers.
template <int NP, int NS>
[[gnu::noinline]] int SumTapsFixed(uint16_t* __restrict acc, const Tap16* taps, int n) {
  constexpr int NT = NP + NS;
  const uint8_t* a[NT];
  const uint8_t* b[NP > 0 ? NP : 1];
  __m128i k[NT];
  for (int t = 0; t < NT; ++t) a[t] = taps[t].a, k[t] = _mm_set1_epi16(static_cast<int16_t>(taps[t].k));
  for (int t = 0; t < NP; ++t) b[t] = taps[t].b;
  const __m128i z = _mm_setzero_si128();
  int j = 0;
  for (; j + 16 <= n; j += 16) {
    __m128i lo = z, hi = z;
    for (int t = 0; t < NT; ++t) {
      const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a[t] + j));
      __m128i l = _mm_unpacklo_epi8(va, z), h = _mm_unpackhi_epi8(va, z);
      if (t < NP) {
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b[t < NP ? t : 0] + j));
        l = _mm_add_epi16(l, _mm_unpacklo_epi8(vb, z));
        h = _mm_add_epi16(h, _mm_unpackhi_epi8(vb, z));
      }
      lo = _mm_add_epi16(lo, _mm_mullo_epi16(l, k[t]));
      hi = _mm_add_epi16(hi, _mm_mullo_epi16(h, k[t]));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + j), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + j + 8), hi);
  }
  return j;
}

// The same sums sixteen at a time in AVX2 lanes.
template <int NP, int NS>
FXI_WIDE [[gnu::noinline]] int SumTapsFixedAvx2(uint16_t* __restrict acc, const Tap16* taps, int n) {
  constexpr int NT = NP + NS;
  const uint8_t* a[NT];
  const uint8_t* b[NP > 0 ? NP : 1];
  __m256i k[NT];
  for (int t = 0; t < NT; ++t) a[t] = taps[t].a, k[t] = _mm256_set1_epi16(static_cast<int16_t>(taps[t].k));
  for (int t = 0; t < NP; ++t) b[t] = taps[t].b;
  int j = 0;
  for (; j + 16 <= n; j += 16) {
    __m256i sum = _mm256_setzero_si256();
    for (int t = 0; t < NT; ++t) {
      __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a[t] + j)));
      if (t < NP)
        v = _mm256_add_epi16(v, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b[t < NP ? t : 0] + j))));
      sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(v, k[t]));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + j), sum);
  }
  return j;
}
#endif

// acc[j] = Σ over the taps in 16 bits (non-negative kernels whose sums stay
// below 2^16), all taps of sixteen samples in registers: up to four pairs and
// one lone tap through the fixed loops, others through the general one.
// Pairs come before lone taps.
[[gnu::noinline]] void SumTaps16(uint16_t* __restrict acc, const Tap16* taps, int nt, int n) {
  int j = 0;
#if defined(__SSE2__)
  int np = 0;
  while (np < nt && taps[np].b) ++np;
  const int ns = nt - np;
  if (ns <= 1 && np >= 1 && np <= 4) {
    using Fixed = int (*)(uint16_t*, const Tap16*, int);
    static constexpr Fixed kFixed[2][4] = {{SumTapsFixed<1, 0>, SumTapsFixed<2, 0>, SumTapsFixed<3, 0>, SumTapsFixed<4, 0>},
                                           {SumTapsFixed<1, 1>, SumTapsFixed<2, 1>, SumTapsFixed<3, 1>, SumTapsFixed<4, 1>}};
    static constexpr Fixed kFixedAvx2[2][4] = {
        {SumTapsFixedAvx2<1, 0>, SumTapsFixedAvx2<2, 0>, SumTapsFixedAvx2<3, 0>, SumTapsFixedAvx2<4, 0>},
        {SumTapsFixedAvx2<1, 1>, SumTapsFixedAvx2<2, 1>, SumTapsFixedAvx2<3, 1>, SumTapsFixedAvx2<4, 1>}};
    j = (WideVectors() ? kFixedAvx2 : kFixed)[ns][np - 1](acc, taps, n);
  }
  const __m128i z = _mm_setzero_si128();
  for (; j + 16 <= n; j += 16) {
    __m128i lo = z, hi = z;
    for (int t = 0; t < nt; ++t) {
      const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[t].a + j));
      __m128i l = _mm_unpacklo_epi8(va, z), h = _mm_unpackhi_epi8(va, z);
      if (taps[t].b) {
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps[t].b + j));
        l = _mm_add_epi16(l, _mm_unpacklo_epi8(vb, z));
        h = _mm_add_epi16(h, _mm_unpackhi_epi8(vb, z));
      }
      if (taps[t].k != 1) {
        const __m128i k = _mm_set1_epi16(static_cast<int16_t>(taps[t].k));
        l = _mm_mullo_epi16(l, k);
        h = _mm_mullo_epi16(h, k);
      }
      lo = _mm_add_epi16(lo, l);
      hi = _mm_add_epi16(hi, h);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + j), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + j + 8), hi);
  }
#endif
  for (; j < n; ++j) {
    uint16_t v = 0;
    for (int t = 0; t < nt; ++t) v = static_cast<uint16_t>(v + taps[t].k * (taps[t].a[j] + (taps[t].b ? taps[t].b[j] : 0)));
    acc[j] = v;
  }
}

template <class Acc>
void LinearRows(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels,
                const int32_t* kernel, int n, int anchor, int divisor, bool rows, bool small, bool narrow) {
  const int C = channels == 1 ? 1 : 4, width = roi.width * C;
  const Divider div(static_cast<uint32_t>(divisor));
  const SmallDivider smallDiv(static_cast<uint32_t>(divisor));
  const uint32_t half = static_cast<uint32_t>(divisor) / 2;
  // Sums of 256 divisors saturate anyway; the single-precision quotients need x + half < 2^24.
  const int32_t limit = static_cast<int32_t>(std::min<int64_t>(int64_t{256} * divisor, (int64_t{1} << 24) - 1 - half));
  std::vector<Acc> accRow(width);
  std::vector<uint16_t> acc16(narrow ? width : 0);
  std::vector<Tap16> taps(narrow ? n : 0);
  Acc* __restrict acc = accRow.data();
  for (int y = 0; y < roi.height; ++y) {
    if constexpr (std::is_same_v<Acc, int32_t>) {
      if (narrow) {
        // Mirrored taps of one weight share a multiply; zero weights drop out.
        auto in = [&](int i) { return rows ? RowOf(src, srcStep, y) + (anchor - i) * C : RowOf(src, srcStep, y + anchor - i); };
        int nt = 0;
        for (int i = 0; i < n - 1 - i; ++i)
          if (kernel[i] && kernel[i] == kernel[n - 1 - i]) taps[nt++] = Tap16{in(i), in(n - 1 - i), static_cast<uint16_t>(kernel[i])};
        for (int i = 0; i < n; ++i)
          if (kernel[i] && (2 * i + 1 == n || kernel[i] != kernel[n - 1 - i]))
            taps[nt++] = Tap16{in(i), nullptr, static_cast<uint16_t>(kernel[i])};
        SumTaps16(acc16.data(), taps.data(), nt, width);
        DivideToBytes16(acc16.data(), RowOf(dst, dstStep, y), width, static_cast<uint16_t>(divisor),
                        static_cast<uint16_t>(half), channels == 3);
        continue;
      }
    }
    for (int j = 0; j < width; ++j) acc[j] = 0;
    for (int i = 0; i < n; ++i) {
      const int off = anchor - i;
      const uint8_t* __restrict in = rows ? RowOf(src, srcStep, y) + off * C : RowOf(src, srcStep, y + off);
      if constexpr (std::is_same_v<Acc, int32_t>) {
        MulAdd(acc, in, width, static_cast<int16_t>(kernel[i]));
      } else {
        const Acc k = kernel[i];
        for (int j = 0; j < width; ++j) acc[j] += k * static_cast<Acc>(in[j]);
      }
    }
    uint8_t* out = RowOf(dst, dstStep, y);
    if constexpr (std::is_same_v<Acc, int32_t>) {
      if (small) {
        DivideToBytes(acc, out, width, smallDiv, static_cast<int32_t>(half), limit, channels == 3);
        continue;
      }
    }
    if (small) Quotients(acc, out, width, smallDiv, static_cast<Acc>(half), channels == 3);
    else if (divisor < (1 << 24)) Quotients(acc, out, width, div, static_cast<Acc>(half), channels == 3);
    else Quotients(acc, out, width, PlainDivider{divisor}, static_cast<Acc>(half), channels == 3);
  }
}

// Shared by the row and column filters; triangle kernels of 8 taps and more
// take the running-sum path unless `taps` asks for the tap loop.
bool Linear(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels, const int32_t* kernel,
            int n, int anchor, int divisor, bool rows, bool taps = false) {
  if ((channels != 1 && channels != 3 && channels != 4) || !kernel || n < 1 || divisor < 1) return false;
  const int bpp = channels == 1 ? 1 : 4;
  if (!ViewOk(src, srcStep, roi, bpp) || !ViewOk(dst, dstStep, roi, bpp)) return false;
  if (!taps && n >= 8 && IsTriangleKernel(kernel, n)) {
    TriangleFilter(src, srcStep, dst, dstStep, roi, channels, n, anchor, divisor, rows);
    return true;
  }
  int64_t weight = 0;
  for (int i = 0; i < n; ++i) weight += std::llabs(kernel[i]);
  const bool small = weight * 255 + divisor / 2 < (int64_t{1} << 24) && divisor < (1 << 24);
  bool positive = true;
  for (int i = 0; i < n; ++i) positive = positive && kernel[i] >= 0;
  const bool narrow = small && positive && weight * 255 + divisor / 2 < 65536 && divisor < 21845;
  if (weight * 255 < (int64_t{1} << 31) && weight < 32768)
    LinearRows<int32_t>(src, srcStep, dst, dstStep, roi, channels, kernel, n, anchor, divisor, rows, small, narrow);
  else
    LinearRows<int64_t>(src, srcStep, dst, dstStep, roi, channels, kernel, n, anchor, divisor, rows, false, false);
  return true;
}

#if defined(__SSE2__)
// Pick's first n / 32 × 32 bytes in AVX2 lanes; returns how many.
template <bool Max>
FXI_WIDE [[gnu::noinline]] int PickAvx2(uint8_t* __restrict out, const uint8_t* __restrict a,
                                                    const uint8_t* __restrict b, int n) {
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Max ? _mm256_max_epu8(x, y) : _mm256_min_epu8(x, y));
  }
  return i;
}
#endif

template <bool Max>
[[gnu::noinline]] void Pick(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b, int n) {
  int i = 0;
#if defined(__SSE2__)
  if (n >= 32 && WideVectors()) i = PickAvx2<Max>(out, a, b, n);
#endif
  for (; i < n; ++i) out[i] = Max ? (a[i] > b[i] ? a[i] : b[i]) : (a[i] < b[i] ? a[i] : b[i]);
}

// van Herk / Gil-Werman along columns: dst row y = extreme of source rows
// clamp(y − a + k), k = 0..m − 1, over rowBytes bytes; three passes of
// byte-wise max (or min) per row whatever m is. Padded row i is source row
// clamp(i − a), in blocks of m: row y's window is the suffix extreme of its
// block from y and the prefix extreme of the next block up to y + m − 1.
// Works block by block in strips of columns, so that only three blocks of
// strip rows are held (in cache); a block's outputs are written once the
// next block is read, after the last read of the rows they replace, which
// lets dst be src. done(first, count) follows each block of the last strip:
// those rows are final, and no later read reaches them.
template <bool Max, class Done>
void ColumnExtreme(const uint8_t* src, ptrdiff_t srcStep, uint8_t* dst, ptrdiff_t dstStep, int rowBytes, int H, int m,
                   int a, Done&& done) {
  const int kStrip = std::min(std::max((768 << 10) / (3 * m) / 64 * 64, 64), rowBytes);
  const size_t block = static_cast<size_t>(m) * kStrip;
  std::unique_ptr<uint8_t[]> buf(new uint8_t[3 * block]);
  uint8_t* hc = buf.get();          // suffix extremes of the block being written
  uint8_t* hn = buf.get() + block;  // of the next block
  uint8_t* gn = hn + block;         // prefix extremes of the next block
  auto row = [&](int i) { return src + static_cast<ptrdiff_t>(std::clamp(i - a, 0, H - 1)) * srcStep; };
  for (int x0 = 0; x0 < rowBytes; x0 += kStrip) {
    const int sw = std::min(kStrip, rowBytes - x0);
    auto at = [&](uint8_t* p, int i) { return p + static_cast<size_t>(i) * kStrip; };
    // Suffix extremes of the m rows from s (s + m <= P) into hs, prefix
    // extremes of the first `pre` of them into gs.
    auto scan = [&](int s, uint8_t* hs, uint8_t* gs, int pre) {
      std::memcpy(at(hs, m - 1), row(s + m - 1) + x0, sw);
      for (int i = m - 2; i >= 0; --i) Pick<Max>(at(hs, i), at(hs, i + 1), row(s + i) + x0, sw);
      if (pre > 0) std::memcpy(at(gs, 0), row(s) + x0, sw);
      for (int i = 1; i < pre; ++i) Pick<Max>(at(gs, i), at(gs, i - 1), row(s + i) + x0, sw);
    };
    scan(0, hc, gn, 0);
    for (int b0 = 0; b0 < H; b0 += m) {
      const int outs = std::min(m, H - b0), next = b0 + m;
      // The next block's prefixes up to row b0 + outs − 1 + m − 1; its suffixes when it has outputs.
      if (next < H) scan(next, hn, gn, outs - 1);
      else
        for (int i = 0; i < outs - 1; ++i)
          i == 0 ? (void)std::memcpy(at(gn, 0), row(next) + x0, sw) : Pick<Max>(at(gn, i), at(gn, i - 1), row(next + i) + x0, sw);
      uint8_t* out = dst + static_cast<ptrdiff_t>(b0) * dstStep + x0;
      std::memcpy(out, at(hc, 0), sw);
      for (int i = 1; i < outs; ++i) Pick<Max>(out + static_cast<ptrdiff_t>(i) * dstStep, at(hc, i), at(gn, i - 1), sw);
      std::swap(hc, hn);
      if (x0 + sw == rowBytes) done(b0, outs);
    }
  }
}

// W × H 4-byte pixels (rows of srcStep bytes) into H × W (rows of dstStep).
void Transpose32(const uint8_t* src, ptrdiff_t srcStep, uint8_t* dst, ptrdiff_t dstStep, int W, int H) {
  int y = 0;
#if defined(__SSE2__)
  for (; y + 4 <= H; y += 4) {
    int x = 0;
    for (; x + 4 <= W; x += 4) {
      __m128 r0 = _mm_loadu_ps(reinterpret_cast<const float*>(src + (y + 0) * srcStep + x * 4));
      __m128 r1 = _mm_loadu_ps(reinterpret_cast<const float*>(src + (y + 1) * srcStep + x * 4));
      __m128 r2 = _mm_loadu_ps(reinterpret_cast<const float*>(src + (y + 2) * srcStep + x * 4));
      __m128 r3 = _mm_loadu_ps(reinterpret_cast<const float*>(src + (y + 3) * srcStep + x * 4));
      _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
      _mm_storeu_ps(reinterpret_cast<float*>(dst + (x + 0) * dstStep + y * 4), r0);
      _mm_storeu_ps(reinterpret_cast<float*>(dst + (x + 1) * dstStep + y * 4), r1);
      _mm_storeu_ps(reinterpret_cast<float*>(dst + (x + 2) * dstStep + y * 4), r2);
      _mm_storeu_ps(reinterpret_cast<float*>(dst + (x + 3) * dstStep + y * 4), r3);
    }
    for (; x < W; ++x)
      for (int k = 0; k < 4; ++k) std::memcpy(dst + x * dstStep + (y + k) * 4, src + (y + k) * srcStep + x * 4, 4);
  }
#endif
  for (; y < H; ++y)
    for (int x = 0; x < W; ++x) std::memcpy(dst + x * dstStep + y * 4, src + y * srcStep + x * 4, 4);
}

template <bool Max>
bool Morph(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int mw, int mh, int ax, int ay) {
  if (!ViewOk(src, srcStep, roi, 4) || !ViewOk(dst, dstStep, roi, 4) || mw < 1 || mh < 1 || ax < 0 || ax >= mw ||
      ay < 0 || ay >= mh || mw > 1 << 16 || mh > 1 << 16)
    return false;
  const int W = roi.width, H = roi.height;
  // Columns into the destination (in place too); each block of finished
  // rows then in bands of up to kBand rows while they are in cache: a band
  // transposed, its rows' extremes as columns, transposed back.
  constexpr int kBand = 32;
  std::unique_ptr<uint8_t[]> t(new uint8_t[static_cast<size_t>(W) * kBand * 4]);
  auto rowsOf = [&](int first, int count) {
    for (int y0 = first; y0 < first + count; y0 += kBand) {
      const int rows = std::min(kBand, first + count - y0);
      uint8_t* band = dst + static_cast<ptrdiff_t>(y0) * dstStep;
      Transpose32(band, dstStep, t.get(), rows * 4, W, rows);
      ColumnExtreme<Max>(t.get(), rows * 4, t.get(), rows * 4, rows * 4, W, mw, ax, [](int, int) {});
      Transpose32(t.get(), rows * 4, band, dstStep, rows, W);
    }
  };
  ColumnExtreme<Max>(src, srcStep, dst, dstStep, W * 4, H, mh, ay, rowsOf);
  return true;
}

#if defined(__SSE2__)
// Eight bytes as floats.
FXI_WIDE [[gnu::always_inline]] inline __m256 FloatLanes(const uint8_t* p) {
  return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

// The float filter's sums for the first n / 16 × 16 bytes of a piece, each
// lane's taps in the plain loop's order (row by row), product then sum:
// acc[t] = Σ k(j, i) × top[t − j × step − 4i]. Returns how many.
[[gnu::noinline]] int FloatSumsSse2(float* __restrict acc, const uint8_t* top, ptrdiff_t step, const float* kernel,
                                    int size, int pixel, int n) {
  const __m128i z = _mm_setzero_si128();
  int t = 0;
  for (; t + 16 <= n; t += 16) {
    __m128 a0 = _mm_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
    const float* k = kernel;
    for (int j = 0; j < size; ++j) {
      const uint8_t* r = top - j * step + t;
      for (int i = 0; i < size; ++i, ++k) {
        const __m128 w = _mm_set1_ps(*k);
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r - i * pixel));
        const __m128i lo = _mm_unpacklo_epi8(b, z), hi = _mm_unpackhi_epi8(b, z);
        a0 = _mm_add_ps(a0, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, z))));
        a1 = _mm_add_ps(a1, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, z))));
        a2 = _mm_add_ps(a2, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, z))));
        a3 = _mm_add_ps(a3, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, z))));
      }
    }
    _mm_storeu_ps(acc + t, a0);
    _mm_storeu_ps(acc + t + 4, a1);
    _mm_storeu_ps(acc + t + 8, a2);
    _mm_storeu_ps(acc + t + 12, a3);
  }
  return t;
}

// The same sums 32 bytes at a time in AVX2 lanes.
FXI_WIDE [[gnu::noinline]] int FloatSumsAvx2(float* __restrict acc, const uint8_t* top, ptrdiff_t step,
                                                         const float* kernel, int size, int pixel, int n) {
  int t = 0;
  for (; t + 32 <= n; t += 32) {
    __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
    const float* k = kernel;
    for (int j = 0; j < size; ++j) {
      const uint8_t* r = top - j * step + t;
      for (int i = 0; i < size; ++i, ++k) {
        const __m256 w = _mm256_set1_ps(*k);
        const uint8_t* p = r - i * pixel;
        a0 = _mm256_add_ps(a0, _mm256_mul_ps(w, FloatLanes(p)));
        a1 = _mm256_add_ps(a1, _mm256_mul_ps(w, FloatLanes(p + 8)));
        a2 = _mm256_add_ps(a2, _mm256_mul_ps(w, FloatLanes(p + 16)));
        a3 = _mm256_add_ps(a3, _mm256_mul_ps(w, FloatLanes(p + 24)));
      }
    }
    _mm256_storeu_ps(acc + t, a0);
    _mm256_storeu_ps(acc + t + 8, a1);
    _mm256_storeu_ps(acc + t + 16, a2);
    _mm256_storeu_ps(acc + t + 24, a3);
  }
  return t;
}
#endif

int FloatSums(float* acc, const uint8_t* top, ptrdiff_t step, const float* kernel, int size, int pixel, int n) {
  int t = 0;
#if defined(__SSE2__)
  if (WideVectors()) t = FloatSumsAvx2(acc, top, step, kernel, size, pixel, n);
  t += FloatSumsSse2(acc + t, top + t, step, kernel, size, pixel, n - t);
#endif
  return t;
}

// Bytes of the first n / 16 × 16 sums as the plain loop rounds them: 0 up
// to 0 (and for NaN), 255 from 255, else s + 0.5 truncated. Returns how many.
int FloatBytes(const float* acc, uint8_t* out, int n) {
  int t = 0;
#if defined(__SSE2__)
  const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
  auto ints = [&](const float* p) {
    return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(p), lo), hi), half));
  };
  for (; t + 16 <= n; t += 16) {
    const __m128i a = _mm_packs_epi32(ints(acc + t), ints(acc + t + 4));
    const __m128i b = _mm_packs_epi32(ints(acc + t + 8), ints(acc + t + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t), _mm_packus_epi16(a, b));
  }
#endif
  return t;
}

// The float 2-D filter on pixels of `pixel` bytes (4 or 1), each byte by
// itself; fast: the vector sums and bytes beside the plain loop.
bool FloatFilter(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const float* kernel, int size,
                 int anchor, int pixel, bool fast) {
  if (!kernel || size < 1 || size > 1024 || !ViewOk(src, srcStep, roi, pixel) || !ViewOk(dst, dstStep, roi, pixel))
    return false;
  const int n = roi.width * pixel;
  // A row in pieces of the sums' own scratch (each sum adds its taps in the
  // same order whatever the piece), so that a band allocates nothing.
  auto rows = [&](int first, int end) {
    constexpr int kPiece = 1024;
    float acc[kPiece];
    for (int y = first; y < end; ++y)
      for (int t0 = 0; t0 < n; t0 += kPiece) {
        const int m = std::min(kPiece, n - t0);
        const uint8_t* top = RowOf(src, srcStep, y + anchor) + anchor * pixel + t0;
        const int v = fast ? FloatSums(acc, top, srcStep, kernel, size, pixel, m) : 0;
        std::fill(acc + v, acc + m, 0.0f);
        for (int j = 0; j < size; ++j)
          for (int i = 0; i < size; ++i) {
            const float k = kernel[j * size + i];
            const uint8_t* in = top - static_cast<ptrdiff_t>(j) * srcStep - i * pixel;
            for (int t = v; t < m; ++t) acc[t] += k * in[t];
          }
        uint8_t* out = RowOf(dst, dstStep, y) + t0;
        for (int t = fast ? FloatBytes(acc, out, m) : 0; t < m; ++t) {
          const float s = acc[t];
          out[t] = s <= 0 ? 0 : s >= 255.0f ? 255 : static_cast<uint8_t>(s + 0.5f);
        }
      }
  };
  const auto in = ByteSpan(src, srcStep, anchor - size + 1, roi.height - 1 + anchor,
                           int64_t{anchor - size + 1} * pixel, int64_t{anchor} * pixel + n - 1);
  const auto out = ByteSpan(dst, dstStep, 0, roi.height - 1, 0, n - 1);
  // Rows read only the source: independent, in bands, unless the destination
  // is written over the source.
  if (SpansMeet(in, out)) rows(0, roi.height);
  else fxbands::RunRowBands(roi.height, rows);
  return true;
}

}  // namespace

bool FilterRow_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels,
                  const int32_t* kernel, int kernelSize, int anchor, int divisor) {
  return Linear(src, srcStep, dst, dstStep, roi, channels, kernel, kernelSize, anchor, divisor, true);
}

bool FilterColumn_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels,
                     const int32_t* kernel, int kernelSize, int anchor, int divisor) {
  return Linear(src, srcStep, dst, dstStep, roi, channels, kernel, kernelSize, anchor, divisor, false);
}

bool Filter32f_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const float* kernel,
                      int size, int anchor) {
  return FloatFilter(src, srcStep, dst, dstStep, roi, kernel, size, anchor, 4, true);
}

bool Filter32f_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const float* kernel,
                      int size, int anchor) {
  return FloatFilter(src, srcStep, dst, dstStep, roi, kernel, size, anchor, 1, true);
}

bool FilterLowpass5x5_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  if (!ViewOk(src, srcStep, roi, 1) || !ViewOk(dst, dstStep, roi, 1)) return false;
  std::vector<int> col(roi.width + 4);
  for (int y = 0; y < roi.height; ++y) {
    std::fill(col.begin(), col.end(), 0);
    for (int j = -2; j <= 2; ++j) {
      const uint8_t* in = RowOf(src, srcStep, y + j) - 2;
      for (int x = 0; x < roi.width + 4; ++x) col[x] += in[x];
    }
    uint8_t* out = RowOf(dst, dstStep, y);
    for (int x = 0; x < roi.width; ++x)
      out[x] = static_cast<uint8_t>((col[x] + col[x + 1] + col[x + 2] + col[x + 3] + col[x + 4] + 13) / 25);
  }
  return true;
}

bool Dilate_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int maskW, int maskH,
                   int anchorX, int anchorY) {
  return Morph<true>(src, srcStep, dst, dstStep, roi, maskW, maskH, anchorX, anchorY);
}

bool Erode_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int maskW, int maskH,
                  int anchorX, int anchorY) {
  return Morph<false>(src, srcStep, dst, dstStep, roi, maskW, maskH, anchorX, anchorY);
}

namespace reference {
bool Filter32f_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const float* kernel,
                      int size, int anchor) {
  return FloatFilter(src, srcStep, dst, dstStep, roi, kernel, size, anchor, 4, false);
}

bool Filter32f_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const float* kernel,
                      int size, int anchor) {
  return FloatFilter(src, srcStep, dst, dstStep, roi, kernel, size, anchor, 1, false);
}

bool FilterRow_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels,
                  const int32_t* kernel, int kernelSize, int anchor, int divisor) {
  return Linear(src, srcStep, dst, dstStep, roi, channels, kernel, kernelSize, anchor, divisor, true, true);
}

bool FilterColumn_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels,
                     const int32_t* kernel, int kernelSize, int anchor, int divisor) {
  return Linear(src, srcStep, dst, dstStep, roi, channels, kernel, kernelSize, anchor, divisor, false, true);
}

// The box as a mask with every element set.
bool Dilate_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int mw, int mh, int ax,
                   int ay) {
  if (mw < 1 || mh < 1 || mw > 1 << 14 || mh > 1 << 14) return false;
  const std::vector<uint8_t> box(static_cast<size_t>(mw) * mh, 1);
  return reference::DilateMask_8u_C4R(src, srcStep, dst, dstStep, roi, box.data(), Size{mw, mh}, ax, ay);
}
}  // namespace reference

}  // namespace fxi
