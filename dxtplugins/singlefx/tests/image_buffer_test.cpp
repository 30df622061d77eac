/*
 * Checks an image buffer by the bytes it gives back. A test makes a small BGRA frame, hands it
 * over with Load, runs a blur, warp, resize or bar fill, and reads the result through Store into a
 * tightly packed vector. That vector is compared with the frame, with a fill colour, or with a
 * plain box filter run over a padded copy. Operations work on whatever the buffer holds at that
 * moment, so a test that needs the untouched picture again must call Load again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dxtplugins/singlefx/image_buffer.h"
#include "platform/imaging/ipp.h"

namespace singlefx {
namespace {

std::vector<uint8_t> Pattern(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  // Colour bytes run from 30 to 219, so a pattern pixel cannot be mistaken for the opaque black of
  // an empty Load or for the fill colours used below, which have at least one colour byte under
  // 30.
  for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(30 + (i * 37) % 190);
  return px;
}

std::vector<uint8_t> Stored(const CImageBuffer& b) {
  std::vector<uint8_t> px(static_cast<size_t>(b.width()) * b.height() * 4);
  // The positive row step makes the rows come out top first, even when the frame was loaded
  // bottom-up.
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
  // A row of the second buffer must hold two picture rows side by side, here 2 x 33 x 4 = 264
  // bytes or more.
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
  // Stored row 0 must be memory row 2, which starts at byte 2 x 16 = 32, and stored row 2 must be
  // memory row 0. The middle row lies in the same place either way, so it proves nothing.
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

// A k x k box (anchor k / 2) over a copy of the picture with every border
// pixel replicated out to k on each side; `bpp` 4 for whole pixels, 1 for
// each byte plane on its own.
std::vector<uint8_t> PlainBox(const std::vector<uint8_t>& in, int w, int h, int k, int bpp) {
  // A box of k anchored at k / 2 reaches fewer than k pixels in either direction, so a margin of k
  // covers its reads outside the picture.
  const int pw = w + 2 * k, ph = h + 2 * k;
  std::vector<uint8_t> out(in.size());
  // With bpp 4 this runs once over whole pixels; with bpp 1 it runs four times, c picking the byte
  // of the pixel.
  for (int c = 0; c < 4; c += bpp) {
    std::vector<uint8_t> padded(static_cast<size_t>(pw) * ph * bpp), plane(static_cast<size_t>(w) * h * bpp);
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x) {
        // Clamping does the replication: with k = 3 the padded columns 0 to 3 read source column
        // 0, column 4 reads column 1, and columns past the right edge read w - 1.
        const int sx = std::clamp(x - k, 0, w - 1), sy = std::clamp(y - k, 0, h - 1);
        std::memcpy(&padded[(static_cast<size_t>(y) * pw + x) * bpp], &in[(static_cast<size_t>(sy) * w + sx) * 4 + c], bpp);
      }
    // The filter starts at the picture's own first pixel inside the padding and reads backwards
    // from it into the margin.
    const uint8_t* origin = padded.data() + (static_cast<size_t>(k) * pw + k) * bpp;
    if (bpp == 4)
      ippiFilterBox_8u_C4R(origin, pw * 4, plane.data(), w * 4, IppiSize{w, h}, IppiSize{k, k}, IppiPoint{k / 2, k / 2});
    else
      ippiFilterBox_8u_C1R(origin, pw, plane.data(), w, IppiSize{w, h}, IppiSize{k, k}, IppiPoint{k / 2, k / 2});
    for (size_t i = 0; i < plane.size() / bpp; ++i) std::memcpy(&out[i * 4 + c], &plane[i * bpp], bpp);
  }
  return out;
}

// The blurs against boxes over a fully replicated border: random pictures,
// odd sizes, boxes from 3 up to the largest that fits.
TEST(ImageBuffer, BlursEqualABoxOverReplicatedBorders) {
  uint32_t seed = 17;
  const int sizes[][2] = {{37, 29}, {61, 23}, {24, 40}, {6, 5}};
  for (const auto& z : sizes) {
    const int w = z[0], h = z[1];
    std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 4);
    for (auto& v : frame) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
    // The largest box whose reach stays inside the work buffers (even when
    // held there from a larger one).
    const int n = std::min(w, h);
    // For a box m the condition is 2m + (m - 1 - m / 2) <= n. At 37 x 29, m = 12 gives 24 + 5 = 29
    // and fits, m = 13 gives 26 + 6 = 32 and does not, so largest is 12. At 6 x 5 it is 2, so the
    // loop below does not run and the held blur is the one check.
    int largest = 1;
    while (2 * (largest + 1) + (largest - (largest + 1) / 2) <= n) ++largest;
    for (int k = 3; k <= largest; k += 2) {
      // Makes amount x w x 0.0025 come to k + 0.5, so rounding in the division cannot push the
      // whole part off k. For w = 37 and k = 3 the amount is 3.5 / 0.0925, about 37.8.
      const double amount = (k + 0.5) / (w * 0.0025);
      CImageBuffer b;
      ASSERT_TRUE(b.Load({frame.data(), w * 4, w, h}));
      b.Blur(amount);
      ASSERT_EQ(Stored(b), PlainBox(frame, w, h, k, 4)) << w << " x " << h << " k " << k;
      // The first blur replaced the buffer's picture, so it is loaded again before the planes are
      // blurred one by one.
      ASSERT_TRUE(b.Load({frame.data(), w * 4, w, h}));
      b.BlurChannels(amount, amount, amount, amount);
      ASSERT_EQ(Stored(b), PlainBox(frame, w, h, k, 1)) << w << " x " << h << " k " << k << " by plane";
    }
    CImageBuffer b;
    ASSERT_TRUE(b.Load({frame.data(), w * 4, w, h}));
    b.Blur(1e9);
    // largest can be even, as the 12 of 37 x 29, a box that the odd steps above do not reach.
    EXPECT_EQ(Stored(b), PlainBox(frame, w, h, largest, 4)) << w << " x " << h << " largest";
  }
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
  // The edge lies between columns 31 and 32. A box of 17 or less around column 0 or 63 cannot
  // reach it, so both ends keep their values, while column 32 averages both sides.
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

  // Of the last three arguments the middle one moves the picture down, here by 3 rows. The warp
  // before it changed nothing, so the buffer still holds the frame and needs no Load.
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

  // The target is left, top, right, bottom with the last two exclusive: columns 4 to 11 and rows 3
  // to 8 hold the picture, so column 12 and row 9 already show the colour.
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
  // Rows 0, 1, 4 and 5 are bars; bytes 40 to 79 are rows 2 and 3, which must stay as they were.
  EXPECT_EQ(0, std::memcmp(&px[40], &frame[40], 40));
  b.FillBars(99, 10, 20, 30, 255);  // held at the height
}

}  // namespace
}  // namespace singlefx
