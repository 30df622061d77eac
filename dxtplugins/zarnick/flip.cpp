#include "dxtplugins/zarnick/flip.h"

#include <cstring>

namespace zarnick {

void FlipFrame(const uint8_t* src, ptrdiff_t src_pitch, uint8_t* dst, ptrdiff_t dst_pitch, int width, int height,
               bool vertical, bool horizontal) {
  if (width <= 0 || height <= 0) return;
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  for (int r = 0; r < height; ++r) {
    const uint8_t* s = src + static_cast<ptrdiff_t>(vertical ? height - 1 - r : r) * src_pitch;
    uint8_t* d = dst + static_cast<ptrdiff_t>(r) * dst_pitch;
    if (!horizontal) {
      std::memcpy(d, s, row_bytes);
      continue;
    }
    for (int i = 0; i < width; ++i) std::memcpy(d + i * 4, s + static_cast<size_t>(width - 1 - i) * 4, 4);
  }
}

}  // namespace zarnick
