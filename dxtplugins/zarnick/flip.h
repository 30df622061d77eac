// The flip filter's record, presets and pixel work.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/image_view.h"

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

// Copies `src` into `dst` (32-bit samples, the size of `dst`), mirrored as
// asked. Rows are reached through each view's pitch, so bottom-up memory
// flips the picture as seen. The two must not overlap.
void FlipFrame(const fx::ConstByteView& src, const fx::ByteView& dst, bool vertical, bool horizontal);

}  // namespace zarnick
