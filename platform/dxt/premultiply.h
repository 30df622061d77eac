// Sample conversions between plain and premultiplied 32-bit ARGB (B, G, R, A
// in memory). Both round to nearest: premultiplied c' = (c·a + 127) / 255,
// plain c = (c'·255 + a/2) / a clamped to 255; alpha 0 gives 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fx::dxt {

inline uint8_t Premultiply(uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }
inline uint8_t Unpremultiply(uint8_t c, uint8_t a) {
  if (a == 0) return 0;
  const unsigned v = (c * 255u + a / 2u) / a;
  return static_cast<uint8_t>(v > 255 ? 255 : v);
}

// Converts `count` samples from `src` to `dst` (may be the same memory).
inline void PremultiplyRow(const uint8_t* src, uint8_t* dst, size_t count) {
  for (size_t i = 0; i < count; ++i, src += 4, dst += 4) {
    const uint8_t a = src[3];
    dst[0] = Premultiply(src[0], a);
    dst[1] = Premultiply(src[1], a);
    dst[2] = Premultiply(src[2], a);
    dst[3] = a;
  }
}
inline void UnpremultiplyRow(const uint8_t* src, uint8_t* dst, size_t count) {
  for (size_t i = 0; i < count; ++i, src += 4, dst += 4) {
    const uint8_t a = src[3];
    dst[0] = Unpremultiply(src[0], a);
    dst[1] = Unpremultiply(src[1], a);
    dst[2] = Unpremultiply(src[2], a);
    dst[3] = a;
  }
}

}  // namespace fx::dxt
