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

// Four pixels of two byte rows s and o widened to 32-bit lanes, f(s, o)
// taken on each group of four samples, and packed back: each value clamped
// to 16 bits, then to 0..255.
template <class F>
inline __m128i MapPixels4(__m128i s, __m128i o, F f) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i s0 = _mm_unpacklo_epi8(s, zero), s1 = _mm_unpackhi_epi8(s, zero);
  const __m128i o0 = _mm_unpacklo_epi8(o, zero), o1 = _mm_unpackhi_epi8(o, zero);
  const __m128i lo = _mm_packs_epi32(f(_mm_unpacklo_epi16(s0, zero), _mm_unpacklo_epi16(o0, zero)),
                                     f(_mm_unpackhi_epi16(s0, zero), _mm_unpackhi_epi16(o0, zero)));
  const __m128i hi = _mm_packs_epi32(f(_mm_unpacklo_epi16(s1, zero), _mm_unpacklo_epi16(o1, zero)),
                                     f(_mm_unpackhi_epi16(s1, zero), _mm_unpackhi_epi16(o1, zero)));
  return _mm_packus_epi16(lo, hi);
}

// The low 16 bits of each 32-bit lane, sign-extended (ready for a signed pack).
inline __m128i Low16(__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); }

}  // namespace fxpix

#endif
