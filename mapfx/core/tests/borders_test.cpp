/*
 * Runs FillBorders on small frames and compares single pixels or whole buffers with values worked
 * out by hand. Ramp writes a pixel's own coordinates into its channels, so a result tells which
 * source column or row it came from. The usual order is to build source and destination, attach
 * the source with SetSource, then call FillBorders on the destination, which copies the source and
 * reworks the borders. The last test repeats one call under different worker counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/image.h"
#include "mapfx/core/tests/image_fixture.h"
#include "mapfx/core/tests/workers.h"

namespace {

using fxtest::GetPixel;
using fxtest::Make;
using V = std::vector<int>;

// A colour frame whose pixel (x, y) is (x, y, x + y, 200).
void Ramp(CFxImage& img, int w, int h, int depth) {
  Make(img, w, h, CFxImage::Color, depth);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The 16-bit ramp is the 8-bit one times 256, so it needs x + y below 256; the largest
      // 16-bit frame here, 90 x 70, peaks at 158 * 256 = 40448.
      if (depth == 8) fxtest::SetPixel<uint8_t>(img, x, y, {x, y, x + y, 200});
      else fxtest::SetPixel<uint16_t>(img, x, y, {x * 256, y * 256, (x + y) * 256, 50000});
    }
}

TEST(Borders, LimitsAndMirrorMix) {
  struct Case {
    int w, h, left;
    // Border width expected after limiting: half the shorter side less one, so 100 x 120 gives 49
    // and 200 x 60 gives 29. A negative request gives 0.
    int cut;
  } cases[] = {{100, 120, 100, 49}, {200, 60, 100, 29}, {20, 20, -5, 0}, {126, 200, 100, 62}};
  for (const Case& c : cases) {
    CFxImage src, dst;
    Ramp(src, c.w, c.h, 8);
    Make(dst, c.w, c.h, CFxImage::Color, 8);
    dst.SetSource(&src);
    ASSERT_EQ(dst.FillBorders(c.left, 0, 0, 0, 0, 1, 0, 0, 0), 1);
    // Mirror mix 1: the exact mirror image about the first inner column.
    EXPECT_EQ(GetPixel<uint8_t>(dst, 0, 5), (V{2 * c.cut, 5, 2 * c.cut + 5, 200})) << c.w;
    // Column `cut` is the first one inside the border and must be a plain copy. With no border,
    // the check above has already covered column 0.
    if (c.cut > 0) {
      EXPECT_EQ(GetPixel<uint8_t>(dst, c.cut, 5), (V{c.cut, 5, c.cut + 5, 200}));
    }
  }
}

TEST(Borders, RowsMirrorInsideAFrameOfTwiceTheLimit) {
  // Four rows: the limit rule gives 2, whose mirror of row 0 would be row 4.
  CFxImage src, dst;
  Ramp(src, 20, 4, 8);
  Make(dst, 20, 4, CFxImage::Color, 8);
  dst.SetSource(&src);
  // Left and right are 0, so column 7 changes only through the row mirroring.
  ASSERT_EQ(dst.FillBorders(0, 5, 0, 5, 0, 1, 0, 0, 0), 1);
  EXPECT_EQ(GetPixel<uint8_t>(dst, 7, 0), (V{7, 2, 9, 200}));  // top border of 1 row: row 2 mirrored
  EXPECT_EQ(GetPixel<uint8_t>(dst, 7, 3), (V{7, 1, 8, 200}));  // bottom border of 1 row about row 2
}

TEST(Borders, AmountsZeroGiveAlmostTheEdge) {
  CFxImage src, dst;
  Ramp(src, 40, 30, 8);
  Make(dst, 40, 30, CFxImage::Color, 8);
  dst.SetSource(&src);
  ASSERT_EQ(dst.FillBorders(4, 3, 5, 6, 0, 0, 0, 0, 0), 1);
  // A mirror mix of 0 still leaves the mirrored pixel a weight of 1 in 256. Truncation can then
  // cost a step: edge 34 with mirror 31 gives (8670 + 31) >> 8 = 33, while edge 4 with mirror 8
  // stays 4.
  auto mix = [](int e, int m) { return (e * 255 + m) >> 8; };
  EXPECT_EQ(GetPixel<uint8_t>(dst, 0, 10)[0], mix(4, 8));
  EXPECT_EQ(GetPixel<uint8_t>(dst, 39, 10)[0], mix(34, 2 * 35 - 39));
  EXPECT_EQ(GetPixel<uint8_t>(dst, 10, 0)[1], mix(3, 6));
  EXPECT_EQ(GetPixel<uint8_t>(dst, 10, 29)[1], mix(23, 2 * 23 - 29));
  EXPECT_EQ(GetPixel<uint8_t>(dst, 10, 10), (V{10, 10, 20, 200}));  // inside: a copy
}

// A border of one column gets the full tint and fade, not the zero end of the ramp. The tint's low
// byte lands in channel 0: (255 * 255 + 1) >> 8 = 254. Channel 1 drops to 0, and so does alpha, as
// 200 * (255 - 254) >> 8 is 0.
TEST(Borders, SingleColumnTintAndFadeAtFullStrength) {
  CFxImage src, dst;
  Ramp(src, 20, 20, 8);
  Make(dst, 20, 20, CFxImage::Color, 8);
  dst.SetSource(&src);
  ASSERT_EQ(dst.FillBorders(1, 0, 0, 0, 0, 0, 1, 1, 0x0000FF), 1);
  int e = (1 * 255 + 2) >> 8;  // mix of edge column 1 and mirrored column 2
  V got = GetPixel<uint8_t>(dst, 0, 7);
  EXPECT_EQ(got[0], (255 * 255 + e * 1) >> 8);
  EXPECT_EQ(got[1], (((7 * 255 + 7) >> 8) * 1) >> 8);
  EXPECT_EQ(got[3], (200 * (255 - (255 * 255) / 256)) >> 8);
}

TEST(Borders, RampsSixteenBitsAndSmoothing) {
  for (int depth : {8, 16}) {
    CFxImage src, dst;
    Ramp(src, 64, 48, depth);
    Make(dst, 64, 48, CFxImage::Color, depth);
    dst.SetSource(&src);
    ASSERT_EQ(dst.FillBorders(8, 8, 8, 8, 0.5f, 0.5f, 0.3f, 0.2f, 0x102030), 1);
    // The innermost border column has ramp 0: within 1/256 of the plain mirror mix.
    CFxImage plain;
    Make(plain, 64, 48, CFxImage::Color, depth);
    plain.SetSource(&src);
    ASSERT_EQ(plain.FillBorders(8, 8, 8, 8, 0, 0.5f, 0, 0, 0), 1);
    V a = depth == 8 ? GetPixel<uint8_t>(dst, 7, 20) : GetPixel<uint16_t>(dst, 7, 20);
    V b = depth == 8 ? GetPixel<uint8_t>(plain, 7, 20) : GetPixel<uint16_t>(plain, 7, 20);
    // The 16-bit tolerance of 300 is a little over one 8-bit step of 256.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a[c], b[c], depth == 8 ? 2 : 300) << c;
    // Guards against a pass where the ramped effects did nothing at all: further out the two
    // frames have to differ.
    EXPECT_NE(fxtest::Bytes(dst), fxtest::Bytes(plain));
  }
}

TEST(Borders, Refusals) {
  CFxImage gray, gdst;
  Make(gray, 10, 10, CFxImage::Gray, 8, 9);
  Make(gdst, 10, 10, CFxImage::Gray, 8, 0);
  gdst.SetSource(&gray);
  // An answer of 0 here refuses only the border work; the copy from the source has been made and
  // the source stays attached.
  EXPECT_EQ(gdst.FillBorders(2, 2, 2, 2, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(fxtest::Bytes(gdst), fxtest::Bytes(gray));  // copied all the same
  EXPECT_TRUE(gdst.HasSource());
  CFxImage a, b;
  Make(a, 10, 10, CFxImage::Color, 8);
  Make(b, 7, 10, CFxImage::Color, 8);  // rows of 32 bytes against 40
  b.SetSource(&a);
  EXPECT_EQ(b.FillBorders(2, 2, 2, 2, 0, 0, 0, 0, 0), 0);
  CFxImage tiny;  // width 1: L < 1, the border work is skipped
  Make(tiny, 1, 5, CFxImage::Color, 8, 3);
  // No source is attached, so the fill value 3 must survive even with the amounts at 1.
  EXPECT_EQ(tiny.FillBorders(5, 5, 5, 5, 1, 1, 1, 1, 0), 1);
  EXPECT_EQ(GetPixel<uint8_t>(tiny, 0, 0), (V{3, 3, 3, 3}));
}

class BorderThreads : public fxtest::WithWorkers {};

TEST_F(BorderThreads, SmoothingSameBitsForOneAndEightWorkers) {
  auto run = [&](int n) {
    Workers(n);
    // Fresh images for each run, so the second result can't start from the first. The four borders
    // differ in width, and the whole buffer is compared, padding or not, bit for bit.
    CFxImage src, dst;
    Ramp(src, 90, 70, 16);
    Make(dst, 90, 70, CFxImage::Color, 16);
    dst.SetSource(&src);
    EXPECT_EQ(dst.FillBorders(20, 12, 9, 30, 0.8f, 0.1f, 0, 0, 0), 1);
    return fxtest::Bytes(dst);
  };
  EXPECT_EQ(run(1), run(8));
}

}  // namespace
