// Colour parameters (4 bytes, red in the low byte) between two keys.
#pragma once

#include <cstdint>

namespace fxeffects {

// Each of the four bytes eased along the segment: x = the key curve at t
// held to 0..1, w = trunc(255 x), byte = (A (255 - w) + B (w + 1)) >> 8.
// 0 (nothing written) without both values or the output.
int InterpolateColourKeys(double t, const void* value0, uint32_t word0, const void* value1, uint32_t word1,
                          void* out);

}  // namespace fxeffects
