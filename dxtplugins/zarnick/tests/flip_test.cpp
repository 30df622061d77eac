#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dxtplugins/zarnick/flip.h"

namespace zarnick {
namespace {

// A frame whose every sample names its place: (x, y, 7, 255).
std::vector<uint8_t> Frame(int w, int h) {
  std::vector<uint8_t> f(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &f[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 7, p[3] = 255;
    }
  return f;
}

TEST(Flip, MapsEachOutputPixelToItsSource) {
  struct Case {
    int w, h;
    bool v, hz;
  } cases[] = {{3, 2, false, false}, {3, 2, true, true}, {3, 2, true, false}, {3, 2, false, true},
               {1, 5, false, true},  {4, 1, true, false}, {1, 1, true, true}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> src = Frame(c.w, c.h);
    std::vector<uint8_t> dst(src.size(), 0xEE);
    FlipFrame({src.data(), c.w * 4, c.w, c.h}, {dst.data(), c.w * 4, c.w, c.h}, c.v, c.hz);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const uint8_t* p = &dst[(static_cast<size_t>(y) * c.w + x) * 4];
        EXPECT_EQ(p[0], c.hz ? c.w - 1 - x : x) << c.w << "x" << c.h << " " << c.v << c.hz;
        EXPECT_EQ(p[1], c.v ? c.h - 1 - y : y) << c.w << "x" << c.h << " " << c.v << c.hz;
      }
    if ((c.w == 1 && c.hz && !c.v) || (c.h == 1 && c.v && !c.hz)) {
      EXPECT_EQ(dst, src);  // a frame one pixel across is unchanged by the flip along that axis
    }
  }
}

TEST(Flip, BottomUpSourceFlipsThePictureAsSeen) {
  // Memory holds rows bottom first; the first visual row is the last in memory.
  const int w = 2, h = 3;
  std::vector<uint8_t> seen = Frame(w, h), memory(seen.size());
  for (int y = 0; y < h; ++y) std::memcpy(&memory[(h - 1 - y) * w * 4], &seen[y * w * 4], w * 4);
  std::vector<uint8_t> dst(seen.size());
  FlipFrame({memory.data() + (h - 1) * w * 4, -w * 4, w, h}, {dst.data(), w * 4, w, h}, true, false);
  for (int y = 0; y < h; ++y) EXPECT_EQ(dst[y * w * 4 + 1], h - 1 - y);
}

}  // namespace
}  // namespace zarnick
