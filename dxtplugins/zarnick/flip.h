// The flip filter's record, presets and pixel work.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zarnick {

// The stored record, 8 bytes little-endian. A field flips only when it is 1.
struct tFLIPPROPS {
  int32_t vertical;    // 1: rows in reverse order
  int32_t horizontal;  // 1: each row reversed
};
static_assert(sizeof(tFLIPPROPS) == 8 && offsetof(tFLIPPROPS, horizontal) == 4);

// Names from string 10000 on: "Vertical & Horizontal", "Vertical Only", "Horizontal Only".
inline constexpr tFLIPPROPS kFlipPresets[] = {
    {1, 1},
    {1, 0},
    {0, 1},
};
inline constexpr int kFlipPresetCount = 3;

// Copies a width × height frame of 32-bit samples, mirrored as asked. Rows are
// reached through the signed pitches (bytes), so bottom-up memory flips the
// picture as seen. `src` and `dst` must not overlap.
void FlipFrame(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch, int width, int height,
               bool vertical, bool horizontal);

}  // namespace zarnick
