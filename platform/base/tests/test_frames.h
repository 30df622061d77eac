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

}  // namespace fx::test
