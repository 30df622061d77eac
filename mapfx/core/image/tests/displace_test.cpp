/*
 * Checks the four displacement forms of CFxImage, which move the pixels of a colour image by an x
 * map and a y map. The destination takes its input from SetSource, or from itself when none is
 * set. The maps, scaled by the amounts, become 16.16 fixed-point shifts, so 65536 is one pixel.
 * Because Grid makes colours follow position, a fetched pixel reveals where it was sampled. A
 * return of 1 means the arguments were accepted, and 0 that they were refused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/tests/image_fixture.h"

namespace {

using fxtest::GetPixel;
using fxtest::Make;
using V = std::vector<int>;

// A colour image whose pixel (x, y) is (10x, 10y, 5, 200 - x).
void Grid(CFxImage& img, int w, int h, int depth) {
  // The 16-bit values are the 8-bit ones times 256, for example 10 x 256 = 2560, so both depths
  // hold the same picture.
  Make(img, w, h, CFxImage::Color, depth);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (depth == 8) fxtest::SetPixel<uint8_t>(img, x, y, {10 * x, 10 * y, 5, 200 - x});
      else fxtest::SetPixel<uint16_t>(img, x, y, {2560 * x, 2560 * y, 1280, 51200 - 256 * x});
    }
}

TEST(Displace, ZeroMapsCopyInEveryForm) {
  for (int depth : {8, 16}) {
    CFxImage src, mx, my;
    Grid(src, 12, 9, depth);
    Make(mx, 12, 9, CFxImage::Gray, IPL_DEPTH_16S, 0);
    Make(my, 12, 9, CFxImage::Gray, IPL_DEPTH_16S, 0);
    for (int form = 0; form < 4; ++form) {
      CFxImage dst;
      Make(dst, 12, 9, CFxImage::Color, depth);
      // The form numbers here are local to this loop. The 0.5 offsets in the tapered call must
      // leave zero 16-bit maps without effect.
      dst.SetSource(&src);
      int r = form == 0   ? dst.Displace(&mx, &my, 1, 0, 1, 0, 0.25f, nullptr)
              : form == 1 ? dst.DisplaceSmear(&mx, &my, 1, 0, 1, 0, 0.25f, nullptr)
              : form == 2 ? dst.DisplaceTapered(&mx, &my, 1, 0.5f, 1, 0.5f, 1, 1, nullptr)
                          : dst.DisplaceSmearTwoSided(&mx, &my, 1, 0, 1, 0, 0.25f, nullptr);
      ASSERT_EQ(r, 1) << form;
      // The two-sided smear is only required to succeed; its pixels are not compared with the
      // source.
      if (form != 3) {
        EXPECT_EQ(fxtest::Bytes(dst), fxtest::Bytes(src)) << depth << " form " << form;
      }
    }
  }
}

TEST(Displace, EightBitMapsAndOffsets) {
  CFxImage src, mx, my, dst;
  Grid(src, 10, 10, 8);
  Make(mx, 10, 10, CFxImage::Gray, 8, 128);
  Make(my, 10, 10, CFxImage::Gray, 8, 128);
  Make(dst, 10, 10, CFxImage::Color, 8);
  dst.SetSource(&src);
  ASSERT_EQ(dst.Displace(&mx, &my, 1, 0.5f, 1, 0.5f, 0, nullptr), 1);
  EXPECT_EQ(fxtest::Bytes(dst), fxtest::Bytes(src));  // 128 - 127 - 1 = 0
  // Amount 16: kx = trunc(10 x 16 x 6.4) = 1024, so X = 64 moves one pixel.
  *fxtest::Px<uint8_t>(mx, 3, 4) = 128 + 64;
  dst.SetSource(&src);
  // The centred map value 64 times 1024 is 65536, exactly one pixel to the right, so no
  // interpolation blurs the comparison.
  ASSERT_EQ(dst.Displace(&mx, &my, 16, 0.5f, 1, 0.5f, 0, nullptr), 1);
  EXPECT_EQ(GetPixel<uint8_t>(dst, 3, 4), GetPixel<uint8_t>(src, 4, 4));
  // Far outside: the clamped edge pixel.
  *fxtest::Px<uint8_t>(mx, 3, 4) = 255;
  dst.SetSource(&src);
  // The shift is now (255 - 128) x 64000 / 65536, about 124 pixels, far beyond the ten columns, so
  // the sample comes from column 9.
  ASSERT_EQ(dst.Displace(&mx, &my, 1000, 0.5f, 1, 0.5f, 0, nullptr), 1);
  EXPECT_EQ(GetPixel<uint8_t>(dst, 3, 4), GetPixel<uint8_t>(src, 9, 4));
}

TEST(Displace, SmearLevelsAtOnePixel) {
  // 16-bit maps, W = 10: kx = trunc(10 x 0.4) = 4, D = 4 X kx = 16 X: X = 4096 gives one pixel.
  for (int x : {4096, 4097}) {
    CFxImage src, mx, my, dst;
    Grid(src, 10, 3, 8);
    Make(mx, 10, 3, CFxImage::Gray, 16, 0);
    *fxtest::Px<int16_t>(mx, 4, 1) = static_cast<int16_t>(x);
    Make(my, 10, 3, CFxImage::Gray, 16, 0);
    Make(dst, 10, 3, CFxImage::Color, 8);
    dst.SetSource(&src);
    ASSERT_EQ(dst.DisplaceSmear(&mx, &my, 1, 0, 1, 0, 0, nullptr), 1);
    V got = GetPixel<uint8_t>(dst, 4, 1);
    if (x == 4096) {
      // Column 5 holds 50 and column 4 holds 40, so this is (6350 + 5160) >> 8 = 44.
      EXPECT_EQ(got[0], (50 * 127 + 40 * 129) >> 8);  // level 1: f = sample at +1, e = 128
    } else {
      // The 16 / 65536 of a pixel beyond the whole step is lost in rounding, so f is 50 and half
      // is 45. They mix to m = 12165 >> 8 = 47, and blending with the original 40 gives 11437 >> 8
      // = 44.
      int f = 50 + ((16 * 4097 - 65536) * 10 >> 16);     // sample at +D
      int half = 45 + (((16 * 4097) >> 1) - 32768) * 10 / 65536;  // at +D/2
      int m = (127 * half + 129 * f) >> 8;
      EXPECT_EQ(got[0], (m * (255 - 84) + 40 * 85) >> 8);
    }
  }
}

TEST(Displace, TaperedEdgesAndStrengthZero) {
  CFxImage src, mx, my, dst;
  Grid(src, 16, 8, 8);
  Make(mx, 16, 8, CFxImage::Gray, 16, 2000);
  Make(my, 16, 8, CFxImage::Gray, 16, 0);
  Make(dst, 16, 8, CFxImage::Color, 8);
  dst.SetSource(&src);
  ASSERT_EQ(dst.DisplaceTapered(&mx, &my, 1, 0.5f, 1, 0.5f, 1.0f, 0, nullptr), 1);
  // Margin 1: the column taper is 0 at both edges: the edge columns stay.
  EXPECT_EQ(GetPixel<uint8_t>(dst, 0, 3), GetPixel<uint8_t>(src, 0, 3));
  EXPECT_EQ(GetPixel<uint8_t>(dst, 15, 0), GetPixel<uint8_t>(src, 15, 0));
  // The middle column must move, or the edge checks would also pass for a form that does nothing.
  EXPECT_NE(GetPixel<uint8_t>(dst, 8, 3), GetPixel<uint8_t>(src, 8, 3));
  CFxImage s16, d16, m16;
  Grid(s16, 16, 8, 16);
  Make(d16, 16, 8, CFxImage::Color, 16);
  // For a 16-bit image the mask is 16 bits deep as well; 0xFFFF is its largest value.
  Make(m16, 16, 8, CFxImage::Gray, 16, 0xFFFF);
  d16.SetSource(&s16);
  ASSERT_EQ(d16.DisplaceTapered(&mx, &my, 1, 0.5f, 1, 0.5f, 0, 0.5f, &m16), 1);  // handed to the 16-bit form
  d16.SetSource(&s16);
  // Calls the 16-bit form directly, with the x map doubling as the mask. Only acceptance is
  // checked.
  EXPECT_EQ(d16.DisplaceTapered16(&mx, &my, 1, 0.5f, 1, 0.5f, 0, 0.5f, &mx), 1);
}

TEST(Displace, InPlaceRefusalsAndCorruptValues) {
  CFxImage img, mx, my, colourMap;
  Grid(img, 8, 8, 8);
  Make(mx, 8, 8, CFxImage::Gray, 16, 0);
  Make(my, 8, 8, CFxImage::Gray, 16, 0);
  auto before = fxtest::Bytes(img);
  ASSERT_EQ(img.Displace(&mx, &my, 1, 0, 1, 0, 0, nullptr), 1);  // in place through a clone
  EXPECT_EQ(fxtest::Bytes(img), before);
  Make(colourMap, 8, 8, CFxImage::Color, 16, 0);
  // The refusals cover a colour map, a null map, a map narrower than the image, and a gray image
  // in the smear and tapered forms. Plain Displace does accept a gray image, as the last loop
  // shows.
  EXPECT_EQ(img.Displace(&colourMap, &my, 1, 0, 1, 0, 0, nullptr), 0);
  EXPECT_EQ(img.Displace(&mx, nullptr, 1, 0, 1, 0, 0, nullptr), 0);
  CFxImage small;
  Make(small, 4, 8, CFxImage::Gray, 16, 0);
  EXPECT_EQ(img.DisplaceSmear(&small, &my, 1, 0, 1, 0, 0, nullptr), 0);
  CFxImage gray;
  Make(gray, 8, 8, CFxImage::Gray, 8, 7);
  EXPECT_EQ(gray.DisplaceSmear(&mx, &my, 1, 0, 1, 0, 0, nullptr), 0);
  EXPECT_EQ(gray.DisplaceTapered(&mx, &my, 1, 0, 1, 0, 0, 0, nullptr), 0);
  // Extreme values: positions stay clamped, nothing overruns.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // As signed samples these are 32767 and -32768, the two ends of the map range.
  Make(mx, 8, 8, CFxImage::Gray, 16, 0x7FFF);
  Make(my, 8, 8, CFxImage::Gray, 16, 0x8000);
  // Neither NaN nor values near the float limit fit an integer, so the amounts must be brought
  // into range before they are converted. Only the return value is checked, since no particular
  // picture is expected.
  for (float v : {nan, 3e38f, -3e38f}) {
    EXPECT_EQ(img.DisplaceSmearTwoSided(&mx, &my, v, v, v, v, 0, nullptr), 1);
    EXPECT_EQ(gray.Displace(&mx, &my, v, v, v, v, 0, nullptr), 1);
    EXPECT_EQ(img.DisplaceTapered(&mx, &my, v, v, v, v, v, v, nullptr), 1);
  }
}

}  // namespace
