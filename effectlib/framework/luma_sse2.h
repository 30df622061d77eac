// Lumas of four 4-byte pixels at a time (bytes blue, green, red, alpha).
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

namespace effectlib::detail {

// (76 red + 149 green + 30 blue) >> 8 of each pixel, one per 32-bit lane.
inline __m128i LumasOfFour(__m128i px) {
  const __m128i byte = _mm_set1_epi32(0xFF);
  const __m128i b = _mm_and_si128(px, byte), g = _mm_and_si128(_mm_srli_epi32(px, 8), byte),
                r = _mm_and_si128(_mm_srli_epi32(px, 16), byte);
  // Each product stays below 65536 in the low half of its lane.
  const __m128i sum = _mm_add_epi32(
      _mm_add_epi32(_mm_mullo_epi16(r, _mm_set1_epi32(76)), _mm_mullo_epi16(g, _mm_set1_epi32(149))),
      _mm_mullo_epi16(b, _mm_set1_epi32(30)));
  return _mm_srli_epi32(sum, 8);
}

}  // namespace effectlib::detail

#endif
