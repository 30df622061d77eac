/*
 * Checks the luminance routines against values worked out from the blend formulas, against plain
 * pixel-by-pixel loops, and on old or corrupt records. Helpers build the 32-bit frames and the
 * 24-bit maps; the random tests use fixed seeds, so a failure repeats with the same data. Nearly
 * all pixel comparisons are exact, so a change in rounding or truncation on one side shows up. The
 * vector-width switch is shared state: one test flips it and leaves it wide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dxtplugins/quenlor/luma.h"
#include "platform/base/tests/test_frames.h"
#include "platform/imaging/simd.h"

namespace quenlor {
namespace {

using fx::test::View;

// Starts from the first preset, so the path is empty and the version current; softness and
// strength go in unclamped.
tLUMINANCEPROPS Props(int32_t black_first, int32_t softness, int32_t video, int32_t strength) {
  tLUMINANCEPROPS p = kLumaPresets[0];
  p.blackFirst = black_first;
  p.softness = softness;
  p.useVideo = video;
  p.strength = strength;
  return p;
}
RgbMap Grey(int w, int h, uint8_t v) {
  RgbMap m = MakeRgbMap(w, h);
  // Sets only w * 3 bytes a row, so the padding keeps the value MakeRgbMap gave it: a one-pixel
  // row has 3 grey bytes and 1 black one.
  for (int y = 0; y < h; ++y) std::memset(m.view().Row(y), v, static_cast<size_t>(w) * 3);
  return m;
}
uint32_t Px(uint8_t v, uint8_t a = 255) { return static_cast<uint32_t>(a) << 24 | v << 16 | v << 8 | v; }

// One pixel through the routine.
uint32_t One(uint32_t a, uint32_t b, uint8_t map, double p, const tLUMINANCEPROPS& props) {
  const RgbMap m = Grey(1, 1, map);
  uint32_t out = 0;
  RenderLuminance({&a, 4, 1, 1}, {&b, 4, 1, 1}, m, {&out, 4, 1, 1}, p, props);
  return out;
}

// In the soft cases B's share is (T - v) / (255 (1 - S)). Softness 50 gives 77 / 127.5 = 0.604, so
// grey 200 falls to 103; softness 1 gives 126 / 252.45 = 0.499, so 120. At softness 100 that
// divisor would be 0, so a hard edge is settled by comparing v with T alone.
TEST(Luminance, BitmapModeTable) {
  const uint32_t a = Px(200), b = Px(40);
  struct Case {
    const char* what;
    uint8_t map;
    double p;
    tLUMINANCEPROPS props;
    uint32_t want;
  } cases[] = {
      // blackFirst 1, hard: T = trunc(255 p), v = trunc(L(M)); A while v > T, then B at once.
      {"hard, map above T", 100, 0.3, Props(1, 100, 0, 50), a},  // T 76
      {"hard, map at T", 76, 0.3, Props(1, 100, 0, 50), b},
      {"hard, dark first", 0, 0.01, Props(1, 100, 0, 50), b},
      // softness 50: S 0.5, v = trunc(100 * 0.5) = 50, T = 127 at p 0.5: k = 77 / 127.5.
      {"soft", 100, 0.5, Props(1, 50, 0, 50),
       Px(static_cast<uint8_t>(200 * (1 - 77 / 127.5) + 40 * (77 / 127.5)))},
      // softness 1: nearly a cross-fade: v = trunc(100 * 0.01) = 1, T = 127, k = 126 / 252.45.
      {"softness 1", 100, 0.5, Props(1, 1, 0, 50),
       Px(static_cast<uint8_t>(200 * (1 - 126 / 252.45) + 40 * (126 / 252.45)))},
      // blackFirst 0: T = trunc(255 (1 - p)), v = trunc(255 - (255 - L) S); A while T > v.
      {"white first, bright", 250, 0.1, Props(0, 100, 0, 50), b},  // T 229 <= v 250
      {"white first, dark", 30, 0.1, Props(0, 100, 0, 50), a},
  };
  for (const Case& c : cases) EXPECT_EQ(One(a, b, c.map, c.p, c.props), c.want) << c.what;
}

// First row traced: r = 200 / 240 = 0.833 and G = 2, so w = 1 - 0.4^1.667 = 0.783 and the grey is
// trunc(156.6 + 8.7) = 165. Swapping the sources takes the other branch: w = 0.6^1.667 = 0.427,
// grey 131.
TEST(Luminance, VideoModeTable) {
  // r = a / (a + b); r >= 0.5: w = 1 - P^(r G); else w = (1 - P)^((1 - r) G). G = 1 + 0.02 strength.
  const double p = 0.4;
  const struct {
    uint8_t la, lb;
    int32_t black_first, strength;
  } cases[] = {{200, 40, 1, 50}, {40, 200, 1, 50}, {0, 0, 1, 50}, {200, 40, 0, 0}, {255, 255, 0, 100}};
  for (const auto& c : cases) {
    int a = c.la, b = c.lb;
    // With blackFirst 0 the ratio comes from inverted greys while the blend still uses the real
    // ones. White on white thus becomes 0 + 0 and needs the 0.5 fallback to avoid dividing by
    // zero.
    if (c.black_first == 0) a = 255 - a, b = 255 - b;
    const double r = a + b == 0 ? 0.5 : static_cast<double>(a) / (a + b);
    const double g = 1 + 0.02 * c.strength;
    const double w = r >= 0.5 ? 1 - std::pow(p, r * g) : std::pow(1 - p, (1 - r) * g);
    const uint8_t want = static_cast<uint8_t>(c.la * w + c.lb * (1 - w));
    // Neither the map value 128 nor softness 37 enters the expected grey: video mode takes its
    // weight from the sources' own brightness.
    EXPECT_EQ(One(Px(c.la), Px(c.lb), 128, p, Props(c.black_first, 37, 1, c.strength)), Px(want))
        << int(c.la) << "," << int(c.lb);
  }
  // Both black: r = 0.5, w = 1 - 0.4^1 = 0.6; alpha mixes too.
  EXPECT_EQ(One(Px(0, 200), Px(0, 100), 0, 0.4, Props(1, 100, 1, 50)), Px(0, static_cast<uint8_t>(200 * (1 - std::pow(0.4, 1.0)) + 100 * std::pow(0.4, 1.0))));
}

TEST(Luminance, EndsAndDiamondMap) {
  const int w = 60, h = 40;
  std::vector<uint32_t> a(w * h, Px(220)), b(w * h, Px(20)), out(w * h);
  const RgbMap map = ScaleMapToFit(BuiltinLumaMap(), w, h);
  RenderLuminance(View(a, w, h), View(b, w, h), map, View(out, w, h), 0.0, kLumaPresets[0]);
  EXPECT_EQ(out, a);
  RenderLuminance(View(a, w, h), View(b, w, h), map, View(out, w, h), 1.0, kLumaPresets[0]);
  EXPECT_EQ(out, b);
  // Half way, dark first: the borders (dark) have changed, the centre (bright) has not.
  RenderLuminance(View(a, w, h), View(b, w, h), map, View(out, w, h), 0.5, kLumaPresets[0]);
  // T is trunc(255 * 0.5) = 127 with a hard edge: the corner's map value 0 is not above it and
  // shows B, while the bright centre is above it and keeps A.
  EXPECT_EQ(out[0], Px(20));
  EXPECT_EQ(out[(h / 2) * w + w / 2], Px(220));
  // The built-in map: 120 x 90, about 248 at the centre, black near the borders.
  const RgbMap diamond = BuiltinLumaMap();
  EXPECT_EQ(diamond.width, 120);
  EXPECT_EQ(diamond.height, 90);
  EXPECT_GE(diamond.view().Row(45)[60 * 3], 240);
  EXPECT_EQ(diamond.view().Row(0)[0], 0);
  EXPECT_EQ(diamond.view().Row(45)[0], diamond.view().Row(45)[119 * 3]);
}

TEST(Luminance, ScaleMapToFit) {
  RgbMap m = MakeRgbMap(2, 1);
  m.bytes[0] = 0;
  m.bytes[3] = 200;
  // Columns step half a source pixel. Column 1 samples at 1.5 * 0.5 - 0.5 = 0.25 and gets 50;
  // columns 0 and 3 land at -0.25 and 1.25 and are clamped to the end pixels. Bytes 3 and 9 are
  // the blue of columns 1 and 3.
  const RgbMap s = ScaleMapToFit(m, 4, 3);
  EXPECT_EQ(s.width, 4);
  EXPECT_EQ(s.view().Row(0)[0], 0);
  EXPECT_EQ(s.view().Row(2)[9], 200);
  EXPECT_EQ(s.view().Row(1)[3], 50);  // a quarter of the way
  EXPECT_TRUE(ScaleMapToFit(RgbMap{}, 4, 3).bytes.size() > 0);
  EXPECT_TRUE(ScaleMapToFit(m, 0, 3).bytes.empty());
}

// The bilinear fit as a plain loop: every weight and offset per pixel.
RgbMap PlainFit(const RgbMap& map, int w, int h) {
  RgbMap out = MakeRgbMap(w, h);
  const double sx = static_cast<double>(map.width) / w, sy = static_cast<double>(map.height) / h;
  for (int y = 0; y < h; ++y) {
    const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, map.height - 1.0);
    // The lower neighbour is capped at the last row: its weight is 0 there, but the product would
    // still read past the map.
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, map.height - 1);
    const double wy = fy - y0;
    for (int x = 0; x < w; ++x) {
      const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, map.width - 1.0);
      const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, map.width - 1);
      const double wx = fx - x0;
      for (int c = 0; c < 3; ++c) {
        const double top = map.view().Row(y0)[x0 * 3 + c] * (1 - wx) + map.view().Row(y0)[x1 * 3 + c] * wx;
        const double bottom = map.view().Row(y1)[x0 * 3 + c] * (1 - wx) + map.view().Row(y1)[x1 * 3 + c] * wx;
        out.view().Row(y)[x * 3 + c] = static_cast<uint8_t>(std::clamp(top * (1 - wy) + bottom * wy + 0.5, 0.0, 255.0));
      }
    }
  }
  return out;
}

TEST(Luminance, ScaleMapToFitEqualsThePlainLoop) {
  uint32_t seed = 9;
  // Covers enlarging, shrinking, a single source pixel and equal sizes. Whole byte vectors are
  // compared, so pitch and padding must agree too: 3 pixels take 9 bytes, padded to 12.
  const int sizes[][4] = {{120, 90, 1920, 1080}, {7, 5, 3, 2}, {1, 1, 13, 9}, {33, 17, 33, 17}, {640, 480, 97, 61}};
  for (const auto& z : sizes) {
    RgbMap m = MakeRgbMap(z[0], z[1]);
    for (auto& b : m.bytes) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
    ASSERT_EQ(ScaleMapToFit(m, z[2], z[3]).bytes, PlainFit(m, z[2], z[3]).bytes) << z[0] << " x " << z[1];
  }
}

// The row kernels against the pixel-by-pixel loop: random frames and maps,
// odd widths, bottom-up views, a map too small to use, both vector widths.
TEST(Luminance, RowsEqualThePlainLoop) {
  uint32_t seed = 5;
  // The shift drops the low bits, the least random ones in such a generator, and leaves 24; the
  // multipliers below spread these over 32 bits, so alpha varies too.
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  const int sizes[][2] = {{1, 1}, {7, 3}, {33, 5}, {97, 4}};
  for (bool wide : {false, true}) {
    fxi::AllowWideVectors(wide);
    for (const auto& z : sizes) {
      const int w = z[0], h = z[1];
      std::vector<uint32_t> a(w * h), b(w * h), got(w * h), want(w * h);
      for (auto& v : a) v = next() * 2654435761u;
      for (auto& v : b) v = next() * 2246822519u;
      RgbMap map = MakeRgbMap(w, h);
      for (auto& v : map.bytes) v = static_cast<uint8_t>(next());
      for (bool bottom_up : {false, true}) {
        // Bottom-up: the last row first in memory, a negative step.
        const ptrdiff_t step = bottom_up ? -4 * w : 4 * w;
        // For 7 x 3 the bottom-up view starts at element 14 and steps back 28 bytes a row.
        const size_t first = bottom_up ? static_cast<size_t>(w) * (h - 1) : 0;
        const fx::ConstPixelView va{a.data() + first, step, w, h}, vb{b.data() + first, step, w, h};
        const RgbMap none;
        const RgbMap* maps[] = {&map, nullptr};
        for (const RgbMap* m : maps) {
          for (int black_first : {0, 1})
            for (int softness : {1, 37, 99, 100})
              for (double p : {0.01, 0.3, 0.5, 0.77, 0.99}) {
                const tLUMINANCEPROPS props = Props(black_first, softness, 0, 50);
                RenderLuminance(va, vb, m ? *m : none, {got.data() + first, step, w, h}, p, props);
                reference::RenderLuminance(va, vb, m ? *m : none, {want.data() + first, step, w, h}, p, props);
                ASSERT_EQ(got, want) << w << " x " << h << " wide " << wide << " bottom-up " << bottom_up << " map "
                                     << (m != nullptr) << " black first " << black_first << " softness " << softness
                                     << " p " << p;
              }
        }
      }
      // In place: the output over source A, then over source B.
      for (int softness : {37, 100}) {
        const tLUMINANCEPROPS props = Props(1, softness, 0, 50);
        reference::RenderLuminance(View(a, w, h), View(b, w, h), map, View(want, w, h), 0.4, props);
        // Fresh copies, since each in-place run overwrites one of its sources.
        std::vector<uint32_t> over_a = a, over_b = b;
        RenderLuminance(View(over_a, w, h), View(b, w, h), map, View(over_a, w, h), 0.4, props);
        RenderLuminance(View(a, w, h), View(over_b, w, h), map, View(over_b, w, h), 0.4, props);
        ASSERT_EQ(over_a, want) << w << " x " << h << " softness " << softness;
        ASSERT_EQ(over_b, want) << w << " x " << h << " softness " << softness;
      }
    }
  }
  fxi::AllowWideVectors(true);
}

TEST(LuminanceProps, InterpolationAndSanitising) {
  tLUMINANCEPROPS a = Props(1, 10, 1, 0), b = Props(0, 90, 0, 100), out{};
  a.bitmapPath[0] = u'x';
  out.version = 77;
  // Softness is 10 + 80 * 0.5 = 50 and strength 0 + 100 * 0.5 = 50; the path and both flags follow
  // a, though b's flags are the opposite.
  InterpolateLuma(out, a, b, 0.5);
  EXPECT_EQ(out.bitmapPath[0], u'x');
  EXPECT_EQ(out.blackFirst, 1);
  EXPECT_EQ(out.softness, 50);
  EXPECT_EQ(out.useVideo, 1);
  EXPECT_EQ(out.strength, 50);
  EXPECT_EQ(out.version, 77);  // left as it was
  // An older record: bitmap mode, strength 50.
  a.version = 0x00010000;
  // Softness still interpolates, 10 + 80 * 0.25 = 30, but strength is the fixed 50 and not the 25
  // that interpolation would give.
  InterpolateLuma(out, a, b, 0.25);
  EXPECT_EQ(out.softness, 30);
  EXPECT_EQ(out.useVideo, 0);
  EXPECT_EQ(out.strength, 50);
  // Garbage: an unterminated path, fields far out of range.
  tLUMINANCEPROPS junk;
  // Fills all 256 path units, leaving no terminator, and sets each int to 0x41414141. The flags do
  // not fold alike: that value gives useVideo 0 but blackFirst 1.
  std::memset(&junk, 0x41, sizeof junk);
  const tLUMINANCEPROPS s = SanitizeLuma(junk);
  EXPECT_EQ(PathLength(s), 255u);
  EXPECT_EQ(s.bitmapPath[255], u'\0');
  EXPECT_EQ(s.softness, 100);
  EXPECT_EQ(s.strength, 100);
  EXPECT_EQ(s.useVideo, 0);
  EXPECT_EQ(s.blackFirst, 1);
  std::vector<uint32_t> px(16, Px(90)), o(16);
  const RgbMap m = Grey(4, 4, 128);
  for (double p : {0.0, 0.3, 1.0}) RenderLuminance(View(px, 4, 4), View(px, 4, 4), m, View(o, 4, 4), p, s);
  EXPECT_TRUE(SamePath(u"C:\\Maps\\A.PNG", u"c:\\maps\\a.png"));
  EXPECT_FALSE(SamePath(u"a.png", u"b.png"));
}

}  // namespace
}  // namespace quenlor
