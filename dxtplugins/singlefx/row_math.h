// Whole-number steps of the blend rows in AVX2 lanes, the same results as
// the plain loops' int arithmetic.
#pragma once

#include "platform/imaging/simd.h"

#if defined(__i386__) || defined(__x86_64__)
namespace singlefx::lanes {

// x / d truncated toward zero, eight lanes, in single precision: for
// |x| < 2^24 and |x / d| < 2^12 the rounded quotient stays within 2^-12 of
// the true one, closer than any fraction 1 / d (d <= 1000) lies to a whole
// number, so the truncation is the int division's.
FXI_WIDE [[gnu::always_inline]] inline __m256i Quot(__m256i x, float d) {
  return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(x), _mm256_set1_ps(d)));
}

// Byte `shift / 8` of each of eight packed pixels.
FXI_WIDE [[gnu::always_inline]] inline __m256i Channel(__m256i px, int shift) {
  return _mm256_and_si256(_mm256_srli_epi32(px, shift), _mm256_set1_epi32(0xff));
}

// (587 G + 299 R + 114 B) / 1000 of eight B, G, R, A pixels.
FXI_WIDE [[gnu::always_inline]] inline __m256i Luma(__m256i px) {
  const __m256i sum = _mm256_add_epi32(
      _mm256_add_epi32(_mm256_mullo_epi32(Channel(px, 8), _mm256_set1_epi32(587)),
                       _mm256_mullo_epi32(Channel(px, 16), _mm256_set1_epi32(299))),
      _mm256_mullo_epi32(Channel(px, 0), _mm256_set1_epi32(114)));
  return Quot(sum, 1000.0f);
}

// Each lane held to 0..255.
FXI_WIDE [[gnu::always_inline]] inline __m256i Byte(__m256i v) {
  return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

}  // namespace singlefx::lanes
#endif
