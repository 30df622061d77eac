#include <gtest/gtest.h>

#include "effectlib/framework/image_filters.h"

namespace effectlib {
namespace {

struct Image {
  ImageBuffer buffer;
  Image(int w, int h, int fill) {
    buffer.Allocate(w, h, 4, nullptr, 0);
    for (int y = 0; y < h; ++y) {
      for (int i = 0; i < w * 4; ++i) buffer.Row(y)[i] = static_cast<uint8_t>(fill);
    }
  }
  uint8_t* at(int x, int y, int c = 0) { return buffer.PixelAt(x, y, c); }
};

TEST(FilterColumns, ConvolvesWithTheKernelReversedAndRoundsHalfUp) {
  Image src(1, 4, 0), dst(1, 2, 9);
  const uint8_t column[4] = {10, 20, 31, 100};
  for (int y = 0; y < 4; ++y) *src.at(0, y, 0) = column[y];
  const int32_t kernel[3] = {1, 0, 0};  // tap 0 reads y + anchor
  ASSERT_TRUE(FilterColumns(src.buffer, 0, 1, dst.buffer, 0, 0, 1, 2, kernel, 3, 1, 1));
  EXPECT_EQ(*dst.at(0, 0), 31);  // row 1 + 1
  EXPECT_EQ(*dst.at(0, 1), 100);
  EXPECT_EQ(*dst.at(0, 0, 3), 9);  // alpha not written
  const int32_t blur[3] = {1, 2, 1};
  ASSERT_TRUE(FilterColumns(src.buffer, 0, 1, dst.buffer, 0, 0, 1, 1, blur, 3, 1, 4));
  EXPECT_EQ(*dst.at(0, 0), 20);  // (10 + 40 + 31) / 4 = 20.25
  const int32_t half[2] = {1, 1};
  ASSERT_TRUE(FilterColumns(src.buffer, 0, 1, dst.buffer, 0, 0, 1, 1, half, 2, 1, 2));
  EXPECT_EQ(*dst.at(0, 0), 26);  // (31 + 20) / 2 = 25.5 rounds up
  const int32_t negative[1] = {-1};
  ASSERT_TRUE(FilterColumns(src.buffer, 0, 0, dst.buffer, 0, 0, 1, 1, negative, 1, 0, 1));
  EXPECT_EQ(*dst.at(0, 0), 0);
}

TEST(FilterRows, RefusesEmptyKernelsAndWindowsOutside) {
  Image src(4, 1, 50), dst(4, 1, 0);
  const int32_t k[3] = {1, 1, 1};
  EXPECT_FALSE(FilterRows(src.buffer, 0, 0, dst.buffer, 0, 0, 2, 1, k, 3, 1, 3));  // reads column -1
  EXPECT_FALSE(FilterRows(src.buffer, 1, 0, dst.buffer, 0, 0, 2, 1, k, 0, 0, 3));
  EXPECT_FALSE(FilterRows(src.buffer, 1, 0, dst.buffer, 0, 0, 2, 1, k, 3, 1, 0));
  EXPECT_EQ(*dst.at(0, 0), 0);
  ASSERT_TRUE(FilterRows(src.buffer, 1, 0, dst.buffer, 0, 0, 2, 1, k, 3, 1, 3));
  EXPECT_EQ(*dst.at(1, 0, 2), 50);
  const int32_t huge[1] = {INT32_MAX / 100};  // sums beyond 32 bits
  ASSERT_TRUE(FilterRows(src.buffer, 0, 0, dst.buffer, 0, 0, 4, 1, huge, 1, 0, INT32_MAX / 100));
  EXPECT_EQ(*dst.at(3, 0, 1), 50);
}

TEST(FilterImage, TurnsTheKernelAndKeepsTheMargins) {
  Image src(3, 3, 0), dst(3, 3, 7);
  *src.at(0, 0, 3) = 100;  // top-left alpha
  float kernel[9] = {};
  kernel[8] = 0.5f;  // the last entry weights the window's top-left pixel
  ASSERT_TRUE(FilterImage(src.buffer, dst.buffer, kernel, 3));
  EXPECT_EQ(*dst.at(1, 1, 3), 50);
  EXPECT_EQ(*dst.at(1, 1, 0), 0);
  EXPECT_EQ(*dst.at(0, 0, 3), 7);  // margin
  kernel[8] = 0.255f;             // 25.5 + 0.5 cut
  ASSERT_TRUE(FilterImage(src.buffer, dst.buffer, kernel, 3));
  EXPECT_EQ(*dst.at(1, 1, 3), 26);
  kernel[8] = -1.0f;
  ASSERT_TRUE(FilterImage(src.buffer, dst.buffer, kernel, 3));
  EXPECT_EQ(*dst.at(1, 1, 3), 0);
}

}  // namespace
}  // namespace effectlib
