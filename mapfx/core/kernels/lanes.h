// SSE2 lane helpers shared by the fast row loops.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

namespace fxpix {

// The low 32 bits of each 32-bit lane's product (exact where the product fits 32 bits).
inline __m128i MulLow32(__m128i a, __m128i b) {
  const __m128i even = _mm_mul_epu32(a, b), odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)), _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// The low 16 bits of each 32-bit lane, sign-extended (ready for a signed pack).
inline __m128i Low16(__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); }

}  // namespace fxpix

#endif
