// Helpers of the framework's pixel loops (not part of the operations' interface).
#pragma once

#include <algorithm>
#include <cstdint>

#include "effectlib/framework/image_buffer.h"

namespace effectlib::detail {

inline bool Usable(const ImageBuffer& image) { return image.pixels != nullptr && image.width > 0 && image.height > 0; }

// Runs op(source pixel, destination pixel) over the common region when both
// images are usable and have the given pixel sizes.
template <class Op>
bool ForEachPixelPair(const ImageBuffer& source, int source_bpp, ImageBuffer& destination, int destination_bpp, Op op) {
  if (!Usable(source) || !Usable(destination)) return false;
  if (source.bytes_per_pixel != source_bpp || destination.bytes_per_pixel != destination_bpp) return false;
  const int w = std::min(source.width, destination.width);
  const int h = std::min(source.height, destination.height);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = source.Row(y);
    uint8_t* d = destination.Row(y);
    for (int x = 0; x < w; ++x, s += source_bpp, d += destination_bpp) op(s, d);
  }
  return true;
}

}  // namespace effectlib::detail
