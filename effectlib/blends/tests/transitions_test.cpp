// Each transition's ends and stated cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "effectlib/blends/tests/render.h"
#include "effectlib/framework/image_filters.h"
#include "effectlib/framework/image_operations.h"
#include "platform/bands/bands.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/tests/random_bytes.h"

namespace effectlib::mixolve::testing {
namespace {

namespace host = fxhost::effectlib;

constexpr int kW = 24, kH = 18;

std::vector<uint8_t> HsvRoundTrip(std::vector<uint8_t> picture, int w, int h) {
  fxi::RGBToHSV_8u_AC4R(picture.data(), w * 4, picture.data(), w * 4, fxi::Size{w, h});
  fxi::HSVToRGB_8u_AC4R(picture.data(), w * 4, picture.data(), w * 4, fxi::Size{w, h});
  return picture;
}

std::vector<uint8_t> Scaled255(std::vector<uint8_t> picture) {
  for (uint8_t& v : picture) v = static_cast<uint8_t>((255 * v) >> 8);
  return picture;
}

bool Interior(int i, int w, int h) {
  const int x = i / 4 % w, y = i / 4 / w;
  return x > 0 && y > 0 && x < w - 1 && y < h - 1;
}

TEST(MixolveEnds, ByteForByteTheSources) {
  for (int index : {kDuochrome, kGlowingFog, kGlow, kHalo, kMetallic}) {
    Render start(kW, kH, 0xCD), end(kW, kH, 0xCD);
    ASSERT_TRUE(start.Run(index, 0.0)) << index;
    ASSERT_TRUE(end.Run(index, 1.0)) << index;
    EXPECT_EQ(start.out, start.a) << index;
    EXPECT_EQ(end.out, end.b) << index;
  }
}

TEST(MixolveEnds, SketchRepeatsItsRingAtTheEnds) {
  // a = 1 at the ends: the picture itself inside, the ring repeating the pixels next to it.
  Render r(kW, kH, 0xCD);
  ASSERT_TRUE(r.Run(kSketch, 0.0));
  for (int i = 0; i < kW * kH * 4; ++i)
    if (Interior(i, kW, kH)) {
      ASSERT_EQ(r.out[i], r.a[i]) << i;
    }
  EXPECT_EQ(0, std::memcmp(r.Out(0, 0), r.Out(1, 1), 4));
  EXPECT_EQ(0, std::memcmp(r.Out(kW - 1, 5), r.Out(kW - 2, 5), 4));
}

TEST(MixolveEnds, ColorMeltScalesEveryByteBy255Over256) {
  Render start(kW, kH, 0xCD), end(kW, kH, 0x00);
  ASSERT_TRUE(start.Run(kColormelt, 0.0));
  ASSERT_TRUE(end.Run(kColormelt, 1.0));
  EXPECT_EQ(start.out, Scaled255(start.a));
  EXPECT_EQ(end.out, Scaled255(end.b));
}

TEST(MixolveEnds, ContrastAndVividGiveTheHsvRoundTrip) {
  Render contrast(kW, kH);
  ASSERT_TRUE(contrast.Run(kContrast, 0.0));
  EXPECT_EQ(contrast.out, HsvRoundTrip(contrast.a, kW, kH));
  // Vivid with Blend 1 (no mix) and no edges: the round trip, the ring repeated.
  Render vivid(kW, kH);
  std::fill_n(vivid.b.begin() + (2 * kW + 3) * 4, 3, uint8_t{255});  // a value of 255 stays 255
  ASSERT_TRUE(vivid.Run(kVivid, 1.0, {{2, S(0)}, {3, S(1)}}));
  const std::vector<uint8_t> trip = HsvRoundTrip(vivid.b, kW, kH);
  for (int i = 0; i < kW * kH * 4; ++i)
    if (Interior(i, kW, kH)) {
      ASSERT_EQ(vivid.out[i], trip[i]) << i;
    }
  // Vivid's defaults at an end: every byte within the round trip's reach of the source.
  Render defaults(kW, kH);
  ASSERT_TRUE(defaults.Run(kVivid, 0.0, {{2, S(0)}}));
  for (int i = 0; i < kW * kH * 4; ++i)
    if (Interior(i, kW, kH)) {
      ASSERT_LE(std::abs(defaults.out[i] - defaults.a[i]), 4) << i;
    }
  // Blend 0 gives C exactly.
  Render plain(kW, kH);
  ASSERT_TRUE(plain.Run(kVivid, 0.0, {{3, S(0)}}));
  EXPECT_EQ(plain.out, plain.a);
}

TEST(MixolveEnds, ColorThresholdSmoothSweepsFromTheDarkest) {
  Render r(kW, kH);
  for (int x = 0; x < 5; ++x) std::fill_n(&r.a[static_cast<size_t>(x) * 4], 3, uint8_t{0});  // five black pixels
  std::fill_n(&r.a[5 * 4], 3, uint8_t{2});  // a luminance of 1: already past the band
  const Cells smooth = {{4, M(0)}, {5, M(0)}, {6, M(0)}};
  ASSERT_TRUE(r.Run(kColorThreshold, 0.0, smooth));
  for (int i = 0; i < kW * kH; ++i) {
    const bool black = Luma(&r.a[static_cast<size_t>(i) * 4]) == 0;
    ASSERT_EQ(0, std::memcmp(&r.out[i * 4], black ? &r.b[i * 4] : &r.a[i * 4], 4)) << i;
  }
  ASSERT_TRUE(r.Run(kColorThreshold, 1.0, smooth));
  EXPECT_EQ(r.out, r.b);
  // Colour wipe shows A from a luminance of 255 on, which no pixel reaches
  // ((76 + 149 + 30) x 255 >> 8 = 254): B everywhere at the end, A at the start.
  Render wipe(kW, kH);
  std::fill_n(wipe.a.begin(), 8, uint8_t{255});
  ASSERT_TRUE(wipe.Run(kColorThreshold, 1.0, {{4, M(2)}, {5, M(0)}, {6, M(0)}}));
  EXPECT_EQ(wipe.out, wipe.b);
  ASSERT_TRUE(wipe.Run(kColorThreshold, 0.0, {{4, M(2)}, {5, M(0)}, {6, M(0)}}));
  EXPECT_EQ(wipe.out, wipe.a);
}

TEST(MixolveColorThreshold, ZeroWidthSwitchesEachPixelAsTheThresholdPasses) {
  Render r(32, 8);
  for (int i = 0; i < 32 * 8; ++i) Render::Flat(r.a, 0, 0, 0, 255);
  for (int i = 0; i < 32 * 8; ++i) r.a[i * 4] = r.a[i * 4 + 1] = r.a[i * 4 + 2] = static_cast<uint8_t>(i);
  for (double p : {0.1, 0.3, 0.5, 0.62, 0.9}) {
    ASSERT_TRUE(r.Run(kColorThreshold, p, {{2, S(0)}, {4, M(0)}, {5, M(0)}, {6, M(0)}}));
    const int threshold = static_cast<int>(255.0 * p);
    for (int i = 0; i < 32 * 8; ++i) {
      const bool past = Luma(&r.a[i * 4]) <= threshold;
      ASSERT_EQ(0, std::memcmp(&r.out[i * 4], past ? &r.b[i * 4] : &r.a[i * 4], 4)) << p << " " << i;
    }
    // Light to dark: the bright pixels first.
    ASSERT_TRUE(r.Run(kColorThreshold, p, {{2, S(0)}, {4, M(0)}, {5, M(0)}, {6, M(1)}}));
    for (int i = 0; i < 32 * 8; ++i) {
      const bool past = 255 - Luma(&r.a[i * 4]) <= threshold;
      ASSERT_EQ(0, std::memcmp(&r.out[i * 4], past ? &r.b[i * 4] : &r.a[i * 4], 4)) << p << " " << i;
    }
  }
}

TEST(MixolveColorThreshold, BandPaintsBetweenTheColours) {
  // Solid colour in the middle: every byte of C moved half way towards the
  // dark colour (below the band's middle) or the light colour.
  Render r(16, 16);
  const Cells solid = {{0, C(0xFFFFFF)}, {1, C(0x000000)}, {4, M(1)}, {5, M(2)}, {6, M(0)}};
  ASSERT_TRUE(r.Run(kColorThreshold, 0.5, solid));
  const std::vector<uint8_t> c = CrossfadeOf(r, 0.5, 0.5f);
  const double k = 0.5 + 0.5 * std::cos(6.283 * 0.5 + 3.1415);
  for (int i = 0; i < 16 * 16; ++i) {
    const bool light = Luma(&c[i * 4]) >= 127;  // band 0..255 at p = 0.5 with width 0.525: mid 127
    for (int j = 0; j < 4; ++j) {
      const int v = c[i * 4 + j], to = j == 3 || light ? 255 : 0;
      const int want = v - static_cast<int>(v * k + 0.5) + static_cast<int>(to * k + 0.5);
      ASSERT_EQ(r.out[i * 4 + j], want) << i << " " << j;
    }
  }
}

TEST(MixolveColorThreshold, SolidAndMixModesOverARamp) {
  // A grey ramp through the band at p = 0.5 (width 0.525: lo 60, mid 127,
  // hi 194): Solid colour tints every pixel, Colour mix only those in the band.
  Render r(32, 8);
  for (int i = 0; i < 32 * 8; ++i) std::fill_n(&r.a[static_cast<size_t>(i) * 4], 3, static_cast<uint8_t>(i));
  r.b = r.a;
  const std::vector<uint8_t> c = CrossfadeOf(r, 0.5, 0.5f);
  const double k = 0.5 + 0.5 * std::cos(6.283 * 0.5 + 3.1415);
  for (int mode : {1, 3}) {
    ASSERT_TRUE(r.Run(kColorThreshold, 0.5, {{0, C(0xFFFFFF)}, {1, C(0x000000)}, {4, M(mode)}, {5, M(2)}, {6, M(0)}}));
    int inside = 0, outside = 0;
    for (int i = 0; i < 32 * 8; ++i) {
      const int y = Luma(&c[i * 4]);
      const bool band = y >= 60 && y < 194;
      (band ? inside : outside)++;
      for (int j = 0; j < 4; ++j) {
        const int v = c[i * 4 + j], to = j == 3 || y >= 127 ? 255 : 0;
        const int tinted = v - static_cast<int>(v * k + 0.5) + static_cast<int>(to * k + 0.5);
        ASSERT_EQ(r.out[i * 4 + j], mode == 3 && !band ? v : tinted) << mode << " " << i << " " << j;
      }
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
  }
}

TEST(MixolveColorMelt, FogZeroKeepsTheDarkerBytes) {
  Render r(kW, kH);
  ASSERT_TRUE(r.Run(kColormelt, 0.5, {{1, S(0)}}));
  const std::vector<uint8_t> c = CrossfadeOf(r, 0.5, 0.34f);
  // s = 1: the last blend scales the kept bytes, each at most C's byte.
  for (size_t i = 0; i < c.size(); ++i) ASSERT_LE(r.out[i], (255 * c[i]) >> 8) << i;
  Render fog(kW, kH);
  ASSERT_TRUE(fog.Run(kColormelt, 0.5));
  EXPECT_NE(fog.out, r.out);
}

TEST(MixolveContrast, HalfContrastKeepsValuesAndZeroFlattensThem) {
  for (double p : {0.2, 0.5, 0.7}) {
    Render r(kW, kH);
    ASSERT_TRUE(r.Run(kContrast, p, {{0, S(0.5f)}}));
    EXPECT_EQ(r.out, HsvRoundTrip(CrossfadeOf(r, p, 0.64f), kW, kH)) << p;
  }
  // Contrast 0 in the middle: every value the centre V = 127 + (255 x 0.5 - 127), cut to 127.
  Render flat(kW, kH);
  ASSERT_TRUE(flat.Run(kContrast, 0.5, {{0, S(0)}}));
  for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(std::max({flat.out[i * 4], flat.out[i * 4 + 1], flat.out[i * 4 + 2]}), 127) << i;
}

TEST(MixolveContrast, LargerDestinationKeepsItsOuterPixels) {
  // Only the working area goes through HSV: the rest of a larger destination stays.
  Render r(8, 6);
  std::vector<uint8_t> big(12 * 9 * 4, 0x5B);
  IEffectLibrary* lib = NewLibrary();
  IVideoEffect* e = lib->CreateEffect(kContrast);
  host::ParamTableHost params(host::Describe(e).params);
  VideoFrame fa = host::MakeFrame(r.a.data(), 8, 6, 32), fb = host::MakeFrame(r.b.data(), 8, 6, 32),
             fo = host::MakeFrame(big.data(), 12, 9, 48);
  const FrameInfo info = host::MakeFrameInfo(0.5, 0, 25);
  ASSERT_TRUE(e->Process(&params, &fa, &fb, &fo, &info));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x)
      if (x >= 8 || y >= 6) {
        ASSERT_EQ(big[(y * 12 + x) * 4], 0x5B) << x << " " << y;
      }
  e->Release();
  lib->Release();
}

TEST(MixolveVivid, SmallDetailSkipsTheEdgesButNotTheRing) {
  // A checkerboard: strong edges everywhere.
  const auto board = [](Render& r) {
    for (int i = 0; i < r.w * r.h; ++i) {
      const uint8_t v = (i % r.w + i / r.w) % 2 ? 255 : 0;
      std::fill_n(&r.a[static_cast<size_t>(i) * 4], 3, v);
    }
    r.b = r.a;
  };
  Render none(kW, kH), small(kW, kH), some(kW, kH);
  board(none), board(small), board(some);
  ASSERT_TRUE(none.Run(kVivid, 0.5, {{2, S(0)}, {3, S(1)}}));
  ASSERT_TRUE(small.Run(kVivid, 0.5, {{2, S(0.01f)}, {3, S(1)}}));
  ASSERT_TRUE(some.Run(kVivid, 0.5, {{2, S(0.8f)}, {3, S(1)}}));
  EXPECT_EQ(none.out, small.out);
  EXPECT_NE(none.out, some.out);
  EXPECT_EQ(some.Out(4, 4)[3], 255);  // a black pixel among white ones: an edge, alpha 255
  EXPECT_EQ(0, std::memcmp(small.Out(0, 0), small.Out(1, 1), 4));
  EXPECT_EQ(0, std::memcmp(small.Out(7, kH - 1), small.Out(7, kH - 2), 4));
}

TEST(MixolveVivid, StrongEdgesReturnByTheStrength) {
  // A checkerboard of 40 and 230: the dark squares among light ones are
  // edges; there the colour bytes become C s + processed (1 - s) and alpha
  // 255, elsewhere the processed frame stays (Blend 1: no mix).
  const auto board = [](Render& r) {
    for (int i = 0; i < r.w * r.h; ++i) {
      const uint8_t v = (i % r.w + i / r.w) % 2 ? 230 : 40;
      std::fill_n(&r.a[static_cast<size_t>(i) * 4], 3, v);
    }
    r.b = r.a;
  };
  Render plain(kW, kH), edged(kW, kH);
  board(plain), board(edged);
  ASSERT_TRUE(plain.Run(kVivid, 0.3, {{2, S(0)}, {3, S(1)}}));
  ASSERT_TRUE(edged.Run(kVivid, 0.3, {{2, S(1)}, {3, S(1)}}));
  const std::vector<uint8_t> c = CrossfadeOf(edged, 0.3, 0.5f);
  const double s = Strength(0.3, 0.34f);
  int edges = 0;
  for (int y = 1; y < kH - 1; ++y)
    for (int x = 1; x < kW - 1; ++x) {
      const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
      if ((x + y) % 2 == 0) {
        ++edges;
        for (int j = 0; j < 3; ++j)
          ASSERT_EQ(edged.out[i + j], static_cast<int>(c[i + j] * s + plain.out[i + j] * (1.0 - s))) << x << " " << y;
        ASSERT_EQ(edged.out[i + 3], 255);
      } else {
        ASSERT_EQ(0, std::memcmp(&edged.out[i], &plain.out[i], 4)) << x << " " << y;
      }
    }
  EXPECT_GT(edges, 0);
}

TEST(MixolveDuochrome, EqualColoursAndAnInkLighterThanThePaper) {
  // At p = 0.5 (s = 1) C = (254 v) >> 8 of A = B: 200 gives 198, 255 gives 253.
  Render r(4, 2);
  Render::Flat(r.a, 200, 200, 200, 9);
  r.a[0] = r.a[1] = r.a[2] = 0;  // one black pixel
  r.b = r.a;
  // Paper = ink = C's grey: the grey pixels sit on the light colour's
  // luminance and take the light colour.
  ASSERT_TRUE(r.Run(kDuochrome, 0.5, {{0, C(0xC6C6C6)}, {1, C(0xC6C6C6)}}));
  EXPECT_EQ(r.out[4], 198);
  EXPECT_EQ(r.out[7], 8);  // C's alpha kept
  EXPECT_EQ(r.out[0], 0);
  // Paper black, ink white: the luminance turned over.
  Render::Flat(r.a, 255, 255, 255, 9);
  r.a[0] = r.a[1] = r.a[2] = 0;
  r.b = r.a;
  ASSERT_TRUE(r.Run(kDuochrome, 0.5, {{0, C(0x000000)}, {1, C(0xFFFFFF)}}));
  EXPECT_EQ(r.out[0], 255);
  EXPECT_LE(r.out[4], 3);
}

TEST(MixolveGlowingFog, PlainCrossfadeWithoutFogAndShine) {
  for (double p : {0.1, 0.5, 0.8}) {
    Render r(kW, kH);
    ASSERT_TRUE(r.Run(kGlowingFog, p, {{0, S(0)}, {2, S(0)}}));
    EXPECT_EQ(r.out, CrossfadeOf(r, p, 0.71f)) << p;
  }
  Render r(kW, kH);
  VideoFrame fa = host::MakeFrame(r.a.data(), kW, kH, kW * 4), fb = host::MakeFrame(r.b.data(), kW, kH, kW * 4),
             fo = host::MakeFrame(r.out.data(), kW, kH, kW * 4);
  IEffectLibrary* lib = NewLibrary();
  IVideoEffect* e = lib->CreateEffect(kGlowingFog);
  host::ParamTableHost params(host::Describe(e).params);
  EXPECT_FALSE(e->Process(&params, &fa, &fb, &fo, nullptr));
  EXPECT_EQ(r.out, std::vector<uint8_t>(r.out.size(), 0));
  e->Release();
  lib->Release();
}

TEST(MixolveGlowingFog, FullShineDropsThePictureColour) {
  // Shine 1 in the middle: every channel is E L / 356, E from the brightness alone.
  Render r(2, 1);
  const uint8_t px[8] = {10, 20, 30, 255, 30, 20, 10, 255};
  std::copy_n(px, 8, r.a.begin());
  r.b = r.a;
  ASSERT_TRUE(r.Run(kGlowingFog, 0.5, {{0, S(0)}, {2, S(1)}}));
  EXPECT_EQ(0, std::memcmp(r.Out(0, 0), r.Out(1, 0), 3));
}

TEST(MixolveGlow, GlowZeroBrightensNothing) {
  Render r(kW, kH);
  ASSERT_TRUE(r.Run(kGlow, 0.5, {{0, C(0xFFFFFF)}, {2, S(0)}}));
  const std::vector<uint8_t> c = CrossfadeOf(r, 0.5, 0.44f);
  for (size_t i = 0; i < c.size(); ++i)
    if (i % 4 != 3) {
      ASSERT_LT(r.out[i], std::max<int>(c[i], 1)) << i;
    }
}

TEST(MixolveGlow, BlurZeroBloomsFromThePictureItself) {
  // Blur 0: kernel [1], the blurred frame is C (inside the two-pixel ring
  // that the bordered copy repeats). Glow 1, Highlights 0, white paper at
  // s = 1: level 512, offset 56, P = (B + G + R) 85 >> 8 and Q = 2P, so a
  // channel rises by (P 255) >> 8 where P > 56, else by 56, at most 255.
  Render r(kW, kH);
  ASSERT_TRUE(r.Run(kGlow, 0.5, {{0, C(0xFFFFFF)}, {1, S(0)}, {2, S(1)}, {3, S(0)}}));
  const std::vector<uint8_t> c = CrossfadeOf(r, 0.5, 0.44f);
  for (int y = 2; y < kH - 2; ++y)
    for (int x = 2; x < kW - 2; ++x) {
      const uint8_t* k = &c[(static_cast<size_t>(y) * kW + x) * 4];
      const int pc = ((k[0] + k[1] + k[2]) * 85) >> 8;
      for (int j = 0; j < 3; ++j) {
        const int want = std::min(255, pc > 56 ? k[j] + ((pc * 255) >> 8) : k[j] + 56);
        ASSERT_EQ(r.Out(x, y)[j], want) << x << " " << y << " " << j;
      }
      ASSERT_EQ(r.Out(x, y)[3], std::min(255, std::max<int>(k[3], 2 * pc)));
    }
}

TEST(MixolveHalo, WidthZeroSpreadsNothing) {
  // One white pixel on black (253 in C at p = 0.5): with Halo Width 0 and
  // Rim 0 at s = 1 only the soft 3 x 3 filter shows (10/18 in the centre,
  // 1/18 around).
  for (float width : {0.0f, 1.0f}) {
    Render r(21, 21);
    Render::Flat(r.a, 0, 0, 0, 255);
    std::fill_n(&r.a[(10 * 21 + 10) * 4], 3, uint8_t{255});
    r.b = r.a;
    ASSERT_TRUE(r.Run(kHalo, 0.5, {{0, S(width)}, {1, S(0)}}));
    if (width == 0) {
      EXPECT_EQ(r.Out(10, 10)[0], 141);
      EXPECT_EQ(r.Out(11, 10)[1], 14);
      EXPECT_EQ(r.Out(9, 9)[2], 14);
      EXPECT_EQ(r.Out(12, 10)[0], 0);
      EXPECT_EQ(r.Out(10, 10)[3], 253);
    } else {
      EXPECT_GT(r.Out(12, 10)[0], 0);  // the disc spreads the light
    }
  }
}

TEST(MixolveHalo, TheLightSpreadsOverADisc) {
  // Halo Width 1 on 41 rows: B = 4, a disc of diameter 5 (radius 2) around
  // one white pixel (253 in C), then the soft filter: at (+2, 0) the pixel
  // and three neighbours lie in the disc, at (+2, +1) three neighbours, at
  // (+3, 0) one.
  Render r(41, 41);
  Render::Flat(r.a, 0, 0, 0, 255);
  std::fill_n(&r.a[(20 * 41 + 20) * 4], 3, uint8_t{255});
  r.b = r.a;
  ASSERT_TRUE(r.Run(kHalo, 0.5, {{0, S(1)}, {1, S(0)}}));
  EXPECT_EQ(r.Out(20, 20)[0], 253);
  EXPECT_EQ(r.Out(22, 20)[0], 183);
  EXPECT_EQ(r.Out(22, 21)[1], 42);
  EXPECT_EQ(r.Out(20, 23)[2], 14);
  EXPECT_EQ(r.Out(24, 20)[0], 0);
}

// Halo as it was first written: C copied into work images with a margin of
// m on every side, each step over the whole of them.
std::vector<uint8_t> HaloOverTheWholeMargin(const Frames& f, ImageBuffer& c, double s, float width, float rim) {
  const int r = CutTo(s * rim * 255.0, 0, 255);
  const int b = CutTo(f.h * width * 0.1, 0, f.h) & ~1;
  const int m = b + 1, ww = f.w + 2 * m, wh = f.h + 2 * m;
  std::vector<uint8_t> p(static_cast<size_t>(ww) * wh * 4, 0x11), q(p.size(), 0x22), mask(static_cast<size_t>(m) * m);
  ImageBuffer pi, qi;
  pi.Attach(p.data(), ww, wh, ww * 4, 4, 0);
  qi.Attach(q.data(), ww, wh, ww * 4, 4, 0);
  CopyImageRect(c, 0, 0, f.w, f.h, pi, m, m);
  if (!CopyReplicateBorder(pi, qi, m + 2, m + 2)) CopyReplicateBorder(pi, qi, m, m);
  const int centre = m / 2;
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < m; ++x)
      mask[static_cast<size_t>(y) * m + x] = (x - centre) * (x - centre) + (y - centre) * (y - centre) <= centre * centre;
  fxi::DilateMask_8u_C4R(q.data(), ww * 4, p.data(), ww * 4, fxi::Size{ww, wh}, mask.data(), fxi::Size{m, m}, centre,
                         centre);
  const float sharpen[9] = {1, 1, 1, 1, -7, 1, 1, 1, 1};
  const float soften[9] = {1.0f / 18, 1.0f / 18, 1.0f / 18, 1.0f / 18, 10.0f / 18,
                           1.0f / 18, 1.0f / 18, 1.0f / 18, 1.0f / 18};
  FilterImage(pi, qi, sharpen, 3);
  MixWithWeights(qi, r, pi, 255 - r);
  FilterImage(qi, pi, soften, 3);
  std::vector<uint8_t> out(static_cast<size_t>(f.w) * f.h * 4);
  ImageBuffer o;
  o.Attach(out.data(), f.w, f.h, f.w * 4, 4, 0);
  CopyImageRect(pi, m, m, f.w, f.h, o, 0, 0);
  const int l = CutTo((1.0 - s) * 255.0, 0, 255);
  if (l > 0) MixWithWeights(o, 255 - l, c, l);
  return out;
}

TEST(MixolveHalo, WorksOnlyWhatTheFrameShows) {
  // Dark noise with sparse bright points, so that the disc has something to
  // spread; frames of odd sizes down to 1 x 1, rows padded, a destination
  // larger than the sources; widths from none to the largest disc; one band
  // worker and four against the whole margin on one.
  struct Case {
    int w, h, pad, extra;
  };
  const Case cases[] = {{1, 1, 0, 0},  {2, 1, 4, 0},   {1, 3, 0, 0},    {3, 40, 8, 0},  {4, 30, 0, 0},  {5, 5, 0, 0},
                        {6, 23, 12, 0}, {37, 29, 4, 3}, {64, 48, 0, 0}, {101, 77, 20, 0}, {33, 120, 0, 2},
                        {300, 61, 8, 1}};  // rows of several pieces
  uint32_t seed = 7;
  for (const Case& k : cases) {
    const int stride = k.w * 4 + k.pad, ow = k.w + k.extra, oh = k.h + k.extra, ostride = ow * 4 + k.pad;
    std::vector<uint8_t> a = fxi::testing::Random(static_cast<size_t>(stride) * k.h, seed++),
                         b = fxi::testing::Random(a.size(), seed++);
    for (std::vector<uint8_t>* picture : {&a, &b})
      for (size_t i = 0; i < picture->size(); ++i)
        if ((*picture)[i] % 97 != 0) (*picture)[i] /= 4;
    for (float width : {0.0f, 0.22f, 0.7f, 1.0f})
      for (float rim : {0.0f, 0.34f, 1.0f})
        for (double p : {0.2, 0.5})
          for (int workers : {1, 4}) {
          std::vector<uint8_t> out(static_cast<size_t>(ostride) * oh, 0xCD), c(a.size());
          VideoFrame fa = host::MakeFrame(a.data(), k.w, k.h, stride), fb = host::MakeFrame(b.data(), k.w, k.h, stride),
                     fo = host::MakeFrame(out.data(), ow, oh, ostride),
                     fc = host::MakeFrame(c.data(), k.w, k.h, stride);
          IEffectLibrary* lib = NewLibrary();
          IVideoEffect* e = lib->CreateEffect(kHalo);
          const host::EffectDescription d = host::Describe(e);
          host::ParamTableHost params(d.params);
          params.Set(0, S(width));
          params.Set(1, S(rim));
          const FrameInfo info = host::MakeFrameInfo(p, 2.0, 25.0);
          const int before = fxbands::FxWorkerCount.exchange(workers);
          const bool drawn = e->Process(&params, &fa, &fb, &fo, &info);
          fxbands::FxWorkerCount.store(before);
          ASSERT_TRUE(drawn);
          e->Release();
          lib->Release();

          Frames f;
          ASSERT_TRUE(AttachFrames(&fa, &fb, &fc, f));
          Crossfade(f, f.out, p, 0.5f);
          const std::vector<uint8_t> want = HaloOverTheWholeMargin(f, f.out, Strength(p, 0.34f), width, rim);
          for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x)
              for (int j = 0; j < 4; ++j) {
                const uint8_t got = out[static_cast<size_t>(y) * ostride + x * 4 + j];
                const bool inside = x < k.w && y < k.h;
                ASSERT_EQ(got, inside ? want[(static_cast<size_t>(y) * k.w + x) * 4 + j] : 0xCD)
                    << k.w << "x" << k.h << " width " << width << " rim " << rim << " p " << p << " at " << x << ","
                    << y << "," << j << " on " << workers;
              }
          }
  }
}

TEST(MixolveMetallic, MetalZeroAndPictureOneKeepC) {
  for (double p : {0.3, 0.5}) {
    Render r(kW, kH);
    ASSERT_TRUE(r.Run(kMetallic, p, {{4, S(0)}, {5, S(1)}}));
    EXPECT_EQ(r.out, CrossfadeOf(r, p, 0.45f));
  }
}

TEST(MixolveSketch, InkOnEdgesPaperElsewhereAndGrowingLines) {
  // A low-contrast checkerboard (100 and 110): with Lines "Static" the dark
  // squares are edges at p = 0.1 and take the ink; with "Grow" the density
  // follows the strength and the edges are too weak yet: paper everywhere.
  Render r(kW, kH);
  for (int i = 0; i < kW * kH; ++i)
    std::fill_n(&r.a[static_cast<size_t>(i) * 4], 3, static_cast<uint8_t>((i % kW + i / kW) % 2 ? 110 : 100));
  r.b = r.a;
  const uint32_t paper = 0x204080, ink = 0xF0D0B0;  // 0x00BBGGRR
  const std::vector<uint8_t> c = CrossfadeOf(r, 0.1, 0.5f);
  const float a = static_cast<float>(1.0 - Strength(0.1, 0.34f));
  const float pb[3] = {0x20, 0x40, 0x80}, ib[3] = {0xF0, 0xD0, 0xB0};  // blue, green, red
  for (int lines : {0, 1}) {
    ASSERT_TRUE(r.Run(kSketch, 0.1, {{0, C(paper)}, {1, C(ink)}, {3, S(0)}, {6, M(lines)}}));
    for (int y = 1; y < kH - 1; ++y)
      for (int x = 1; x < kW - 1; ++x) {
        const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
        const bool inked = lines == 0 && (x + y) % 2 == 0;
        for (int j = 0; j < 3; ++j)
          ASSERT_EQ(r.out[i + j], static_cast<int>(a * c[i + j] + (1 - a) * (inked ? ib[j] : pb[j])))
              << lines << " " << x << " " << y << " " << j;
        ASSERT_EQ(r.out[i + 3], c[i + 3]);
      }
  }
}

TEST(MixolveSketch, BlendOneKeepsCInside) {
  Render r(kW, kH);
  ASSERT_TRUE(r.Run(kSketch, 0.5, {{3, S(1)}}));
  const std::vector<uint8_t> c = CrossfadeOf(r, 0.5, 0.5f);
  for (int i = 0; i < kW * kH * 4; ++i)
    if (Interior(i, kW, kH)) {
      ASSERT_EQ(r.out[i], c[i]) << i;
    }
}

}  // namespace
}  // namespace effectlib::mixolve::testing
