// The TV-out filter's record and its frame conversion to YUY2.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hadrune {

// The stored record, 8 bytes little-endian.
struct tOVERLAYPROPS {
  int32_t hideWindow;   // 1: the overlay window is hidden while the overlay keeps showing
  int32_t alwaysOnTop;  // 1: the window stays above others
};
static_assert(sizeof(tOVERLAYPROPS) == 8 && offsetof(tOVERLAYPROPS, alwaysOnTop) == 4);

// Name string 10000: "(Default)".
inline constexpr tOVERLAYPROPS kOverlayPresets[] = {{0, 0}};
inline constexpr int kOverlayPresetCount = 1;

// One row of `width` 32-bit samples (blue, green, red, alpha) as YUY2: per
// pair of pixels Y0, U, Y1, V, so (width + 1) / 2 * 4 bytes. The last pixel of
// an odd row is paired with itself.
void ConvertArgbToYuy2(const uint8_t* bgra, int width, uint8_t* yuy2);

}  // namespace hadrune
