#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dxtplugins/singlefx/image_buffer.h"

namespace singlefx {
namespace {

std::vector<uint8_t> Pattern(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(30 + (i * 37) % 190);
  return px;
}

std::vector<uint8_t> Stored(const CImageBuffer& b) {
  std::vector<uint8_t> px(static_cast<size_t>(b.width()) * b.height() * 4);
  b.Store({px.data(), b.width() * 4, b.width(), b.height()});
  return px;
}

bool PixelIs(const std::vector<uint8_t>& px, int w, int x, int y, const uint8_t (&bgra)[4]) {
  return std::memcmp(&px[(static_cast<size_t>(y) * w + x) * 4], bgra, 4) == 0;
}

TEST(ImageBuffer, KeepsBuffersWhileTheSizeStays) {
  CImageBuffer b;
  ASSERT_TRUE(b.Load(32, 24));
  uint8_t* a = b.a();
  ASSERT_TRUE(b.Load(32, 24));
  EXPECT_EQ(b.a(), a);
  ASSERT_TRUE(b.Load(33, 24));
  EXPECT_EQ(b.width(), 33);
  EXPECT_GE(b.b_step(), 2 * 33 * 4);
  EXPECT_FALSE(b.Load(0, 24));
  EXPECT_EQ(b.a(), nullptr);  // a failed load releases everything
}

TEST(ImageBuffer, LoadFillsWithOpaqueBlackAndReadsBottomUpFrames) {
  CImageBuffer b;
  ASSERT_TRUE(b.Load(4, 3));
  const uint8_t black[4] = {0, 0, 0, 255};
  auto px = Stored(b);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(PixelIs(px, 4, x, y, black));

  auto frame = Pattern(4, 3);
  // Bottom-up: the first row seen is the last in memory.
  ASSERT_TRUE(b.Load({frame.data() + 2 * 16, -16, 4, 3}));
  px = Stored(b);
  EXPECT_EQ(0, std::memcmp(px.data(), frame.data() + 32, 16));
  EXPECT_EQ(0, std::memcmp(px.data() + 32, frame.data(), 16));
}

TEST(ImageBuffer, BlurOfAmountZeroIsACopy) {
  auto frame = Pattern(40, 30);
  CImageBuffer b;
  ASSERT_TRUE(b.Load({frame.data(), 160, 40, 30}));
  b.Blur(0);
  EXPECT_EQ(Stored(b), frame);
  b.Blur(1e9);  // held at the largest box that fits
  b.Blur(-5);
}

TEST(ImageBuffer, BlurSmoothsWithinRange) {
  const int w = 64, h = 16;
  std::vector<uint8_t> frame(w * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) std::memset(&frame[(y * w + x) * 4], 0, 3);
  CImageBuffer b;
  ASSERT_TRUE(b.Load({frame.data(), w * 4, w, h}));
  b.Blur(100);  // k = 16 + 1
  auto px = Stored(b);
  EXPECT_EQ(px[(8 * w + 0) * 4], 0);
  EXPECT_EQ(px[(8 * w + w - 1) * 4], 255);
  const uint8_t mid = px[(8 * w + w / 2) * 4];
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 255);
}

TEST(ImageBuffer, WarpShiftsRowsAndFillsWithTheColour) {
  const int w = 20, h = 10;
  auto frame = Pattern(w, h);
  CImageBuffer b;
  ASSERT_TRUE(b.Load({frame.data(), w * 4, w, h}));
  b.WarpRect({0, 0, w, h}, {0, 0, w, h}, 9, 8, 7, 255, 0, 0, 0);
  EXPECT_EQ(Stored(b), frame);

  b.WarpRect({0, 0, w, h}, {0, 0, w, h}, 9, 8, 7, 255, 0, 3, 0);
  auto px = Stored(b);
  const uint8_t colour[4] = {7, 8, 9, 255};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < w; ++x) EXPECT_TRUE(PixelIs(px, w, x, y, colour));
  EXPECT_EQ(0, std::memcmp(&px[3 * w * 4], frame.data(), (h - 3) * w * 4));
}

TEST(ImageBuffer, ResizeCopiesSameSizeAndFramesSmallerOnes) {
  const int w = 16, h = 12;
  auto frame = Pattern(w, h);
  CImageBuffer b;
  ASSERT_TRUE(b.Load({frame.data(), w * 4, w, h}));
  b.ResizeRect({0, 0, w, h}, {0, 0, w, h}, 1, 2, 3, 255);
  EXPECT_EQ(Stored(b), frame);

  b.ResizeRect({0, 0, w, h}, {4, 3, 12, 9}, 1, 2, 3, 255);
  auto px = Stored(b);
  const uint8_t colour[4] = {3, 2, 1, 255};
  EXPECT_TRUE(PixelIs(px, w, 0, 0, colour));
  EXPECT_TRUE(PixelIs(px, w, 3, 5, colour));
  EXPECT_TRUE(PixelIs(px, w, 12, 5, colour));
  EXPECT_TRUE(PixelIs(px, w, 8, 9, colour));
  EXPECT_FALSE(PixelIs(px, w, 8, 5, colour));
}

TEST(ImageBuffer, FillBarsPaintsBothEnds) {
  CImageBuffer b;
  auto frame = Pattern(5, 6);
  ASSERT_TRUE(b.Load({frame.data(), 20, 5, 6}));
  b.FillBars(2, 10, 20, 30, 255);
  auto px = Stored(b);
  const uint8_t colour[4] = {30, 20, 10, 255};
  EXPECT_TRUE(PixelIs(px, 5, 4, 1, colour));
  EXPECT_TRUE(PixelIs(px, 5, 0, 4, colour));
  EXPECT_EQ(0, std::memcmp(&px[40], &frame[40], 40));
  b.FillBars(99, 10, 20, 30, 255);  // held at the height
}

}  // namespace
}  // namespace singlefx
