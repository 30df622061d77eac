// Colorize, duochrome, dream glow, color melt and ghost: the neutral settings
// and exact values their descriptions give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "effectlib/artistic/duochrome_ramp.h"
#include "effectlib/artistic/tests/render.h"
#include "platform/imaging/lib.h"

namespace effectlib::pictova::testing {
namespace {

// (255 x byte) >> 8 for every byte: a blend weight of 1 read as 255/256.
std::vector<uint8_t> Scaled(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<uint8_t>((255 * bytes[i]) >> 8);
  return out;
}

// Colorize, the colours off: value and alpha kept, saturation 0.
TEST(Colorize, ResetToNoneTurnsThePictureGreyAtItsOwnValue) {
  Render run(21, 15);
  ASSERT_TRUE(run.Run(kColorize, {}, 11));  // "Reset To None"
  for (int y = 0; y < run.h; ++y) {
    for (int x = 0; x < run.w; ++x) {
      const uint8_t* s = run.In(x, y);
      const uint8_t v = std::max({s[0], s[1], s[2]});
      const uint8_t* d = run.Out(x, y);
      ASSERT_EQ(d[0], v);
      ASSERT_EQ(d[1], v);
      ASSERT_EQ(d[2], v);
      ASSERT_EQ(d[3], s[3]);
    }
  }
}

// A flat picture at colour A's hue: the box passes keep a flat plane, and
// saturation 0.5 with strength 1 gives the pixel its own saturation back.
TEST(Colorize, HueOfColourAKeepsItsSaturationAtHalfSaturation) {
  for (float smoothing : {0.0f, 0.5f}) {
    Render run(19, 12);
    run.Flat(40, 90, 200, 77);  // blue, green, red
    ASSERT_TRUE(run.Run(kColorize, {{0, C(0x285AC8)},  // the same colour as a cell (0x00BBGGRR)
                                    {1, S(1.0f)},
                                    {3, S(0.0f)},
                                    {5, S(0.0f)},
                                    {6, S(smoothing)},
                                    {7, S(0.5f)}}));
    uint8_t round_trip[4] = {200, 90, 40, 77};  // byte 0 read as red: measured as the frame is
    uint8_t px[4] = {40, 90, 200, 77};
    fxi::RGBToHSV_8u_AC4R(px, 4, round_trip, 4, fxi::Size{1, 1});
    fxi::HSVToRGB_8u_AC4R(round_trip, 4, round_trip, 4, fxi::Size{1, 1});
    for (size_t i = 0; i < run.out.size(); i += 4) {
      ASSERT_EQ(run.out[i], round_trip[0]) << smoothing;
      ASSERT_EQ(run.out[i + 1], round_trip[1]);
      ASSERT_EQ(run.out[i + 2], round_trip[2]);
      ASSERT_EQ(run.out[i + 3], 77);
    }
  }
}

// A pixel of hue 5 (frame bytes 255, 30, 0, measured with byte 0 as red) and
// colours of hue 250 (cell 0xFF001E) and 16 (cell 0xFF6000): both 11 away on
// the hue circle, so the earlier colour keeps the pixel.
TEST(Colorize, HueCircleWrapsAndTheEarlierColourWinsATie) {
  struct Case {
    uint32_t a, b;
    uint8_t hue;
  } cases[] = {{0xFF001E, 0x000000, 250}, {0xFF001E, 0xFF6000, 250}, {0xFF6000, 0xFF001E, 16}};
  for (const Case& c : cases) {
    Render run(8, 8);
    run.Flat(255, 30, 0, 5);
    ASSERT_TRUE(run.Run(kColorize, {{0, C(c.a)}, {1, S(1.0f)}, {2, C(c.b)}, {3, S(c.b != 0 ? 1.0f : 0.0f)},
                                    {5, S(0.0f)}, {6, S(0.0f)}, {7, S(0.5f)}}));
    // Saturation (128 - 11) x 255 x 256 / (128 x 256) = 233 at value 255.
    uint8_t px[4] = {c.hue, 233, 255, 5};
    fxi::HSVToRGB_8u_AC4R(px, 4, px, 4, fxi::Size{1, 1});
    for (size_t i = 0; i < run.out.size(); i += 4) ASSERT_TRUE(std::equal(px, px + 4, &run.out[i])) << int(c.hue);
  }
}

// One pixel of hue 16 in a field of hue 5: a box pass averages it to 5, so it
// takes colour A's hue at distance 0 like its neighbours; unsmoothed it is 11 away.
TEST(Colorize, SmoothingAveragesTheHuePlane) {
  for (float smoothing : {0.0f, 0.08f}) {  // 0 and 1 pass
    Render run(15, 15);
    run.Flat(255, 30, 0, 5);
    uint8_t* odd = &run.source[(7 * 15 + 7) * 4];
    odd[1] = 96;
    ASSERT_TRUE(run.Run(kColorize, {{0, C(0xFF1E00)}, {1, S(1.0f)}, {3, S(0.0f)}, {5, S(0.0f)}, {6, S(smoothing)},
                                    {7, S(0.5f)}}));
    const bool same = std::equal(run.Out(7, 7), run.Out(7, 7) + 4, run.Out(6, 7));
    EXPECT_EQ(same, smoothing > 0) << smoothing;
  }
}

// Duochrome's lum = 0.298 R + 0.586 G + 0.113 B (white 0.997 x 255, about 254.2).
double Lum(const uint8_t* p) { return 0.298 * p[2] + 0.586 * p[1] + 0.113 * p[0]; }

TEST(Duochrome, BlackNWhiteIsAGreyRampAndBlendZeroThePicture) {
  Render ramp(32, 20);
  ASSERT_TRUE(ramp.Run(kDuochrome, {}, 1));  // "Black N White"
  for (size_t i = 0; i < ramp.out.size(); i += 4) {
    const double expected = std::min(255.0, Lum(&ramp.source[i]) / 0.997);  // white's lum is 0.997 x 255
    for (int c = 0; c < 3; ++c) ASSERT_NEAR(ramp.out[i + c], expected, 1.0) << i;
    ASSERT_EQ(ramp.out[i + 3], ramp.source[i + 3]);
  }
  Render none(32, 20);
  ASSERT_TRUE(none.Run(kDuochrome, {}, 10));  // "Reset To None"
  EXPECT_EQ(none.out, none.source);
}

TEST(Duochrome, DarkerPaperInvertsAndEqualLuminanceTakesTheBrightColour) {
  Render negative(2, 1);
  negative.source = {0, 0, 0, 9, 255, 255, 255, 8};
  ASSERT_TRUE(negative.Run(kDuochrome, {{0, C(0x000000)}, {1, C(0xFFFFFF)}, {2, S(1.0f)}}));
  EXPECT_EQ(negative.out, (std::vector<uint8_t>{255, 255, 255, 9, 0, 0, 0, 8}));
  // Paper and ink alike: no division by zero, a pixel at their luminance takes the colour.
  Render same(1, 1);
  same.source = {0, 0, 0, 200};
  ASSERT_TRUE(same.Run(kDuochrome, {{0, C(0x000000)}, {1, C(0x000000)}, {2, S(1.0f)}}));
  EXPECT_EQ(same.out, (std::vector<uint8_t>{0, 0, 0, 200}));
}

// The double-precision ramp against the extended-precision plain loop, bit
// for bit: random pixels and every grey on padded rows of odd width, over
// presets (blends 0 and 1 give whole numbers the plain loop must decide),
// a darker paper, one luminance, tiny and corrupt blends.
TEST(Duochrome, FastRampMatchesThePlainLoop) {
  const struct {
    uint32_t paper, ink;
    float m;
  } ramps[] = {{0x00FFFF00, 0x000000FF, 0.94f}, {0xFFFFFF, 0x000000, 1.0f}, {0xFFFFFF, 0x0C0F13, 0.0f},
               {0x0AE1E1, 0xA0, 0.19f},         {0x808080, 0xC0C0C0, 0.35f}, {0x0A8181, 0xFFD7AA, 1.0f},
               {0x000000, 0xFFFFFF, 0.5f},       {0x404040, 0x404040, 0.7f}, {0x010000, 0x000000, 0.33f},
               {0x62E3EA, 0xBF9162, 1e-30f},     {0x62E3EA, 0xBF9162, 1.5f}, {0x62E3EA, 0xBF9162, -0.25f}};
  const int w = 301, h = 7, stride = 4 * w + 12;
  std::vector<uint8_t> source(stride * h);
  std::mt19937 random(34);
  for (auto& byte : source) byte = static_cast<uint8_t>(random());
  for (int i = 0; i < 256; ++i) std::fill_n(&source[(i / w) * stride + 4 * (i % w)], 3, static_cast<uint8_t>(i));
  ImageBuffer in, plain, fast;
  std::vector<uint8_t> a(source.size(), 7), b(source.size(), 7);
  ASSERT_TRUE(in.Attach(source.data(), w, h, stride, 4, 0));
  ASSERT_TRUE(plain.Attach(a.data(), w, h, stride, 4, 0));
  ASSERT_TRUE(fast.Attach(b.data(), w, h, stride, 4, 0));
  for (const auto& r : ramps) {
    const DuochromeRamp ramp = MakeDuochromeRamp(SplitColour(r.paper), SplitColour(r.ink), r.m);
    DuochromeRowsPlain(ramp, in, plain, w, 0, h);
    DuochromeRows(ramp, in, fast, w, 0, h);
    ASSERT_EQ(a, b) << std::hex << r.paper << " " << r.ink << " " << r.m;
  }
}

TEST(Dreamglow, ResetToNoneGivesThePictureAndBlackColourOnlyRaisesAlpha) {
  Render none(25, 17);
  ASSERT_TRUE(none.Run(kDreamglow, {}, 7));  // "Reset to None"
  EXPECT_EQ(none.out, none.source);
  Render black(25, 17);
  ASSERT_TRUE(black.Run(kDreamglow, {{0, C(0)}, {1, S(0.0f)}, {2, S(1.0f)}}));
  for (size_t i = 0; i < black.out.size(); i += 4) {
    const uint8_t* s = &black.source[i];
    // Blur 0 is a one-tap kernel: the blurred luminance is the picture's, x 512 / 256.
    const int glow = std::min(255, (((30 * s[0] + 149 * s[1] + 76 * s[2]) >> 8) * 512) >> 8);
    ASSERT_EQ(black.out[i], 0);
    ASSERT_EQ(black.out[i + 1], 0);
    ASSERT_EQ(black.out[i + 2], 0);
    if (i / 4 % 25 >= 2 && i / 4 % 25 < 23 && i / 100 >= 2 && i / 100 < 15) {
      ASSERT_EQ(black.out[i + 3], std::max<int>(s[3], glow)) << i;  // inside the replicated margins
    }
  }
}

TEST(Colormelt, BlendZeroScalesThePictureAndFogZeroTakesTheSmallerAlpha) {
  Render none(23, 19);
  ASSERT_TRUE(none.Run(kColormelt, {}, 4));  // "Reset to None"
  EXPECT_EQ(none.out, Scaled(none.source));
  // Fog 0: the layer never lifts; alpha is the smaller of the picture's and
  // the destination's earlier alpha, then scaled.
  for (uint8_t canvas : {0, 255}) {
    Render melt(23, 19, canvas);
    ASSERT_TRUE(melt.Run(kColormelt, {{1, S(0.0f)}, {4, S(1.0f)}}));
    for (size_t i = 3; i < melt.out.size(); i += 4) {
      ASSERT_EQ(melt.out[i], (255 * std::min(melt.source[i], canvas)) >> 8) << int(canvas);
    }
  }
  // Brightness 1: every layer pixel at full value, so the brightest channel lifts
  // where fog 1 scales its luminance above the picture's.
  Render bright(23, 19), dim(23, 19);
  ASSERT_TRUE(bright.Run(kColormelt, {{1, S(1.0f)}, {2, S(1.0f)}, {4, S(1.0f)}}));
  ASSERT_TRUE(dim.Run(kColormelt, {{1, S(1.0f)}, {2, S(0.0f)}, {4, S(1.0f)}}));
  long sum_bright = 0, sum_dim = 0;
  for (size_t i = 0; i < bright.out.size(); ++i) sum_bright += bright.out[i], sum_dim += dim.out[i];
  EXPECT_GT(sum_bright, sum_dim);
}

TEST(Ghost, NeutralSettings) {
  Render none(27, 13);
  ASSERT_TRUE(none.Run(kGhost, {}, 9));  // "Reset to None"
  EXPECT_EQ(none.out, Scaled(none.source));
  Render plain(27, 13);  // no fog, no shine, no blend
  ASSERT_TRUE(plain.Run(kGhost, {{2, S(0.0f)}, {4, S(0.0f)}, {3, S(1.0f)}}));
  EXPECT_EQ(plain.out, plain.source);
}

TEST(Ghost, BandsFollowTheFrameTime) {
  auto at = [](float motion, double time, int32_t mask = 31) {
    Render run(20, 14);
    run.info = fxhost::effectlib::MakeFrameInfo(0.5, time, 25.0);
    run.info.valid_mask = mask;
    EXPECT_TRUE(run.Run(kGhost, {{4, S(1.0f)}, {6, S(0.5f)}, {7, S(motion)}, {3, S(1.0f)}}));
    return run.out;
  };
  EXPECT_EQ(at(0.0f, 0.0), at(0.0f, 3.3));    // motion 0 freezes the bands
  EXPECT_EQ(at(0.5f, 12.5), at(0.5f, 2.5));   // period 5 s: phase 0.5 both
  EXPECT_NE(at(0.5f, 12.5), at(0.5f, 0.0));
  EXPECT_EQ(at(1.0f, 0.25), at(1.0f, 0.75));  // shortest period 0.5 s
  EXPECT_EQ(at(0.5f, 2.0, 8), at(0.5f, 2.0)); // from frame number / rate: 50 / 25 s
  EXPECT_EQ(at(0.5f, 2.5, 0), at(0.5f, 0.0)); // neither field valid: phase 0
  Render run(4, 4);
  EXPECT_FALSE(run.Run(kGhost, {}, -1, false));  // no frame information
  EXPECT_EQ(run.out, std::vector<uint8_t>(run.out.size(), 0));
}

}  // namespace
}  // namespace effectlib::pictova::testing
