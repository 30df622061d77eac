/*
 * Checks the pixel operations on ImageBuffer: copying, border replication, blending, level
 * scaling, luma averaging, colour conversion, repacking and resizing. Image allocates a buffer and
 * fills it with a pattern or a constant, and the tests compare single bytes or whole buffers after
 * one call. Where an operation may write over its own input, the original bytes are saved first
 * and the expected values come from that copy. Many cases also check what must stay untouched,
 * such as alpha, row padding and pixels outside the common region.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib {
namespace {

// An owned image filled with a fixed byte pattern (or a constant).
struct Image {
  ImageBuffer buffer;
  // A negative fill selects the pattern: byte 2 of row 1 is 31 + 14 = 45. Neighbouring bytes and
  // rows differ, so a copy shifted by one shows up.
  Image(int w, int h, int bpp, int fill = -1) {
    buffer.Allocate(w, h, bpp, nullptr, 0);
    for (int y = 0; y < h; ++y) {
      for (int i = 0; i < w * bpp; ++i) buffer.Row(y)[i] = static_cast<uint8_t>(fill >= 0 ? fill : (y * 31 + i * 7) & 0xFF);
    }
  }
  uint8_t* at(int x, int y, int c = 0) { return buffer.PixelAt(x, y, c); }
};

TEST(CopyImage, CopiesTheCommonRegion) {
  Image src(100, 50, 4), dst(60, 80, 4, 0);
  ASSERT_TRUE(CopyImage(src.buffer, dst.buffer));
  // The common region is 60 by 50, which makes (59, 49) its last pixel.
  EXPECT_EQ(*dst.at(59, 49, 3), *src.at(59, 49, 3));
  EXPECT_EQ(*dst.at(0, 50), 0);  // rows below the source untouched
}

TEST(CopyImage, RefusesOtherPixelSizes) {
  Image two(10, 10, 2), four(10, 10, 4);
  EXPECT_FALSE(CopyImage(two.buffer, four.buffer));
  EXPECT_FALSE(CopyImage(four.buffer, two.buffer));
  // A buffer that was never allocated or attached counts as a refusal, not as an empty copy.
  ImageBuffer empty;
  EXPECT_FALSE(CopyImage(empty, four.buffer));
}

// Rows that would overlap (a stride below the row) are refused, whatever the
// other picture's place.
TEST(CopyImage, RefusesRowsShorterThanTheirPixels) {
  Image src(20, 12, 4);
  std::vector<uint8_t> bytes(20 * 4 * 12, 7);
  ImageBuffer narrow;
  // A row of 20 pixels needs 80 bytes and the stride is 76. The vector is large enough for full
  // rows, so the refusal rests on the stride alone.
  narrow.Attach(bytes.data(), 20, 12, 20 * 4 - 4, 4, 0);
  EXPECT_FALSE(CopyImage(src.buffer, narrow));
  EXPECT_FALSE(CopyImage(narrow, src.buffer));
  EXPECT_FALSE(CopyImageRect(src.buffer, 0, 0, 20, 12, narrow, 0, 0));
}

TEST(CopyImageRect, CutsTheBlockToBothImages) {
  Image src(10, 10, 4), dst(20, 20, 4, 0);
  // Columns 6 to 13 are asked for but the source ends at 9, so four columns land on 1 to 4; the
  // three rows land on 1 to 3.
  ASSERT_TRUE(CopyImageRect(src.buffer, 6, 2, 8, 3, dst.buffer, 1, 1));
  EXPECT_EQ(*dst.at(4, 1, 3), *src.at(9, 2, 3));  // last source column
  EXPECT_EQ(*dst.at(5, 1), 0);                     // nothing past the source's right edge
  EXPECT_EQ(*dst.at(1, 4), 0);
  // Negative positions shift the block.
  Image d2(10, 10, 4, 0);
  // Two of the four columns lie left of the source. The remaining two keep their place in the
  // block and land on columns 2 and 3, not 0 and 1.
  ASSERT_TRUE(CopyImageRect(src.buffer, -2, 0, 4, 1, d2.buffer, 0, 0));
  EXPECT_EQ(*d2.at(2, 0), *src.at(0, 0));
  EXPECT_EQ(*d2.at(1, 0), 0);
  EXPECT_EQ(*d2.at(0, 0), 0);
  // The block starts just past the last column, so nothing is left to copy and the call reports
  // failure.
  EXPECT_FALSE(CopyImageRect(src.buffer, 10, 0, 4, 1, d2.buffer, 0, 0));
}

TEST(CopyReplicateBorder, FillsMarginsFromTheInteriorInPlace) {
  Image img(6, 5, 1);
  // The call overwrites its own source, so the expected values have to come from a copy taken
  // beforehand. The copy covers whole strides, which is why old() indexes by stride and not by
  // width.
  std::vector<uint8_t> before(img.buffer.pixels, img.buffer.pixels + img.buffer.stride * 5);
  auto old = [&](int x, int y) { return before[static_cast<size_t>(y) * img.buffer.stride + x]; };
  ASSERT_TRUE(CopyReplicateBorder(img.buffer, img.buffer, 2, 1));
  // Interior x 2..3, y 1..3.
  for (int y = 0; y < 5; ++y) {
    // Clamping finds the nearest interior pixel: the corner (0, 0) takes the old value of (2, 1).
    const int sy = std::clamp(y, 1, 3);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(*img.at(x, y), old(std::clamp(x, 2, 3), sy)) << x << "," << y;
  }
}

TEST(CopyReplicateBorder, CopiesIntoALargerDestination) {
  Image src(3, 3, 4), dst(7, 6, 4, 0);
  ASSERT_TRUE(CopyReplicateBorder(src.buffer, dst.buffer, 1, 1));  // interior: the centre pixel
  // The margins grow to fill the larger destination, so all 42 pixels repeat the one interior
  // pixel.
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 7; ++x) EXPECT_EQ(*dst.at(x, y, 2), *src.at(1, 1, 2));
  }
}

TEST(CopyReplicateBorder, RefusesThreeBytePixelsAndEmptyInteriors) {
  Image three(8, 8, 3), four(8, 8, 4), one(8, 8, 1);
  EXPECT_FALSE(CopyReplicateBorder(three.buffer, three.buffer, 1, 1));
  EXPECT_FALSE(CopyReplicateBorder(four.buffer, one.buffer, 1, 1));
  // Margins of 4 on both sides use up the width of 8.
  EXPECT_FALSE(CopyReplicateBorder(four.buffer, four.buffer, 4, 1));
}

TEST(SetChannel, SetsOneByteOfFourBytePixels) {
  Image img(3, 2, 4, 9), three(3, 2, 3);
  ASSERT_TRUE(SetChannel(img.buffer, 3, 200));
  EXPECT_EQ(*img.at(2, 1, 3), 200);
  EXPECT_EQ(*img.at(2, 1, 2), 9);
  EXPECT_FALSE(SetChannel(three.buffer, 0, 1));
  // Channels run from 0 to 3.
  EXPECT_FALSE(SetChannel(img.buffer, 4, 1));
}

TEST(BlendImages, UsesTruncatedWeightsAndSaturates) {
  struct Case {
    float wa, wb;
    int a, b, expect;
  } cases[] = {
      {0.6f, 0.6f, 200, 200, 239},  // 153 * 400 >> 8
      {1.0f, 0.0f, 255, 0, 254},    // a weight of 1 becomes 255
      {1.0f, 1.0f, 255, 255, 255},  // saturation
      {-1.0f, 2.0f, 100, 100, 99},  // weights clamped to 0 and 255
  };
  for (const Case& c : cases) {
    // The three sizes share a region of 2 by 1, so row 1 of the destination must keep its 1.
    Image a(2, 2, 4, c.a), b(3, 1, 4, c.b), d(2, 2, 4, 1);
    ASSERT_TRUE(BlendImages(a.buffer, b.buffer, d.buffer, c.wa, c.wb));
    EXPECT_EQ(*d.at(1, 0, 3), c.expect);
    EXPECT_EQ(*d.at(0, 1), 1);  // outside the common region
  }
}

// Every byte by the rule over random pictures: odd widths (tails of the
// sixteen-byte steps), padded rows, the destination apart from both
// pictures or over one of them.
TEST(BlendImages, EveryByteByTheRule) {
  std::mt19937 random(7);
  enum Layout { kApart, kOverA, kOverB };
  const float weights[][2] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {0.3f, 0.9f}, {0.0f, 0.7f}};
  for (int w : {1, 3, 4, 5, 17, 33})
    for (int h : {1, 6})
      for (Layout layout : {kApart, kOverA, kOverB})
        for (const auto& wt : weights) {
          const int stride = w * 4 + 12;
          std::vector<uint8_t> pa(static_cast<size_t>(stride) * h), pb(pa.size()), pd(pa.size());
          for (auto* v : {&pa, &pb, &pd})
            for (auto& byte : *v) byte = static_cast<uint8_t>(random());
          // The expected values need the inputs as they were, since two of the layouts write the
          // result over one of them.
          const std::vector<uint8_t> a0 = pa, b0 = pb, d0 = pd;
          ImageBuffer a, b, d;
          a.Attach(pa.data(), w, h, stride, 4, 0);
          b.Attach(pb.data(), w, h, stride, 4, 0);
          d.Attach(pd.data(), w, h, stride, 4, 0);
          // Assigning the buffer shares its pixels, so the result then lands in pa or pb.
          if (layout == kOverA) d = a;
          if (layout == kOverB) d = b;
          ASSERT_TRUE(BlendImages(a, b, d, wt[0], wt[1]));
          // The weights are cut, not rounded: 0.5 * 255 = 127.5 becomes 127.
          const int wa = static_cast<int>(wt[0] * 255), wb = static_cast<int>(wt[1] * 255);
          const std::vector<uint8_t>& out = layout == kOverA ? pa : layout == kOverB ? pb : pd;
          for (int y = 0; y < h; ++y)
            for (int i = 0; i < stride; ++i) {
              const size_t at = static_cast<size_t>(y) * stride + i;
              // Both products are added before the shift, so their fractions are lost once and not
              // twice. Past the last pixel of a row, the padding must keep the bytes of whichever
              // buffer was written.
              const int want = i < w * 4 ? std::min(255, (wa * a0[at] + wb * b0[at]) >> 8)
                                         : (layout == kOverA ? a0 : layout == kOverB ? b0 : d0)[at];
              ASSERT_EQ(out[at], want) << w << "x" << h << " layout " << layout << " byte " << i << " row " << y;
            }
        }
}

TEST(ScaleImageLevels, ScalesColourBytesOnly) {
  Image img(2, 2, 4, 201);
  ASSERT_TRUE(ScaleImageLevels(img.buffer, 1.0));
  EXPECT_EQ(*img.at(0, 0, 0), 201);
  ASSERT_TRUE(ScaleImageLevels(img.buffer, 0.5));
  EXPECT_EQ(*img.at(1, 1, 2), 101);  // trunc(100.5 + 0.5)
  EXPECT_EQ(*img.at(1, 1, 3), 201);
  // With this tag the scaling touches byte 0 alone, so byte 1 keeps the 101 from the call before.
  img.buffer.tag = 2;
  ASSERT_TRUE(ScaleImageLevels(img.buffer, 0.0));
  EXPECT_EQ(*img.at(0, 0, 0), 0);
  EXPECT_EQ(*img.at(0, 0, 1), 101);
  ASSERT_TRUE(ScaleImageLevels(img.buffer, 2.0));  // kept to the low 8 bits
}

TEST(AverageLuma, DividesTheClippedSumByTheWholeArea) {
  Image img(4, 4, 4, 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = img.at(x, y);
      p[0] = 100; p[1] = 200; p[2] = 50;
    }
  }
  const int luma = (30 * 100 + 149 * 200 + 76 * 50) >> 8;  // 142
  EXPECT_EQ(AverageLuma(img.buffer, 0, 0, 4, 4), luma);
  // Only 2 by 2 pixels of the rectangle lie inside the image, yet the divisor stays 16: 142 * 4 /
  // 16 = 35.
  EXPECT_EQ(AverageLuma(img.buffer, 2, 2, 4, 4), luma * 4 / 16);
  // An empty rectangle gives 0, with no division by its zero area.
  EXPECT_EQ(AverageLuma(img.buffer, 0, 0, 0, 4), 0);
  img.buffer.tag = 2;
  // With this tag the average is taken from byte 0 without weights.
  EXPECT_EQ(AverageLuma(img.buffer, 0, 0, 2, 2), 100);
}

// Each pixel's own truncated luma summed, over random pixels and
// rectangles of every width up to three groups of four and a tail, at
// every column offset, clipped or not; alpha never counts.
TEST(AverageLuma, SumsEachPixelsLuma) {
  std::mt19937 random(11);
  Image img(23, 5, 4, 0);
  // About a third of the bytes are forced to 255 so that large sums occur often.
  for (int y = 0; y < 5; ++y)
    for (int i = 0; i < 23 * 4; ++i) img.buffer.Row(y)[i] = static_cast<uint8_t>(random() % 3 == 0 ? 255 : random());
  for (int x = -2; x < 8; ++x)
    for (int w = 1; w <= 17; ++w)
      for (int h : {1, 2, 5}) {
        int64_t sum = 0;
        for (int r = 0; r < h && r < 5; ++r)
          for (int c = std::max(x, 0); c < x + w && c < 23; ++c) {
            const uint8_t* p = img.at(c, r);
            // The shift belongs inside the loop. A pixel of (1, 1, 1) weighs 255 and gives 0, so
            // two of them add 0; shifting their total of 510 would give 1.
            sum += (30 * p[0] + 149 * p[1] + 76 * p[2]) >> 8;
          }
        // The divisor is the requested area even when the rectangle is clipped; at x = -2 with w =
        // 1 no pixel counts and the result is 0.
        ASSERT_EQ(AverageLuma(img.buffer, x, 0, w, h), sum / (w * h)) << x << " " << w << " " << h;
      }
}

TEST(RgbYuv, ConvertsWithThePublishedWeights) {
  Image img(1, 1, 4, 0);
  uint8_t* p = img.at(0, 0);
  p[0] = 255; p[1] = 0; p[2] = 0; p[3] = 77;  // red in byte 0
  // Source and destination are the same image, so a pixel's three colours must be read before its
  // first result is stored. Byte 0 has the weight 0.299 here, whereas AverageLuma gives it 30 /
  // 256.
  ASSERT_TRUE(RgbToYuv(img.buffer, img.buffer));
  EXPECT_EQ(p[0], 76);   // 0.299 * 255 = 76.2
  EXPECT_EQ(p[1], 90);   // 0.492 * (0 - 76.245) + 128 = 90.49
  EXPECT_EQ(p[2], 255);  // clamped
  EXPECT_EQ(p[3], 77);
}

TEST(RgbYuv, RoundTripsMidTones) {
  Image img(16, 4, 4), back(16, 4, 4);
  for (int y = 0; y < 4; ++y) {
    // Values stay between 60 and 179, away from the clamping that would make the way back lossy.
    // The tolerance of 2 below covers rounding in both directions.
    for (int i = 0; i < 64; ++i) img.buffer.Row(y)[i] = static_cast<uint8_t>(60 + (y * 13 + i * 5) % 120);
  }
  Image yuv(16, 4, 4);
  ASSERT_TRUE(RgbToYuv(img.buffer, yuv.buffer));
  ASSERT_TRUE(YuvToRgb(yuv.buffer, back.buffer));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 16; ++x) {
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(*back.at(x, y, c), *img.at(x, y, c), 2);
    }
  }
}

TEST(Ycbcr422, StudioRangeAndRoundTrip) {
  // The odd width leaves the last column without a partner to share chroma with.
  Image rgb(5, 2, 3, 0), packed(5, 2, 2, 0), back(5, 2, 3, 0);
  uint8_t* white = rgb.at(0, 0);
  white[0] = white[1] = white[2] = 255;
  white[3] = white[4] = white[5] = 255;  // pixel 1 white too
  ASSERT_TRUE(RgbToYcbcr422(rgb.buffer, packed.buffer));
  EXPECT_EQ(*packed.at(0, 0, 0), 235);
  EXPECT_EQ(*packed.at(0, 0, 1), 128);
  // Pixel 2 opens the second pair, so the white pair before it does not affect it.
  EXPECT_EQ(*packed.at(2, 0, 0), 16);  // black pair
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) {
      uint8_t* p = rgb.at(x, y);
      // Neighbours differ by 1 in a single channel, so sharing chroma across a pair costs little
      // and a tolerance of 2 is enough.
      p[0] = static_cast<uint8_t>(120 + x);
      p[1] = static_cast<uint8_t>(100 + y);
      p[2] = 90;
    }
  }
  ASSERT_TRUE(RgbToYcbcr422(rgb.buffer, packed.buffer));
  ASSERT_TRUE(Ycbcr422ToRgb(packed.buffer, back.buffer));
  for (int x = 0; x < 5; ++x) EXPECT_NEAR(*back.at(x, 1, 0), *rgb.at(x, 1, 0), 2) << x;
  EXPECT_FALSE(Ycbcr422ToRgb(rgb.buffer, back.buffer));
}

TEST(Repack, SwapsRedAndBlueAndSetsAlpha) {
  Image rgb(2, 1, 3, 0), bgra(2, 1, 4, 0), again(2, 1, 3, 0);
  rgb.at(1, 0)[0] = 10;
  rgb.at(1, 0)[2] = 30;
  ASSERT_TRUE(Expand24To32(rgb.buffer, bgra.buffer, 99));
  EXPECT_EQ(*bgra.at(1, 0, 0), 30);
  EXPECT_EQ(*bgra.at(1, 0, 2), 10);
  EXPECT_EQ(*bgra.at(1, 0, 3), 99);
  // Packing swaps the two bytes a second time, which brings 10 back to byte 0, and drops the
  // alpha.
  ASSERT_TRUE(Pack32To24(bgra.buffer, again.buffer));
  EXPECT_EQ(*again.at(1, 0, 0), 10);
  ImageBuffer empty;
  EXPECT_FALSE(Pack32To24(empty, again.buffer));
}

TEST(ResizeImage, ConstantStaysConstantAndNearestPicks) {
  Image src(4, 2, 4, 77), dst(9, 5, 4, 0);
  // Mode 0 picks the nearest pixel and mode 1 is linear, as the ramp below shows. Whatever the
  // mode, weights that did not add up to one would shift the constant 77.
  for (int m : {0, 1, 2}) {
    ASSERT_TRUE(ResizeImage(src.buffer, dst.buffer, m));
    EXPECT_EQ(*dst.at(8, 4, 3), 77);
    EXPECT_EQ(*dst.at(0, 0, 0), 77);
  }
  Image ramp(4, 1, 4, 0), half(2, 1, 4, 0);
  for (int x = 0; x < 4; ++x) *ramp.at(x, 0) = static_cast<uint8_t>(x * 10);
  ASSERT_TRUE(ResizeImage(ramp.buffer, half.buffer, 0));
  EXPECT_EQ(*half.at(0, 0), 10);  // floor(0.5 * 2) = 1
  // By the same rule, floor(1.5 * 2) = 3 selects the last source pixel.
  EXPECT_EQ(*half.at(1, 0), 30);
  ASSERT_TRUE(ResizeImage(ramp.buffer, half.buffer, 1));
  EXPECT_EQ(*half.at(0, 0), 5);  // source coordinate 0.5
}

}  // namespace
}  // namespace effectlib
