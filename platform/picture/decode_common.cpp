/*
 * Gives decoders one size gate and two ways to fill a BGRA image. Allocate sizes the whole buffer
 * at once, while Reserve leaves it empty for AppendRow to grow row by row, so Reserve has to
 * succeed first.
 */
#include "platform/picture/decode_common.h"

#include <algorithm>
#include <new>

#include "platform/base/le.h"

namespace fx::picture::detail {

Result CheckSize(int64_t width, int64_t height) {
  if (width < 1 || height < 1) return Result::Bad;
  // The side tests come first, so the product cannot overflow. 16384 x 8192 is exactly kMaxPixels
  // and passes; 16384 x 8193 does not.
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) return Result::OutOfMemory;
  return Result::Ok;
}

Result Allocate(Image& img, int64_t width, int64_t height, uint32_t fill) {
  if (Result r = CheckSize(width, height); r != Result::Ok) return r;
  const size_t count = static_cast<size_t>(width * height);
  try {
    img.pixels.assign(count * 4, 0);
  } catch (const std::bad_alloc&) {
    return Result::OutOfMemory;
  }
  img.width = static_cast<int>(width);
  img.height = static_cast<int>(height);
  img.channels = 4;
  if (fill != 0) {
    uint8_t px[4];
    le::PutU32(px, fill);
    for (size_t i = 0; i < count; ++i) std::copy(px, px + 4, &img.pixels[i * 4]);
  }
  return Result::Ok;
}

Result Reserve(Image& img, int64_t width, int64_t height) {
  if (Result r = CheckSize(width, height); r != Result::Ok) return r;
  img.pixels.clear();
  try {
    img.pixels.reserve(static_cast<size_t>(width * height) * 4);
  } catch (const std::bad_alloc&) {
    return Result::OutOfMemory;
  }
  img.width = static_cast<int>(width);
  img.height = static_cast<int>(height);
  img.channels = 4;
  return Result::Ok;
}

uint8_t* AppendRow(Image& img) {
  const size_t at = img.pixels.size();
  // No reallocation while at most height rows are appended, so pointers to earlier rows stay
  // valid.
  img.pixels.resize(at + static_cast<size_t>(img.width) * 4);  // within the reservation
  return &img.pixels[at];
}

void Unpremultiply(Image& img) {
  for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
    uint8_t* p = &img.pixels[i];
    const unsigned a = p[3];
    if (a == 255) continue;
    // Adding a / 2 rounds: c = 64 with a = 128 gives 16384 / 128 = 128. The clamp handles a colour
    // above its alpha, whose quotient would pass 255.
    for (int c = 0; c < 3; ++c)
      p[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
  }
}

}  // namespace fx::picture::detail
