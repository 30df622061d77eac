#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/tests/image_fixture.h"
#include "mapfx/core/kernels/tests/workers.h"

namespace {

using fxtest::GetPixel;
using fxtest::Make;
using V = std::vector<int>;

// A colour frame whose pixel (x, y) is (x, y, x + y, 200).
void Ramp(CFxImage& img, int w, int h, int depth) {
  Make(img, w, h, CFxImage::Color, depth);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (depth == 8) fxtest::SetPixel<uint8_t>(img, x, y, {x, y, x + y, 200});
      else fxtest::SetPixel<uint16_t>(img, x, y, {x * 256, y * 256, (x + y) * 256, 50000});
    }
}

TEST(Borders, LimitsAndMirrorMix) {
  struct Case {
    int w, h, left;
    int cut;
  } cases[] = {{100, 120, 100, 49}, {200, 60, 100, 29}, {200, 200, 100, 63}, {124, 200, 100, 61},
               {126, 200, 100, 62}, {4, 6, 3, 1}, {20, 20, -5, 0}};
  for (const Case& c : cases) {
    CFxImage src, dst;
    Ramp(src, c.w, c.h, 8);
    Make(dst, c.w, c.h, CFxImage::Color, 8);
    dst.SetSource(&src);
    ASSERT_EQ(dst.FillBorders(c.left, 0, 0, 0, 0, 1, 0, 0, 0), 1);
    // Mirror mix 1: the exact mirror image about the first inner column.
    EXPECT_EQ(GetPixel<uint8_t>(dst, 0, 5), (V{2 * c.cut, 5, 2 * c.cut + 5, 200})) << c.w;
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
  auto mix = [](int e, int m) { return (e * 255 + m) >> 8; };
  EXPECT_EQ(GetPixel<uint8_t>(dst, 0, 10)[0], mix(4, 8));
  EXPECT_EQ(GetPixel<uint8_t>(dst, 39, 10)[0], mix(34, 2 * 35 - 39));
  EXPECT_EQ(GetPixel<uint8_t>(dst, 10, 0)[1], mix(3, 6));
  EXPECT_EQ(GetPixel<uint8_t>(dst, 10, 29)[1], mix(23, 2 * 23 - 29));
  EXPECT_EQ(GetPixel<uint8_t>(dst, 10, 10), (V{10, 10, 20, 200}));  // inside: a copy
}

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
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a[c], b[c], depth == 8 ? 2 : 300) << c;
    EXPECT_NE(fxtest::Bytes(dst), fxtest::Bytes(plain));
  }
}

TEST(Borders, Refusals) {
  CFxImage gray, gdst;
  Make(gray, 10, 10, CFxImage::Gray, 8, 9);
  Make(gdst, 10, 10, CFxImage::Gray, 8, 0);
  gdst.SetSource(&gray);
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
  EXPECT_EQ(tiny.FillBorders(5, 5, 5, 5, 1, 1, 1, 1, 0), 1);
  EXPECT_EQ(GetPixel<uint8_t>(tiny, 0, 0), (V{3, 3, 3, 3}));
}

// An 8 x 8 frame with its own value in every channel of every pixel; on
// 8 x 8 each border is cut to at most 3 (8 / 2 - 1).
void Distinct(CFxImage& img, int depth) {
  Make(img, 8, 8, CFxImage::Color, depth);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      if (depth == 8)
        fxtest::SetPixel<uint8_t>(img, x, y, {10 * x + 3 * y, 20 + 7 * y, 5 * x * y + 1, 250 - 9 * x - 4 * y});
      else
        fxtest::SetPixel<uint16_t>(img, x, y,
                                   {1000 * x + 300 * y, 2000 + 700 * y, 500 * x * y + 100, 60000 - 900 * x - 400 * y});
    }
}

struct Probe {
  int x, y;
  V want;
  const char* what;
};

struct Amounts {
  float smoothing, mirror, tint, fade;
  uint32_t colour;
};

// FillBorders from a Distinct source into a separate destination.
void Fill(CFxImage& dst, int depth, const int (&widths)[4], const Amounts& k) {
  CFxImage src;
  Distinct(src, depth);
  Make(dst, 8, 8, CFxImage::Color, depth);
  dst.SetSource(&src);
  ASSERT_EQ(dst.FillBorders(widths[0], widths[1], widths[2], widths[3], k.smoothing, k.mirror, k.tint, k.fade,
                            k.colour),
            1);
}

void ExpectProbes(int depth, const int (&widths)[4], const Amounts& k, std::initializer_list<Probe> probes) {
  CFxImage dst;
  Fill(dst, depth, widths, k);
  for (const Probe& p : probes) {
    V got = depth == 8 ? GetPixel<uint8_t>(dst, p.x, p.y) : GetPixel<uint16_t>(dst, p.x, p.y);
    EXPECT_EQ(got, p.want) << "(" << p.x << ", " << p.y << "): " << p.what;
  }
}

// Left 3, top 3, right 1, bottom 3; mirror mix 0.5 (w = 128: the mean of
// edge and mirror), tint 0.75 toward channel 0 = 255 (t = ((191 Z) >> 8) + 1),
// alpha fade 0.5 (a = 255 - 127 Z / 256). Ramps Z: left columns 0..2 and top
// rows 0..2 give 255, 128, 0; the one right column 255; bottom rows 5..7
// (yl = 4) (y - 4) x 255 / 3 = 85, 170, 255. E.g. (1, 2): mean of S(3, 3)
// and S(4, 5) = (50, 44, 73, 200), Z = max(0, 128), t = 96, a = 192:
// channel 0 (255 x 96 + 50 x 160) >> 8 = 126, alpha 200 x 192 >> 8 = 150.
TEST(Borders, RampsPinnedOnEightBits) {
  ExpectProbes(8, {3, 3, 1, 3}, {0, 0.5f, 0.75f, 0.5f, 0x0000FF},
               {
                   {1, 2, {126, 27, 45, 150}, "corner: column 128 beats row 0"},
                   {2, 0, {202, 12, 21, 100}, "corner: row 255 beats column 0"},
                   {1, 1, {128, 30, 53, 148}, "corner: row and column 128"},
                   {1, 5, {126, 27, 42, 150}, "corner: column 128 beats bottom row 85"},
                   {2, 7, {200, 9, 10, 104}, "corner: bottom row 255 beats column 0"},
                   {0, 7, {203, 9, 11, 100}, "corner: bottom row and column 255"},
                   {7, 1, {209, 12, 33, 88}, "corner: right column 255, edge pixel from column 6"},
                   {4, 1, {128, 30, 50, 148}, "top row 128"},
                   {4, 5, {101, 33, 53, 166}, "bottom row 85"},
                   {4, 6, {151, 20, 30, 134}, "bottom row 170"},
                   {4, 7, {202, 9, 12, 102}, "bottom row 255"},
                   {7, 3, {209, 10, 24, 90}, "right border of one column: 255"},
                   {3, 4, {42, 48, 61, 207}, "first inner column: the source"},
               });
  // Borders of one column: the columns next to them are inner columns, ramp 0 in the top rows.
  ExpectProbes(8, {1, 2, 1, 1}, {0, 0.5f, 0.75f, 0.5f, 0x0000FF},
               {
                   {0, 1, {195, 9, 5, 113}, "left column 255"},
                   {1, 1, {17, 36, 12, 230}, "top row 0 beside a left border of one"},
                   {6, 1, {67, 36, 75, 185}, "top row 0 beside a right border of one"},
                   {3, 7, {201, 14, 21, 101}, "bottom border of one row: 255"},
               });
  // Alpha fade alone still ramps: a = 255 - 255 Z / 256.
  ExpectProbes(8, {3, 3, 3, 3}, {0, 0, 0, 1, 0},
               {
                   {0, 3, {39, 41, 46, 0}, "left column 255"},
                   {1, 3, {39, 41, 46, 105}, "left column 128"},
                   {2, 3, {39, 41, 46, 209}, "left column 0"},
                   {3, 1, {39, 41, 46, 105}, "top row 128"},
                   {3, 7, {41, 47, 60, 0}, "bottom row 255"},
               });
}

// Left 2, top 1, right 2, bottom 1; mirror mix 0.25 (w = 16384: (3 e + m) / 4),
// tint 0.75 toward 0x204060 (t = ((49151 Z) >> 8) + 1, colour channels x 256),
// alpha fade 0.5 (a = 65535 - ((32767 Z) >> 8)). E.g. (0, 3): mix of S(3, 2)
// and S(3, 4) = (3400, 4100, 3850, 56550), Z = 255, t = 48960: channel 0
// (96 x 256 x 48960 + 3400 x 16576) >> 16 = 19219; a = 32896: alpha 28385.
TEST(Borders, TintAndFadePinnedOnSixteenBits) {
  ExpectProbes(16, {2, 1, 2, 1}, {0, 0.25f, 0.75f, 0.5f, 0x204060},
               {
                   {0, 3, {19219, 13277, 7093, 28385}, "left column 0: 255"},
                   {1, 3, {3150, 4100, 3475, 56774}, "left column 1: 0"},
                   {6, 3, {6150, 4100, 7975, 54074}, "right column 6: 0"},
                   {7, 3, {19852, 13277, 8042, 27256}, "right column 7: 255"},
                   {3, 0, {19213, 12967, 6619, 28510}, "top border of one row: 255"},
                   {3, 7, {19555, 13763, 8326, 27607}, "bottom border of one row: 255"},
                   {0, 0, {19087, 12967, 6587, 28736}, "corner: 255"},
               });
}

// Smoothing 0.5 alone (rate 127.5, k = 128) on borders of 2: the mirror mix
// (w = 1), the strips smoothed along themselves (left, top, bottom, right),
// then ramped back with q = (255 - Z)^2: the outer pixel (Z = 255) keeps the
// smoothed value D, the inner one (Z = 0) is (D x 2 + m x 254) >> 8 on 8
// bits, (D x 511 + m x 65025) >> 16 on 16 bits.
TEST(Borders, SmoothingPinned) {
  ExpectProbes(8, {2, 2, 2, 2}, {0.5f, 0, 0, 0, 0},
               {
                   {0, 3, {29, 41, 32, 218}, "left column 0"},
                   {1, 3, {29, 41, 31, 218}, "left column 1"},
                   {6, 3, {58, 41, 76, 191}, "right column 6"},
                   {7, 3, {59, 41, 78, 192}, "right column 7"},
                   {3, 0, {37, 34, 32, 212}, "top row 0"},
                   {3, 1, {36, 34, 31, 213}, "top row 1"},
                   {3, 6, {44, 53, 76, 201}, "bottom row 6"},
                   {3, 7, {45, 53, 78, 201}, "bottom row 7"},
                   {0, 0, {27, 34, 22, 221}, "corner"},
               });
  ExpectProbes(8, {2, 2, 2, 2}, {1, 0, 0, 0, 0},
               {
                   {0, 3, {30, 43, 35, 217}, "smoothing 1 (k = 1): left column 0"},
                   {7, 3, {45, 43, 62, 202}, "smoothing 1: right column 7"},
                   {3, 0, {42, 38, 42, 206}, "smoothing 1: top row 0"},
                   {3, 7, {46, 49, 80, 200}, "smoothing 1: bottom row 7"},
               });
  ExpectProbes(16, {2, 2, 2, 2}, {0.5f, 0, 0, 0, 0},
               {
                   {0, 3, {2937, 4187, 3225, 56949}, "left column 0"},
                   {6, 3, {5899, 4100, 7601, 54298}, "right column 6"},
                   {3, 1, {3601, 3400, 3101, 56498}, "top row 1"},
                   {3, 6, {4586, 5484, 7812, 55223}, "bottom row 6"},
                   {0, 0, {2737, 3466, 2304, 57262}, "corner"},
               });
}

// One border at a time, every amount set: every pixel outside its strip
// stays the source's.
TEST(Borders, OnlyTheGivenStripChanges) {
  CFxImage src;
  Distinct(src, 8);
  const int widths[4][4] = {{3, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 3}};
  for (const auto& wd : widths) {
    CFxImage dst;
    Fill(dst, 8, wd, {0.5f, 0.5f, 0.5f, 0.5f, 0x808080});
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool border = x < wd[0] || y < wd[1] || x >= 8 - wd[2] || y >= 8 - wd[3];
        if (!border) {
          EXPECT_EQ(GetPixel<uint8_t>(dst, x, y), GetPixel<uint8_t>(src, x, y)) << x << ", " << y;
        }
      }
  }
}

// Amounts are held to 0..1, NaN counting as 0.
TEST(Borders, AmountsOutsideTheRangeAreHeld) {
  const float nan = std::nanf("");
  struct Case {
    Amounts given, held;
  } cases[] = {
      {{5, 3, 7, 2, 0x204060}, {1, 1, 1, 1, 0x204060}},
      {{-1, -2, nan, -3, 0x204060}, {0, 0, 0, 0, 0x204060}},
      {{nan, nan, 0.5f, nan, 0x204060}, {0, 0, 0.5f, 0, 0x204060}},
  };
  for (const Case& c : cases) {
    CFxImage a, b;
    Fill(a, 8, {2, 2, 2, 2}, c.given);
    Fill(b, 8, {2, 2, 2, 2}, c.held);
    EXPECT_EQ(fxtest::Bytes(a), fxtest::Bytes(b)) << c.given.mirror;
  }
}

class BorderThreads : public fxtest::WithWorkers {};

TEST_F(BorderThreads, SmoothingSameBitsForOneAndEightWorkers) {
  auto run = [&](int n) {
    Workers(n);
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
