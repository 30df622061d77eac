// Exact unsigned division by a divisor fixed for a whole call, by a
// multiply-high and one correction step, so inner loops stay free of
// division instructions and vectorise.
#pragma once

#include <cstdint>

namespace fxi {

class Divider {
 public:
  explicit Divider(uint32_t n) : n_(n), m_(static_cast<uint32_t>(0xFFFFFFFFu / n)) {}
  // floor(x / n) for any 32-bit x: the estimate is at most two short
  // (m = floor((2^32 − 1) / n) errs by less than 1 + 1/n over x / n).
  uint32_t operator()(uint32_t x) const {
    uint32_t q = static_cast<uint32_t>((uint64_t{x} * m_) >> 32);
    q += (x - q * n_) >= n_;
    q += (x - q * n_) >= n_;
    return q;
  }
  uint32_t divisor() const { return n_; }

 private:
  uint32_t n_, m_;
};

}  // namespace fxi

namespace fxi {

// floor(x / n) for 0 <= x < 2^24 and 1 <= n < 2^24 in single precision:
// every intermediate is an integer below 2^24 (exact), the estimate x × (1/n)
// is within one of the quotient, and the remainder test corrects it.
// Four lanes per SSE2 instruction where the plain Divider needs two.
class SmallDivider {
 public:
  explicit SmallDivider(uint32_t n) : n_(static_cast<float>(n)), inv_(1.0f / static_cast<float>(n)) {}
  int32_t operator()(int32_t x) const {
    const float fx = static_cast<float>(x);
    int32_t q = static_cast<int32_t>(fx * inv_);
    const float r = fx - static_cast<float>(q) * n_;
    q += (r >= n_ ? 1 : 0) - (r < 0.0f ? 1 : 0);
    return q;
  }
  uint32_t divisor() const { return static_cast<uint32_t>(n_); }

 private:
  float n_, inv_;
};

}  // namespace fxi

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fxi {

// out[j] = min(255, floor((s + half) / n)) for sums s = acc[j] > 0, 0 for
// s <= 0; s is first limited to `limit` (s + half < 2^24). keepFourth
// leaves every fourth byte (alpha of 4-byte pixels) as it is. SSE2 for
// sixteen values at a time beside the plain loop; both give the same bytes.
inline void DivideToBytes(const int32_t* acc, uint8_t* out, int n, const SmallDivider& div, int32_t half,
                          int32_t limit, bool keepFourth) {
  int j = 0;
#if defined(__SSE2__)
  const __m128 nv = _mm_set1_ps(static_cast<float>(div.divisor())), inv = _mm_set1_ps(1.0f / div.divisor());
  const __m128i hv = _mm_set1_epi32(half), lim = _mm_set1_epi32(limit), zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  auto quot = [&](__m128i s) {
    const __m128i pos = _mm_cmpgt_epi32(s, zero);
    __m128i c = _mm_and_si128(s, pos);
    const __m128i over = _mm_cmpgt_epi32(c, lim);
    c = _mm_or_si128(_mm_and_si128(over, lim), _mm_andnot_si128(over, c));
    const __m128 fx = _mm_cvtepi32_ps(_mm_add_epi32(c, hv));
    __m128i q = _mm_cvttps_epi32(_mm_mul_ps(fx, inv));
    const __m128 r = _mm_sub_ps(fx, _mm_mul_ps(_mm_cvtepi32_ps(q), nv));
    q = _mm_sub_epi32(q, _mm_castps_si128(_mm_cmpge_ps(r, nv)));
    q = _mm_add_epi32(q, _mm_castps_si128(_mm_cmplt_ps(r, _mm_setzero_ps())));
    return _mm_and_si128(q, pos);
  };
  for (; j + 16 <= n; j += 16) {
    const __m128i* a = reinterpret_cast<const __m128i*>(acc + j);
    const __m128i lo = _mm_packs_epi32(quot(_mm_loadu_si128(a)), quot(_mm_loadu_si128(a + 1)));
    const __m128i hi = _mm_packs_epi32(quot(_mm_loadu_si128(a + 2)), quot(_mm_loadu_si128(a + 3)));
    __m128i v = _mm_packus_epi16(lo, hi);
    __m128i* o = reinterpret_cast<__m128i*>(out + j);
    if (keepFourth) v = _mm_or_si128(_mm_and_si128(alpha, _mm_loadu_si128(o)), _mm_andnot_si128(alpha, v));
    _mm_storeu_si128(o, v);
  }
#endif
  for (; j < n; ++j) {
    const int32_t s = acc[j];
    const int32_t q = s <= 0 ? 0 : div((s > limit ? limit : s) + half);
    if (!(keepFourth && (j & 3) == 3)) out[j] = static_cast<uint8_t>(q > 255 ? 255 : q);
  }
}

}  // namespace fxi

namespace fxi {

// out[j] = min(255, floor((acc[j] + half) / n)) for 16-bit sums with
// acc[j] + half < 2^16 and 1 <= n < 21845: a 16-bit multiply-high by
// floor((2^16 − 1) / n), at most two short, and two remainder corrections,
// eight lanes per SSE2 instruction; the plain loop beside it.
inline void DivideToBytes16(const uint16_t* acc, uint8_t* out, int count, uint16_t n, uint16_t half, bool keepFourth) {
  int j = 0;
#if defined(__SSE2__)
  const __m128i m = _mm_set1_epi16(static_cast<int16_t>(0xFFFF / n)), nv = _mm_set1_epi16(static_cast<int16_t>(n));
  const __m128i hv = _mm_set1_epi16(static_cast<int16_t>(half)), top = _mm_set1_epi16(255), one = _mm_set1_epi16(1);
  const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
  const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  auto quot = [&](__m128i s) {
    const __m128i x = _mm_add_epi16(s, hv);
    __m128i q = _mm_mulhi_epu16(x, m);
    for (int k = 0; k < 2; ++k) {
      const __m128i r = _mm_sub_epi16(x, _mm_mullo_epi16(q, nv));  // below 3n < 2^16
      // r >= n, unsigned: compare with the sign bits flipped.
      const __m128i ge = _mm_cmpgt_epi16(_mm_xor_si128(r, flip), _mm_xor_si128(_mm_sub_epi16(nv, one), flip));
      q = _mm_sub_epi16(q, ge);
    }
    return _mm_sub_epi16(q, _mm_subs_epu16(q, top));  // min(q, 255)
  };
  // Powers of two: a shift.
  int shift = 0;
  while ((1 << shift) < n) ++shift;
  const bool pow2 = (1 << shift) == n;
  const __m128i sh = _mm_cvtsi32_si128(shift);
  auto shifted = [&](__m128i s) {
    const __m128i q = _mm_srl_epi16(_mm_add_epi16(s, hv), sh);
    return _mm_sub_epi16(q, _mm_subs_epu16(q, top));
  };
  for (; pow2 && j + 16 <= count; j += 16) {
    const __m128i* a = reinterpret_cast<const __m128i*>(acc + j);
    __m128i v = _mm_packus_epi16(shifted(_mm_loadu_si128(a)), shifted(_mm_loadu_si128(a + 1)));
    __m128i* o = reinterpret_cast<__m128i*>(out + j);
    if (keepFourth) v = _mm_or_si128(_mm_and_si128(alpha, _mm_loadu_si128(o)), _mm_andnot_si128(alpha, v));
    _mm_storeu_si128(o, v);
  }
  for (; j + 16 <= count; j += 16) {
    const __m128i* a = reinterpret_cast<const __m128i*>(acc + j);
    __m128i v = _mm_packus_epi16(quot(_mm_loadu_si128(a)), quot(_mm_loadu_si128(a + 1)));
    __m128i* o = reinterpret_cast<__m128i*>(out + j);
    if (keepFourth) v = _mm_or_si128(_mm_and_si128(alpha, _mm_loadu_si128(o)), _mm_andnot_si128(alpha, v));
    _mm_storeu_si128(o, v);
  }
#endif
  for (; j < count; ++j) {
    const unsigned q = (acc[j] + half) / n;
    if (!(keepFourth && (j & 3) == 3)) out[j] = static_cast<uint8_t>(q > 255 ? 255 : q);
  }
}

}  // namespace fxi

#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/imaging/simd.h"

namespace fxi {

// Means of window sums given as differences of a running sum:
// out[i] = (s + n/2) / n with s = p[i + d] − p[i] (wrapping), for sums
// 0 <= s <= 255 n and n × 255 + n/2 < 2^24. The quotient is floor of x times
// 1/n rounded up to a float, exact while 256 n <= 2^22 (its error stays below
// 1/n); larger n take one remainder correction each way. SSE2 for sixteen
// sums at a time, integer division for the rest.
// 1/n rounded up to a float, and whether the quotients need the correction.
inline float InverseRoundedUp(uint32_t n) {
  float inv = 1.0f / static_cast<float>(n);
  if (static_cast<double>(inv) * n < 1.0) inv = std::nextafter(inv, 2.0f);
  return inv;
}
inline bool MeansNeedCorrection(uint32_t n) { return uint64_t{n} * 256 > (uint64_t{1} << 22); }

// begin: the means before it are written already (by a wider twin).
inline void WindowMeansToBytes(const uint32_t* p, int d, uint8_t* out, int count, uint32_t n, int begin = 0) {
  const uint32_t half = n / 2;
  int i = begin;
#if defined(__SSE2__)
  const __m128 iv = _mm_set1_ps(InverseRoundedUp(n)), nv = _mm_set1_ps(static_cast<float>(n));
  const __m128i hv = _mm_set1_epi32(static_cast<int32_t>(half));
  const bool correct = MeansNeedCorrection(n);
  auto quot = [&](int k) {
    const __m128i s = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + d)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)));
    const __m128 fx = _mm_cvtepi32_ps(_mm_add_epi32(s, hv));
    __m128i q = _mm_cvttps_epi32(_mm_mul_ps(fx, iv));
    if (correct) {
      const __m128 r = _mm_sub_ps(fx, _mm_mul_ps(_mm_cvtepi32_ps(q), nv));
      q = _mm_sub_epi32(q, _mm_castps_si128(_mm_cmpge_ps(r, nv)));
      q = _mm_add_epi32(q, _mm_castps_si128(_mm_cmplt_ps(r, _mm_setzero_ps())));
    }
    return q;
  };
  for (; i + 16 <= count; i += 16) {
    const __m128i lo = _mm_packs_epi32(quot(i), quot(i + 4));
    const __m128i hi = _mm_packs_epi32(quot(i + 8), quot(i + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < count; ++i) out[i] = static_cast<uint8_t>((p[i + d] - p[i] + half) / n);
}

#if defined(__SSE2__)
// Eight of WindowMeansToBytes's quotients, the same steps per lane.
template <bool Correct>
FXI_WIDE [[gnu::always_inline]] inline __m256i MeanQuotients(const uint32_t* p, int d, __m256 iv, __m256 nv,
                                                                        __m256i hv) {
  const __m256i s = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + d)),
                                     _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  const __m256 fx = _mm256_cvtepi32_ps(_mm256_add_epi32(s, hv));
  __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(fx, iv));
  if (Correct) {
    const __m256 r = _mm256_sub_ps(fx, _mm256_mul_ps(_mm256_cvtepi32_ps(q), nv));
    q = _mm256_sub_epi32(q, _mm256_castps_si256(_mm256_cmp_ps(r, nv, _CMP_GE_OQ)));
    q = _mm256_add_epi32(q, _mm256_castps_si256(_mm256_cmp_ps(r, _mm256_setzero_ps(), _CMP_LT_OQ)));
  }
  return q;
}

// WindowMeansToBytes's first count / 32 × 32 means in AVX2 lanes; returns how many.
template <bool Correct>
FXI_WIDE inline int WindowMeansAvx2(const uint32_t* p, int d, uint8_t* out, int count, uint32_t n) {
  const __m256 iv = _mm256_set1_ps(InverseRoundedUp(n)), nv = _mm256_set1_ps(static_cast<float>(n));
  const __m256i hv = _mm256_set1_epi32(static_cast<int32_t>(n / 2));
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i a = _mm256_packs_epi32(MeanQuotients<Correct>(p + i, d, iv, nv, hv),
                                         MeanQuotients<Correct>(p + i + 8, d, iv, nv, hv));
    const __m256i b = _mm256_packs_epi32(MeanQuotients<Correct>(p + i + 16, d, iv, nv, hv),
                                         MeanQuotients<Correct>(p + i + 24, d, iv, nv, hv));
    // The packs work per 128-bit lane: put the 4-byte groups back in order.
    const __m256i v = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(a, b), order);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
  }
  return i;
}
#endif

// The means of a row through the AVX2 twin where enabled, the rest after it.
inline void WindowMeans(const uint32_t* p, int d, uint8_t* out, int count, uint32_t n) {
  int begin = 0;
#if defined(__SSE2__)
  if (WideVectors())
    begin = MeansNeedCorrection(n) ? WindowMeansAvx2<true>(p, d, out, count, n) : WindowMeansAvx2<false>(p, d, out, count, n);
#endif
  WindowMeansToBytes(p, d, out, count, n, begin);
}

}  // namespace fxi
