/*
 * Mirrors a frame of 32-bit samples by choosing, for each output row, which source row to read and
 * in which direction; the destination's size sets the loop bounds.
 */
#include "dxtplugins/zarnick/flip.h"

#include <cstring>

namespace zarnick {

void FlipFrame(const fx::ConstByteView& src, const fx::ByteView& dst, bool vertical, bool horizontal) {
  const int width = dst.width, height = dst.height;
  if (width <= 0 || height <= 0) return;
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  for (int r = 0; r < height; ++r) {
    const uint8_t* s = src.Row(vertical ? height - 1 - r : r);
    uint8_t* d = dst.Row(r);
    if (!horizontal) {
      std::memcpy(d, s, row_bytes);
      continue;
    }
    // Whole 4-byte samples move, so channel order survives; at width 3, outputs 0, 1, 2 read
    // sources 2, 1, 0.
    for (int i = 0; i < width; ++i) std::memcpy(d + i * 4, s + static_cast<size_t>(width - 1 - i) * 4, 4);
  }
}

}  // namespace zarnick
