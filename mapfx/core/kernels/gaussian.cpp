/*
 * Blurs pixel lines with a one-dimensional Gaussian, along rows or along columns, so a
 * two-dimensional blur takes one pass of each. The public functions fix sample type, channel count
 * and direction, and Gauss packs the arguments and hands the lines to RunBands. Each kernel call
 * builds its own taps and scratch memory, so bands share only the read-only parameters and the
 * pixel buffers. The selective functions and those in gaussref run the simple 64-bit kernel, and
 * the others run a faster one that sums in 32 bits. Both pad a line by repeating its end pixels
 * and copy the fourth channel of colour pixels unfiltered.
 */
#include "mapfx/core/kernels/gaussian.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/lines.h"
#include "mapfx/core/kernels/pixel.h"
#include "platform/imaging/simd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The normal density at x. Sigma must not be 0, which BuildTaps ensures by keeping its radius at
// 0.01 or more; the constant factor cancels when the taps are normalised.
long double Gaussian(long double x, long double sigma) {
  const long double pi = 3.141592653589793238462643383279502884L;
  long double e = -std::pow(x, 2.0L) / (2 * std::pow(sigma, 2.0L));
  return std::pow(2.718281828459045235360287471352662498L, e) / (std::sqrt(2 * pi) * sigma);
}

namespace {

// Pixels repeated at each end of a line. This must not fall below the furthest reach of a tap, 63
// at the largest radius.
constexpr int kPad = 64;
// The radius limit of 63 gives at most 64 half taps, so 2 x 64 - 1 taps in all. The half arrays of
// 64 entries depend on the same limit.
constexpr int kMaxTaps = 127;

struct GaussParams {
  fxlines::LineBuffers buf;
  float radius;
  float extent;  // 16-bit members; 0 for the others
  bool selective;
  // Share of the largest squared colour distance, held to 0..1 by the kernel; read only when
  // selective is set.
  float threshold;
};

// Fills taps (2N - 1 entries) and answers their count.
int BuildTaps(const GaussParams& p, int scale, int32_t* taps, long double* half) {
  // The extent widens the reach without changing sigma: radius 4 and extent 2 give r = 8 and sigma
  // 8 / 4 = 2. A negative or non-finite extent counts as 1. Once r is clamped, sigma follows the
  // clamped value.
  double extent = p.extent > 0 && std::isfinite(p.extent) ? double{p.extent} : 1.0;
  double r = p.extent != 0 ? double{p.radius} * extent : double{p.radius};
  r = r >= 0.01 ? (r <= 63 ? r : 63) : 0.01;  // NaN gives 0.01
  long double sigma = p.extent != 0 ? r / (2 * extent) : r / 2;
  int u = static_cast<int>(r);
  int n = u + 1 < 2 ? 2 : u + 1;
  long double total = 0;
  for (int i = 0; i < n; ++i) half[i] = Gaussian(i, sigma);
  // The outermost tap is weighted by the fraction of the radius, so the kernel grows smoothly: r =
  // 2.5 halves it, and r = 2 makes it 0, which equals the two-entry kernel just below 2.
  if (n > 2) half[n - 1] *= static_cast<long double>(r - u);
  total = half[0];
  // Each entry except the centre stands for two taps, hence the factor 2 in the total.
  for (int i = 1; i < n; ++i) total += 2 * half[i];
  for (int i = 0; i < n; ++i) half[i] /= total;
  int t = 2 * n - 1;
  // Mirrors the half around entry n - 1. Truncation keeps the sum of the taps at or below scale,
  // which the 32-bit sums of the fast kernel rely on.
  for (int j = 0; j < t; ++j) taps[j] = static_cast<int32_t>(half[std::abs(j - (n - 1))] * scale);
  return t;
}

// T sample type, C channels (1: all filtered; 4: channels 0..2 filtered, 3 copied).
template <typename T, int C, bool Columns>
unsigned GaussKernel(BandWork* w) {
  const GaussParams& p = *static_cast<const GaussParams*>(w->params);
  const int n = fxlines::LineLength(p.buf, Columns);
  // The taps follow the line, aligned for their type.
  const size_t lineBytes = ((static_cast<size_t>(n) + 2 * kPad) * C * sizeof(T) + 7) & ~size_t{7};
  uint8_t* scratch = static_cast<uint8_t*>(std::malloc(lineBytes + kMaxTaps * sizeof(int32_t)));
  // FinishBand is called on each way out, including this one, where the band's lines stay
  // unwritten and 1 is returned.
  if (!scratch) {
    FinishBand(w);
    return 1;
  }
  T* line = reinterpret_cast<T*>(scratch);
  int32_t* taps = reinterpret_cast<int32_t*>(scratch + lineBytes);
  long double half[64];
  const bool wide = sizeof(T) == 2 && C == 4;
  // In selective mode the scale cancels out, because the sums are divided by the weight of the
  // taps used.
  const int scale = p.selective && wide ? 32767 : 65535;
  const int t = BuildTaps(p, scale, taps, half);
  const int reach = t / 2;
  const int filtered = C == 1 ? 1 : 3;
  // 195075 is 3 x 255 x 255, the largest squared distance of three 8-bit channels. A threshold of
  // 0.1 allows 19507; NaN or a negative value allows 0, so only neighbours at distance 0 count.
  const int64_t limit = fxpix::TruncSat(
      (p.threshold >= 0 ? (p.threshold <= 1 ? double{p.threshold} : 1.0) : 0.0) * 195075, 0, 195075);
  constexpr size_t px = C * sizeof(T);
  for (int l = w->first; l < w->end; ++l) {
    // The whole line is copied before any of it is written, so source and destination may be the
    // same buffer. Columns also become contiguous here.
    for (int i = 0; i < n; ++i)
      std::memcpy(line + (kPad + i) * C, fxlines::Element<const T>(p.buf.src, p.buf.srcStride, Columns, l, i, px), px);
    for (int i = 0; i < kPad; ++i) {
      std::memcpy(line + i * C, line + kPad * C, px);
      std::memcpy(line + (kPad + n + i) * C, line + (kPad + n - 1) * C, px);
    }
    for (int i = 0; i < n; ++i) {
      T* out = fxlines::Element<T>(p.buf.dst, p.buf.dstStride, Columns, l, i, px);
      const T* centre = line + (kPad + i) * C;
      const T* win = centre - reach * C;
      if (!p.selective) {
        for (int c = 0; c < filtered; ++c) {
          int64_t sum = 0;
          for (int j = 0; j < t; ++j) sum += int64_t{taps[j]} * win[j * C + c];
          // The taps add up to at most 65535 while the shift divides by 65536, and it rounds down:
          // with a single tap of 65535, a sample of 200 gives 199 and -200 stays -200.
          out[c] = static_cast<T>(sum >> 16);
        }
      } else {
        int64_t sums[3] = {0, 0, 0}, weight = 0;
        for (int j = 0; j < t; ++j) {
          const T* nb = win + j * C;
          int64_t dist = 0;
          for (int c = 0; c < 3; ++c) {
            int64_t d = int64_t{centre[c]} - nb[c];
            // Brings 16-bit differences to the 8-bit scale on which limit is defined: a difference
            // of 512 counts as 2.
            if (wide) d >>= 8;
            dist += d * d;
          }
          // Neighbours too far in colour add neither to the sums nor to the weight, so the average
          // covers only similar pixels and edges stay sharp.
          if (dist > limit) continue;
          weight += taps[j];
          for (int c = 0; c < 3; ++c) sums[c] += int64_t{taps[j]} * nb[c];
        }
        // The centre has distance 0 and therefore passes, so its tap is part of the weight; the
        // other branch guards the division.
        for (int c = 0; c < 3; ++c) out[c] = static_cast<T>(weight > 0 ? sums[c] / weight : centre[c]);
      }
      if (C == 4) out[3] = centre[3];
    }
  }
  std::free(scratch);
  FinishBand(w);
  return 0;
}

// The plain members, their sums in 32 bits (the taps add up to at most
// 65535) and their loops running along memory: a row kernel sums tap by tap
// over the whole row; a column kernel gathers a strip of kStrip neighbouring
// columns row by row and sums each output row of the strip from the rows
// around it.
constexpr int kStrip = 32;

// Unsigned 16-bit samples need the unsigned sum: 65535 x 65535 = 4294836225 fits 32 bits only
// without a sign. Signed samples reach at most 65535 x 32768 = 2147450880 in magnitude, which
// int32_t holds.
template <typename T>
using TapSum = std::conditional_t<std::is_same_v<T, uint16_t>, uint32_t, int32_t>;

// acc[k] += tap x in[k] for k < count, in the sums' own arithmetic.
template <typename T, typename Sum>
inline void MulAdd(Sum* acc, const T* in, int count, Sum tap) {
  int k = 0;
#if defined(__SSE2__)
  if constexpr (std::is_same_v<T, int16_t>) {
    // Eight full products of the signed halves; a tap of 2^15 or more is
    // tap - 2^16 there, the 2^16 x sample added back. Sums wrap as Sum does.
    const auto tap16 = static_cast<int16_t>(static_cast<uint16_t>(tap));
    const __m128i t = _mm_set1_epi16(tap16), zero = _mm_setzero_si128();
    const bool high = tap16 < 0;
    for (; k + 8 <= count; k += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
      const __m128i lo = _mm_mullo_epi16(v, t), hi = _mm_mulhi_epi16(v, t);
      // Interleaving the low and high product halves forms whole 32-bit products, in sample order.
      __m128i p0 = _mm_unpacklo_epi16(lo, hi), p1 = _mm_unpackhi_epi16(lo, hi);
      if (high) {
        // With zero as the low half, each sample lands in the upper 16 bits, which is the sample
        // times 65536.
        p0 = _mm_add_epi32(p0, _mm_unpacklo_epi16(zero, v));
        p1 = _mm_add_epi32(p1, _mm_unpackhi_epi16(zero, v));
      }
      __m128i* a = reinterpret_cast<__m128i*>(acc + k);
      _mm_storeu_si128(a, _mm_add_epi32(_mm_loadu_si128(a), p0));
      _mm_storeu_si128(a + 1, _mm_add_epi32(_mm_loadu_si128(a + 1), p1));
    }
  }
#endif
  // Takes the samples left after the groups of eight, and the full count for other sample types.
  for (; k < count; ++k) acc[k] += tap * static_cast<Sum>(in[k]);
}

#if defined(__SSE2__)

// Signed 16-bit lines with taps in 0..65535 of which at most one is 2^15 or
// more: each pair of taps as one multiply-add of the two samples with the
// taps' low halves (a tap of 2^15 or more is tap - 2^16 there, its
// 2^16 x sample added at the end). Sums wrap in 32 bits as Sum does, so any
// order of the terms gives the same sums.
struct TapPairs {
  __m128i pair[(kMaxTaps + 1) / 2];
  int count;  // taps
  int high;   // the tap of 2^15 or more, or -1
  // When false, TapSums leaves all samples to MulAdd, which adds one tap at a time.
  bool usable;
};

TapPairs PairTaps(const int32_t* taps, int t) {
  TapPairs p{};
  p.count = t;
  p.high = -1;
  p.usable = true;
  for (int j = 0; j < t; ++j) {
    if (taps[j] < 0 || taps[j] > 65535) p.usable = false;
    // Two taps of 32768 or more would already add up to 65536, so the taps from BuildTaps hold at
    // most one. The comma keeps the order: usable has to look at an earlier high before j replaces
    // it.
    if (taps[j] >= 32768) p.usable = p.usable && p.high < 0, p.high = j;
  }
  for (int j = 0; j < t; j += 2) {
    // The tap count is odd, so the last pair holds one tap and a 0.
    const uint32_t a = static_cast<uint16_t>(taps[j]), b = j + 1 < t ? static_cast<uint16_t>(taps[j + 1]) : 0;
    // The first tap sits in the low half, matching samples interleaved as a, b: taps 3 and 5 give
    // 5 x 65536 + 3 = 327683.
    p.pair[j / 2] = _mm_set1_epi32(static_cast<int32_t>(b << 16 | a));
  }
  return p;
}

// Sums over the taps of tap j x in[j x stride + k] for k = 0..7.
inline void EightSums(const int16_t* in, ptrdiff_t stride, const TapPairs& p, int32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = zero, hi = zero;
  int j = 0;
  for (; j + 2 <= p.count; j += 2) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j * stride));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (j + 1) * stride));
    // Each 32-bit lane receives a x first tap + b x second tap, so one multiply-add handles two
    // taps for four samples.
    lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), p.pair[j / 2]));
    hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), p.pair[j / 2]));
  }
  // The odd last tap pairs its samples with zeros.
  if (j < p.count) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j * stride));
    lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, zero), p.pair[j / 2]));
    hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, zero), p.pair[j / 2]));
  }
  if (p.high >= 0) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + p.high * stride));
    lo = _mm_add_epi32(lo, _mm_unpacklo_epi16(zero, v));
    hi = _mm_add_epi32(hi, _mm_unpackhi_epi16(zero, v));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), lo);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), hi);
}

// Loads 16 samples for tap j starting at sample k; no alignment is needed.
FXI_WIDE [[gnu::always_inline]] inline __m256i Samples16(const int16_t* in, ptrdiff_t stride, int j, int k) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + j * stride + k));
}

// EightSums of in + k for k = 0, 16, ... while 16 samples remain, two
// groups of eight a register; returns the first k left.
FXI_WIDE int SixteenSums(const int16_t* in, ptrdiff_t stride, const TapPairs& p, int32_t* out, int count) {
  const __m256i zero = _mm256_setzero_si256();
  int k = 0;
  for (; k + 16 <= count; k += 16) {
    // Sums of samples 0-3 and 8-11 in lo, of 4-7 and 12-15 in hi.
    __m256i lo = zero, hi = zero;
    int j = 0;
    for (; j + 2 <= p.count; j += 2) {
      const __m256i a = Samples16(in, stride, j, k), b = Samples16(in, stride, j + 1, k);
      // Unpacking works within each 128-bit half, so both halves need the same tap pair.
      const __m256i pair = _mm256_broadcastsi128_si256(p.pair[j / 2]);
      lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), pair));
      hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), pair));
    }
    if (j < p.count) {
      const __m256i a = Samples16(in, stride, j, k), pair = _mm256_broadcastsi128_si256(p.pair[j / 2]);
      lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, zero), pair));
      hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, zero), pair));
    }
    if (p.high >= 0) {
      const __m256i v = Samples16(in, stride, p.high, k);
      lo = _mm256_add_epi32(lo, _mm256_unpacklo_epi16(zero, v));
      hi = _mm256_add_epi32(hi, _mm256_unpackhi_epi16(zero, v));
    }
    // Joins the low halves for samples 0-7 and then the high halves for 8-15; storing lo and hi
    // directly would leave the sums out of order.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
  }
  return k;
}

#endif

// acc[k] = the sum over the taps of tap j x in[j x stride + k] for k < count.
template <typename T, typename Sum>
inline void TapSums(Sum* acc, const T* in, ptrdiff_t stride, int count, const int32_t* taps, int t,
                    [[maybe_unused]] const void* pairs) {
  int k = 0;
#if defined(__SSE2__)
  if constexpr (std::is_same_v<T, int16_t>) {
    // With SSE2 and signed samples, pairs must come from PairTaps on the same taps, since the
    // leftover samples below are summed from taps itself.
    const TapPairs& p = *static_cast<const TapPairs*>(pairs);
    if (p.usable) {
      // Each stage takes over at the first sample left. With wide vectors a count of 45 runs 32
      // samples by sixteens, 8 by EightSums and the last 5 through MulAdd.
      if (fxi::WideVectors()) k = SixteenSums(in, stride, p, acc, count);
      for (; k + 8 <= count; k += 8) EightSums(in + k, stride, p, acc + k);
    }
  }
#endif
  if (k == count) return;
  // MulAdd accumulates, so its part is cleared first; the vector stages have already stored
  // complete sums below k.
  for (int r = k; r < count; ++r) acc[r] = 0;
  for (int j = 0; j < t; ++j) MulAdd(acc + k, in + j * stride + k, count - k, static_cast<Sum>(taps[j]));
}

template <typename T, int C, bool Columns>
unsigned FastGaussKernel(BandWork* w) {
  using Sum = TapSum<T>;
  const GaussParams& p = *static_cast<const GaussParams*>(w->params);
  const int n = fxlines::LineLength(p.buf, Columns);
  constexpr int kLines = Columns ? kStrip : 1;
  constexpr size_t px = C * sizeof(T);
  // Rows: one padded line and a sum per sample. Columns: the padded strip and a sum per sample of a strip row.
  const size_t samples = (static_cast<size_t>(n) + 2 * kPad) * kLines * C;
  const size_t sums = Columns ? size_t{kStrip} * C : static_cast<size_t>(n) * C;
  // Rounding up to 8 bytes keeps the sums and taps behind the samples aligned for their types.
  const size_t lineBytes = (samples * sizeof(T) + 7) & ~size_t{7};
  uint8_t* scratch =
      static_cast<uint8_t*>(std::malloc(lineBytes + sums * sizeof(Sum) + kMaxTaps * sizeof(int32_t)));
  if (!scratch) {
    FinishBand(w);
    return 1;
  }
  T* buf = reinterpret_cast<T*>(scratch);
  Sum* acc = reinterpret_cast<Sum*>(scratch + lineBytes);
  int32_t* taps = reinterpret_cast<int32_t*>(scratch + lineBytes + sums * sizeof(Sum));
  long double half[64];
  // The scale has to stay 65535, as a larger one could overflow the 32-bit sums.
  const int t = BuildTaps(p, 65535, taps, half);
  const int reach = t / 2;
  constexpr int filtered = C == 1 ? 1 : 3;
#if defined(__SSE2__)
  const TapPairs tapPairs = PairTaps(taps, t);
  const void* pairs = &tapPairs;
#else
  const void* pairs = nullptr;
#endif
  for (int l0 = w->first; l0 < w->end; l0 += kLines) {
    // The last strip may be narrower, but rows in the buffer stay kRowSamples apart, so the
    // offsets do not change.
    const int lines = std::min(kLines, w->end - l0);
    const int span = lines * C;  // samples of one strip row (rows: of one pixel)
    constexpr int kRowSamples = kLines * C;
    // Element i of the lines at buf + (kPad + i) x kRowSamples; the ends repeat.
    if (Columns) {
      // Neighbouring columns lie side by side in an image row, so one copy gathers a strip row.
      // The whole strip is read before put writes any of it.
      for (int i = 0; i < n; ++i)
        std::memcpy(buf + (kPad + i) * kRowSamples,
                    fxlines::Element<const T>(p.buf.src, p.buf.srcStride, Columns, l0, i, px), lines * px);
    } else {
      std::memcpy(buf + kPad * C, fxlines::Element<const T>(p.buf.src, p.buf.srcStride, Columns, l0, 0, px), n * px);
    }
    for (int i = 0; i < kPad; ++i) {
      std::memcpy(buf + i * kRowSamples, buf + kPad * kRowSamples, lines * px);
      std::memcpy(buf + (kPad + n + i) * kRowSamples, buf + (kPad + n - 1) * kRowSamples, lines * px);
    }
    // Writes element i of each line in the strip from its sums. The fourth channel comes from the
    // buffer because the destination may have overwritten the source.
    auto put = [&](int i, const Sum* s) {
      for (int b = 0; b < lines; ++b) {
        T* out = fxlines::Element<T>(p.buf.dst, p.buf.dstStride, Columns, l0 + b, i, px);
        for (int c = 0; c < filtered; ++c) out[c] = static_cast<T>(s[b * C + c] >> 16);
        if (C == 4) out[3] = buf[(kPad + i) * kRowSamples + b * C + 3];
      }
    };
    if (C == 4) {
      // Colour: each sum in a register, over the taps of its own channel.
      for (int i = 0; i < n; ++i) {
        const T* in = buf + (kPad - reach + i) * kRowSamples;
        for (int k = 0; k < span; ++k) {
          // The sum of the fourth channel is left unset; put never reads it.
          if (k % C == 3) continue;
          Sum sum = 0;
          for (int j = 0; j < t; ++j) sum += static_cast<Sum>(taps[j]) * static_cast<Sum>(in[j * kRowSamples + k]);
          acc[k] = sum;
        }
        put(i, acc);
      }
    } else if (!Columns) {
      // One call covers the row: tap j reads the line shifted by j samples, and acc ends with one
      // sum per output pixel.
      TapSums(acc, buf + (kPad - reach) * C, C, n * C, taps, t, pairs);
      for (int i = 0; i < n; ++i) put(i, acc + i * C);
    } else {
      for (int i = 0; i < n; ++i) {
        // The window moves down one strip row per output row, and the taps step from row to row.
        TapSums(acc, buf + (kPad - reach + i) * kRowSamples, kRowSamples, span, taps, t, pairs);
        put(i, acc);
      }
    }
  }
  std::free(scratch);
  FinishBand(w);
  return 0;
}

// Empty sizes and null buffers answer 0 before any band starts; otherwise the result is that of
// RunBands.
template <typename T, int C, bool Columns, typename P>
int Gauss(int width, int height, const P* src, int srcStride, P* dst, int dstStride, float radius, float extent,
          bool selective, float threshold, bool plainLoop = false) {
  if (width <= 0 || height <= 0 || !src || !dst) return 0;
  GaussParams p{{width, height, reinterpret_cast<const uint8_t*>(src), srcStride, reinterpret_cast<uint8_t*>(dst),
                 dstStride},
                radius, extent, selective, threshold};
  // Only GaussKernel compares colours, so selective work goes there; plainLoop sends ordinary
  // blurs the same way.
  const BandKernel kernel = selective || plainLoop ? GaussKernel<T, C, Columns> : FastGaussKernel<T, C, Columns>;
  return RunBands(fxlines::LineCount(p.buf, Columns), kernel, &p);
}

}  // namespace

// An extent of 0 would select the rule for the other formats in BuildTaps, so it is replaced by 1,
// which keeps the radius as given.
int GaussianRows16(int w, int h, const int16_t* s, int ss, int16_t* d, int ds, float size, float extent) {
  return Gauss<int16_t, 1, false>(w, h, s, ss, d, ds, size, extent == 0 ? 1.0f : extent, false, 0);
}
int GaussianColumns16(int w, int h, const int16_t* s, int ss, int16_t* d, int ds, float size, float extent) {
  return Gauss<int16_t, 1, true>(w, h, s, ss, d, ds, size, extent == 0 ? 1.0f : extent, false, 0);
}
// Of the four radii only the first is used, for all three filtered channels. Pixels are handled as
// four separate bytes.
int GaussianRowsARGB(int w, int h, const uint32_t* s, int ss, uint32_t* d, int ds, float r0, float, float, float) {
  return Gauss<uint8_t, 4, false>(w, h, s, ss, d, ds, r0, 0, false, 0);
}
int GaussianColumnsARGB(int w, int h, const uint32_t* s, int ss, uint32_t* d, int ds, float r0, float, float,
                        float) {
  return Gauss<uint8_t, 4, true>(w, h, s, ss, d, ds, r0, 0, false, 0);
}
// A pixel is four 16-bit samples, so the widths count pixels and not samples.
int GaussianRows64(int w, int h, const uint16_t* s, int ss, uint16_t* d, int ds, float r0, float, float, float) {
  return Gauss<uint16_t, 4, false>(w, h, s, ss, d, ds, r0, 0, false, 0);
}
int GaussianColumns64(int w, int h, const uint16_t* s, int ss, uint16_t* d, int ds, float r0, float, float, float) {
  return Gauss<uint16_t, 4, true>(w, h, s, ss, d, ds, r0, 0, false, 0);
}
int SelectiveGaussianRowsARGB(int w, int h, const uint32_t* s, int ss, uint32_t* d, int ds, float r0, float, float,
                              float, float threshold) {
  return Gauss<uint8_t, 4, false>(w, h, s, ss, d, ds, r0, 0, true, threshold);
}
int SelectiveGaussianColumnsARGB(int w, int h, const uint32_t* s, int ss, uint32_t* d, int ds, float r0, float,
                                 float, float, float threshold) {
  return Gauss<uint8_t, 4, true>(w, h, s, ss, d, ds, r0, 0, true, threshold);
}
// The threshold means the same as for 8-bit pixels, since differences are reduced to that scale
// before the comparison.
int SelectiveGaussianRows64(int w, int h, const uint16_t* s, int ss, uint16_t* d, int ds, float r0, float, float,
                            float, float threshold) {
  return Gauss<uint16_t, 4, false>(w, h, s, ss, d, ds, r0, 0, true, threshold);
}
int SelectiveGaussianColumns64(int w, int h, const uint16_t* s, int ss, uint16_t* d, int ds, float r0, float,
                               float, float, float threshold) {
  return Gauss<uint16_t, 4, true>(w, h, s, ss, d, ds, r0, 0, true, threshold);
}

namespace gaussref {
// The last argument forces the plain kernel; parameters and taps are otherwise those of the
// function of the same name above, so the outputs can be compared sample by sample.
int GaussianRows16(int w, int h, const int16_t* s, int ss, int16_t* d, int ds, float size, float extent) {
  return Gauss<int16_t, 1, false>(w, h, s, ss, d, ds, size, extent == 0 ? 1.0f : extent, false, 0, true);
}
int GaussianColumns16(int w, int h, const int16_t* s, int ss, int16_t* d, int ds, float size, float extent) {
  return Gauss<int16_t, 1, true>(w, h, s, ss, d, ds, size, extent == 0 ? 1.0f : extent, false, 0, true);
}
int GaussianRowsARGB(int w, int h, const uint32_t* s, int ss, uint32_t* d, int ds, float r0) {
  return Gauss<uint8_t, 4, false>(w, h, s, ss, d, ds, r0, 0, false, 0, true);
}
int GaussianColumnsARGB(int w, int h, const uint32_t* s, int ss, uint32_t* d, int ds, float r0) {
  return Gauss<uint8_t, 4, true>(w, h, s, ss, d, ds, r0, 0, false, 0, true);
}
int GaussianRows64(int w, int h, const uint16_t* s, int ss, uint16_t* d, int ds, float r0) {
  return Gauss<uint16_t, 4, false>(w, h, s, ss, d, ds, r0, 0, false, 0, true);
}
int GaussianColumns64(int w, int h, const uint16_t* s, int ss, uint16_t* d, int ds, float r0) {
  return Gauss<uint16_t, 4, true>(w, h, s, ss, d, ds, r0, 0, false, 0, true);
}
}  // namespace gaussref
