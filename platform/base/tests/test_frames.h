// Frames for the tests of kernels on image views: packed 32-bit pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/image_view.h"

namespace fx::test {

// A w × h frame whose every pixel names its place: tag << 24 | y << 12 | x.
inline std::vector<uint32_t> CodedFrame(int w, int h, uint32_t tag) {
  std::vector<uint32_t> f(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y * w + x] = tag << 24 | static_cast<uint32_t>(y) << 12 | static_cast<uint32_t>(x);
  return f;
}

// A packed w × h frame as a view, top row first.
inline ConstPixelView View(const std::vector<uint32_t>& f, int w, int h) { return {f.data(), w * 4, w, h}; }
inline PixelView View(std::vector<uint32_t>& f, int w, int h) { return {f.data(), w * 4, w, h}; }

// FNV-1a of each row's first width pixels, top row first, whatever the pitch.
template <class T>
uint64_t RowsHash(const ImageView<T>& v, int bytes_per_pixel) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (int y = 0; y < v.height; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(v.Row(y));
    for (int i = 0; i < v.width * bytes_per_pixel; ++i) h = (h ^ row[i]) * 0x100000001b3ull;
  }
  return h;
}

}  // namespace fx::test
