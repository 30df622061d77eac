#include "platform/imaging/noise.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <cstddef>

#include <emmintrin.h>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/imaging/simd.h"

namespace fxi {

namespace {

inline uint8_t RoundToByte(double v) { return static_cast<uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0)); }

// The series of FastZ, in any lanes (a double or a vector of doubles, the
// same steps on each): 2 atanh(s) = ln((1 + s) / (1 - s)) for small s, and
// the cosine and sine of x within an eighth of a turn.
// (Lanes by reference: no vector crosses a call of the default target.)
template <class V>
[[gnu::always_inline]] inline void AtanhSeries(const V& s, V& out) {
  const V s2 = s * s;
  V p = V{} + 1.0 / 19;
  for (double d : {17.0, 15.0, 13.0, 11.0, 9.0, 7.0, 5.0, 3.0}) p = p * s2 + 1 / d;
  p = p * s2 + 1.0;
  out = 2.0 * s * p;
}

template <class V>
[[gnu::always_inline]] inline void TurnSeries(const V& x, V& c, V& s) {
  const V x2 = x * x;
  c = V{} + 1.0 / 20922789888000.0;  // 1 / 16!
  for (double f : {-1.0 / 87178291200.0, 1.0 / 479001600.0, -1.0 / 3628800.0, 1.0 / 40320.0, -1.0 / 720.0,
                   1.0 / 24.0, -0.5})
    c = c * x2 + f;
  c = c * x2 + 1.0;
  s = V{} + 1.0 / 355687428096000.0;  // 1 / 17!
  for (double f : {-1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0, -1.0 / 5040.0,
                   1.0 / 120.0, -1.0 / 6})
    s = s * x2 + f;
  s = x + x * x2 * s;
}

// n (a whole number 1 .. 2^32 in each lane) as m 2^(e + 32), m in
// [sqrt(1/2), sqrt(2)): the mantissa with the exponent of 1, halved above
// sqrt(2); the exponent (the top bits hold only sign 0 and exponent) read
// as the double 2^52 + it, less 2^52. Every step is exact.
template <int Bytes>
struct BitLanes;
template <>
struct BitLanes<16> {
  typedef unsigned long long type __attribute__((vector_size(16)));
};
template <>
struct BitLanes<32> {
  typedef unsigned long long type __attribute__((vector_size(32)));
};

template <class V>
[[gnu::always_inline]] inline void SplitCount(const V& n, V& m, V& e) {
  using U = typename BitLanes<sizeof(V)>::type;
  const U bits = (U)n;
  m = (V)((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  e = (V)((bits >> 52) | 0x4330000000000000ull) - 4503599627370496.0 - (1023 + 32);
  const U high = (U)(m > 1.4142135623730951);
  m = (V)((high & (U)(m * 0.5)) | (~high & (U)m));
  e = e + (V)(high & (U)(V{} + 1.0));
}

// ln(n / 2^32) for n in 1 .. 2^32, relative error below 1e-15: n = m 2^e
// with m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh(s), s = (m - 1) / (m + 1).
// Branch-free, so a batch of them pipelines.
inline double LogOfCount(uint64_t n) {
  const uint64_t bits = std::bit_cast<uint64_t>(static_cast<double>(n));
  int64_t e = static_cast<int64_t>(bits >> 52) - 1023;
  double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const bool high = m > 1.4142135623730951;
  m = high ? m * 0.5 : m;
  e += high;
  double series;
  AtanhSeries((m - 1) / (m + 1), series);
  return static_cast<double>(e - 32) * 0.6931471805599453 + series;
}

// cos(2 pi k / 2^32), absolute error below 1e-15: the quarter turns are
// taken off exactly, the rest lies within an eighth of a turn.
inline double CosOfTurn(uint32_t k) {
  const uint32_t quarter = (k + 0x20000000u) >> 30;  // nearest quarter turn
  const int32_t rest = static_cast<int32_t>(k - (quarter << 30));
  double c, s;
  TurnSeries(rest * (6.283185307179586 / 4294967296.0), c, s);
  // Quarter 0: cos, 1: -sin, 2: -cos, 3: sin.
  const double v = (quarter & 1) ? s : c;
  return ((quarter + 1) & 2) ? -v : v;
}

inline double FastZ(uint32_t a, uint32_t b) { return std::sqrt(-2.0 * LogOfCount(uint64_t{a} + 1)) * CosOfTurn(b); }

// FastZ for two pairs at once, in SSE2: the same steps lane by lane.
inline __m128d FastZ2(const uint32_t* a, const uint32_t* b) {
  // n = a + 1 as a double: the value with its top bit flipped, as a signed
  // integer, plus 2^31 + 1 (exact).
  const __m128i ai = _mm_xor_si128(_mm_set_epi32(0, 0, static_cast<int>(a[1]), static_cast<int>(a[0])),
                                   _mm_set1_epi32(INT32_MIN));
  const __m128d n = _mm_add_pd(_mm_cvtepi32_pd(ai), _mm_set1_pd(2147483649.0));
  __m128d m, e;
  SplitCount(n, m, e);
  const __m128d onePd = _mm_set1_pd(1.0);
  __m128d series;
  AtanhSeries(_mm_div_pd(_mm_sub_pd(m, onePd), _mm_add_pd(m, onePd)), series);
  const __m128d ln = _mm_add_pd(_mm_mul_pd(e, _mm_set1_pd(0.6931471805599453)), series);
  const __m128d radius = _mm_sqrt_pd(_mm_mul_pd(_mm_set1_pd(-2.0), ln));

  const uint32_t q0 = (b[0] + 0x20000000u) >> 30, q1 = (b[1] + 0x20000000u) >> 30;
  const __m128i rest = _mm_set_epi32(0, 0, static_cast<int32_t>(b[1] - (q1 << 30)), static_cast<int32_t>(b[0] - (q0 << 30)));
  const __m128d x = _mm_mul_pd(_mm_cvtepi32_pd(rest), _mm_set1_pd(6.283185307179586 / 4294967296.0));
  __m128d c, sn;
  TurnSeries(x, c, sn);
  // Quarter 0: cos, 1: -sin, 2: -cos, 3: sin.
  const __m128d odd = _mm_castsi128_pd(_mm_set_epi64x(-static_cast<int64_t>(q1 & 1), -static_cast<int64_t>(q0 & 1)));
  const __m128d flip = _mm_castsi128_pd(_mm_set_epi64x(((q1 + 1) & 2) ? INT64_MIN : 0, ((q0 + 1) & 2) ? INT64_MIN : 0));
  const __m128d v = _mm_or_pd(_mm_and_pd(odd, sn), _mm_andnot_pd(odd, c));
  return _mm_mul_pd(radius, _mm_xor_pd(v, flip));
}

// FastZ2 for four pairs at once (AVX2): the same steps lane by lane.
FXI_WIDE [[gnu::always_inline]] inline __m256d FastZ4(const uint32_t* a, const uint32_t* b) {
  const __m128i ai = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)), _mm_set1_epi32(INT32_MIN));
  const __m256d n = _mm256_add_pd(_mm256_cvtepi32_pd(ai), _mm256_set1_pd(2147483649.0));
  __m256d m, e;
  SplitCount(n, m, e);
  const __m256d onePd = _mm256_set1_pd(1.0);
  __m256d series;
  AtanhSeries(_mm256_div_pd(_mm256_sub_pd(m, onePd), _mm256_add_pd(m, onePd)), series);
  const __m256d ln = _mm256_add_pd(_mm256_mul_pd(e, _mm256_set1_pd(0.6931471805599453)), series);
  const __m256d radius = _mm256_sqrt_pd(_mm256_mul_pd(_mm256_set1_pd(-2.0), ln));

  const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i q = _mm_srli_epi32(_mm_add_epi32(bv, _mm_set1_epi32(0x20000000)), 30);
  const __m128i rest = _mm_sub_epi32(bv, _mm_slli_epi32(q, 30));
  const __m256d x = _mm256_mul_pd(_mm256_cvtepi32_pd(rest), _mm256_set1_pd(6.283185307179586 / 4294967296.0));
  __m256d c, sn;
  TurnSeries(x, c, sn);
  // Quarter 0: cos, 1: -sin, 2: -cos, 3: sin.
  const __m256d odd = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_sub_epi32(_mm_setzero_si128(), _mm_and_si128(q, _mm_set1_epi32(1)))));
  const __m256d flip = _mm256_castsi256_pd(
      _mm256_slli_epi64(_mm256_cvtepu32_epi64(_mm_and_si128(_mm_add_epi32(q, _mm_set1_epi32(1)), _mm_set1_epi32(2))), 62));
  const __m256d v = _mm256_blendv_pd(c, sn, odd);
  return _mm256_mul_pd(radius, _mm256_xor_pd(v, flip));
}

FXI_WIDE [[gnu::noinline]] int GaussianZWide(const uint32_t* a, const uint32_t* b, int count, double* z) {
  int i = 0;
  for (; i + 4 <= count; i += 4) _mm256_storeu_pd(z + i, FastZ4(a + i, b + i));
  return i;
}

// How far the fast sum may lie from the plain one: both evaluations agree
// with the exact value to about 1e-14 of |z| <= 6.7, times sd <= 255; the
// margin is a hundred times that.
constexpr double kSlack = 1e-9;

// The byte from a fast z, or from the plain evaluation where z is too
// close to a rounding edge to decide it.
inline uint8_t Settle(uint8_t v, uint32_t a, uint32_t b, double z, double mean, double sd) {
  const double t = v + (mean + sd * z) + 0.5;
  // floor, then clamped to a byte: truncation equals floor from 0 up.
  auto clamped = [](double u) { return u < 0 ? 0 : (u >= 255 ? 255 : static_cast<int>(u)); };
  const int lo = clamped(t - kSlack), hi = clamped(t + kSlack);
  return lo == hi ? static_cast<uint8_t>(lo) : RoundToByte(v + Noise::GaussianOf(a, b, mean, sd));
}

// Settle over four bytes at a time (AVX2): the same sums and clamps, and
// the plain evaluation for a lane whose bounds disagree. Returns how many
// bytes it settled.
FXI_WIDE [[gnu::noinline]] int SettleWide(uint8_t* bytes, int count, const uint32_t* a, const uint32_t* b,
                                          const double* z, double mean, double sd) {
  const __m256d m = _mm256_set1_pd(mean), s = _mm256_set1_pd(sd), half = _mm256_set1_pd(0.5);
  const __m256d slack = _mm256_set1_pd(kSlack), zero = _mm256_setzero_pd(), top = _mm256_set1_pd(255);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    int32_t four;
    std::memcpy(&four, bytes + i, 4);
    const __m256d v = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(four)));
    const __m256d t = _mm256_add_pd(_mm256_add_pd(v, _mm256_add_pd(m, _mm256_mul_pd(s, _mm256_loadu_pd(z + i)))), half);
    const __m128i lo = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(_mm256_sub_pd(t, slack), zero), top));
    const __m128i hi = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(_mm256_add_pd(t, slack), zero), top));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(lo, hi)) == 0xFFFF) {
      const int32_t out = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(lo, lo), lo));
      std::memcpy(bytes + i, &out, 4);
      continue;
    }
    for (int k = i; k < i + 4; ++k) bytes[k] = Settle(bytes[k], a[k], b[k], z[k], mean, sd);
  }
  return i;
}

// Mix of eight counters at once (AVX2): the same steps lane by lane.
FXI_WIDE [[gnu::always_inline]] inline __m256i MixWide(__m256i x) {
  x = _mm256_xor_si256(x, _mm256_srli_epi32(x, 16));
  x = _mm256_mullo_epi32(x, _mm256_set1_epi32(0x21F0AAAD));
  x = _mm256_xor_si256(x, _mm256_srli_epi32(x, 15));
  x = _mm256_mullo_epi32(x, _mm256_set1_epi32(0x735A2D97));
  return _mm256_xor_si256(x, _mm256_srli_epi32(x, 15));
}

// Eight pairs at a time from the counter `state` (the value before the
// first pair's), `every` pairs apart; returns how many pairs it wrote.
FXI_WIDE [[gnu::noinline]] int PairsEveryWide(uint32_t state, uint32_t* a, uint32_t* b, int n, int every) {
  const uint32_t k = Noise::kStep, apart = 2 * static_cast<uint32_t>(every) * k;
  // Pair i takes counters 2 i every + 1 and 2 i every + 2 steps on.
  __m256i ca = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(state + k)),
                                _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(apart)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
  __m256i cb = _mm256_add_epi32(ca, _mm256_set1_epi32(static_cast<int>(k)));
  const __m256i step = _mm256_set1_epi32(static_cast<int>(8 * apart));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + i), MixWide(ca));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(b + i), MixWide(cb));
    ca = _mm256_add_epi32(ca, step);
    cb = _mm256_add_epi32(cb, step);
  }
  return i;
}

}  // namespace

void Noise::PairsEvery(uint32_t* a, uint32_t* b, int n, int every) {
  int i = WideVectors() ? PairsEveryWide(state_, a, b, n, every) : 0;
  Skip(2 * static_cast<uint64_t>(i) * every);
  for (; i < n; ++i) {
    a[i] = Next();
    b[i] = Next();
    Skip(2 * static_cast<uint64_t>(every - 1));
  }
}

uint8_t AddGaussianBytePlain(uint8_t v, uint32_t a, uint32_t b, double mean, double sd) {
  return RoundToByte(v + Noise::GaussianOf(a, b, mean, sd));
}

uint8_t AddGaussianByte(uint8_t v, uint32_t a, uint32_t b, double mean, double sd) {
  return Settle(v, a, b, FastZ(a, b), mean, sd);
}

void AddGaussianBytesPlain(uint8_t* bytes, int count, Noise& gen, double mean, double sd) {
  for (int i = 0; i < count; ++i) bytes[i] = RoundToByte(bytes[i] + gen.Gaussian(mean, sd));
}

void GaussianZ(const uint32_t* a, const uint32_t* b, int count, double* z) {
  int i = WideVectors() ? GaussianZWide(a, b, count, z) : 0;
  for (; i + 2 <= count; i += 2) _mm_storeu_pd(z + i, FastZ2(a + i, b + i));
  for (; i < count; ++i) z[i] = FastZ(a[i], b[i]);
}

void AddGaussianBatch(uint8_t* bytes, int count, const uint32_t* a, const uint32_t* b, double mean, double sd) {
  constexpr int kBatch = 64;
  double z[kBatch];
  const bool wide = WideVectors();
  for (int start = 0; start < count; start += kBatch) {
    const int n = std::min(kBatch, count - start);
    GaussianZ(a + start, b + start, n, z);
    int i = wide ? SettleWide(bytes + start, n, a + start, b + start, z, mean, sd) : 0;
    for (; i < n; ++i) bytes[start + i] = Settle(bytes[start + i], a[start + i], b[start + i], z[i], mean, sd);
  }
}

void AddGaussianBytes(uint8_t* bytes, int count, Noise& gen, double mean, double sd) {
  // In batches: the values, then every z (independent chains that overlap),
  // then the bytes.
  constexpr int kBatch = 64;
  uint32_t a[kBatch], b[kBatch];
  for (int start = 0; start < count; start += kBatch) {
    const int n = std::min(kBatch, count - start);
    gen.NextPairs(a, b, n);
    AddGaussianBatch(bytes + start, n, a, b, mean, sd);
  }
}

namespace {

// AddGaussianToBytesOf for a fixed set of lanes (so the gathers unroll).
template <unsigned Lanes>
void AddGaussianToLanes(uint8_t* pixels, int count, Noise& gen, double mean, double sd) {
  // Each batch's values for every byte, then the chosen bytes' gathered
  // into one run, noised and put back.
  constexpr int kPixels = 32;
  uint32_t a[kPixels * 4], b[kPixels * 4], ca[kPixels * 4], cb[kPixels * 4];
  uint8_t bytes[kPixels * 4];
  for (int start = 0; start < count; start += kPixels) {
    const int n = std::min(kPixels, count - start);
    uint8_t* px = pixels + static_cast<ptrdiff_t>(start) * 4;
    if constexpr (Lanes == 1) {  // the first byte of each pixel: only its pairs
      gen.PairsEvery(ca, cb, n, 4);
      for (int i = 0; i < n; ++i) bytes[i] = px[4 * i];
      AddGaussianBatch(bytes, n, ca, cb, mean, sd);
      for (int i = 0; i < n; ++i) px[4 * i] = bytes[i];
      continue;
    }
    gen.NextPairs(a, b, 4 * n);
    int k = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < 4; ++j)
        if (Lanes >> j & 1) {
          ca[k] = a[4 * i + j];
          cb[k] = b[4 * i + j];
          bytes[k++] = px[4 * i + j];
        }
    AddGaussianBatch(bytes, k, ca, cb, mean, sd);
    k = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < 4; ++j)
        if (Lanes >> j & 1) px[4 * i + j] = bytes[k++];
  }
}

template <unsigned... L>
void AddGaussianToLanesOf(uint8_t* pixels, int count, Noise& gen, double mean, double sd, unsigned lanes,
                          std::integer_sequence<unsigned, L...>) {
  ((lanes == L ? AddGaussianToLanes<L>(pixels, count, gen, mean, sd) : void()), ...);
}

}  // namespace

void AddGaussianToBytesOf(uint8_t* pixels, int count, Noise& gen, double mean, double sd, unsigned lanes) {
  lanes &= 15;
  if (lanes == 15) return AddGaussianBytes(pixels, count * 4, gen, mean, sd);
  AddGaussianToLanesOf(pixels, count, gen, mean, sd, lanes, std::make_integer_sequence<unsigned, 15>{});
}

}  // namespace fxi
