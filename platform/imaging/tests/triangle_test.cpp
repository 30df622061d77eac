/*
 * Checks that the running-sum filters give the same bytes as the general filters, and that they
 * refuse bad arguments without touching the output. The first test builds one bordered noise image
 * per length and width and sends it through both implementations, by rows and by columns, for
 * several anchors. The second relies on the output buffer keeping its fill after the refused
 * calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/imaging/lib.h"
#include "platform/imaging/triangle.h"

namespace fxi {
namespace {

// The running-sum triangles against the general row and column filters with
// the triangular kernel, bit for bit, over bordered random images.
TEST(Triangle, MatchesTheKernelFiltersBitForBit) {
  uint32_t s = 7;
  auto next = [&] { return s = s * 1664525u + 1013904223u, static_cast<uint8_t>(s >> 24); };
  for (int length : {1, 2, 3, 4, 5, 8, 17, 86, 87, 300}) {
    for (int width : {1, 7, 64}) {
      // The taps reach at most length - 1 pixels past the roi on either side, so this border keeps
      // the reads inside src.
      const int height = 9, pad = length + 2;
      const int bw = width + 2 * pad, bh = height + 2 * pad;
      std::vector<uint8_t> src(static_cast<size_t>(bw) * bh);
      // Many samples are 255, which drives the window sums towards their upper limit.
      for (auto& v : src) v = (next() & 1) ? 255 : next();
      std::vector<int32_t> kernel(static_cast<size_t>(length));
      int32_t divisor = 0;
      // Length 4 gives 1, 2, 2, 1 and divisor 6.
      for (int i = 0; i < length; ++i) divisor += kernel[static_cast<size_t>(i)] = std::min(i + 1, length - i);
      ASSERT_EQ(divisor, TriangleWeight(length));
      const uint8_t* inner = src.data() + static_cast<size_t>(pad) * bw + pad;
      for (int anchor : {length / 2, 0, length - 1}) {
        for (bool rows : {true, false}) {
          // Different fills make a pixel that one filter leaves unwritten show up as a mismatch.
          std::vector<uint8_t> want(static_cast<size_t>(width) * height, 1), got(want.size(), 2);
          const Size roi{width, height};
          if (rows) {
            ASSERT_TRUE(FilterRow_8u(inner, bw, want.data(), width, roi, 1, kernel.data(), length, anchor, divisor));
            ASSERT_TRUE(FilterTriangleRow_8u_C1R(inner, bw, got.data(), width, roi, length, anchor));
          } else {
            ASSERT_TRUE(FilterColumn_8u(inner, bw, want.data(), width, roi, 1, kernel.data(), length, anchor, divisor));
            ASSERT_TRUE(FilterTriangleColumn_8u_C1R(inner, bw, got.data(), width, roi, length, anchor));
          }
          EXPECT_EQ(got, want) << "length " << length << " width " << width << " anchor " << anchor << " rows " << rows;
        }
      }
    }
  }
}

TEST(Triangle, RefusesBadViewsAndLengths) {
  std::vector<uint8_t> a(64, 9), b(64, 3);
  EXPECT_FALSE(FilterTriangleRow_8u_C1R(a.data() + 8, 8, b.data(), 8, {4, 4}, 0, 0));
  EXPECT_FALSE(FilterTriangleColumn_8u_C1R(a.data() + 8, 8, b.data(), 8, {4, 4}, 5000, 0));
  EXPECT_FALSE(FilterTriangleRow_8u_C1R(a.data(), 3, b.data(), 8, {4, 4}, 1, 0));
  EXPECT_FALSE(FilterTriangleColumn_8u_C1R(nullptr, 8, b.data(), 8, {4, 4}, 1, 0));
  EXPECT_EQ(b, std::vector<uint8_t>(64, 3));
}

}  // namespace
}  // namespace fxi
