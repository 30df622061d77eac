#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "dxtplugins/singlefx/blur.h"
#include "dxtplugins/singlefx/glow.h"
#include "dxtplugins/singlefx/row_math.h"
#include "platform/imaging/simd.h"

namespace singlefx {
namespace {

std::vector<uint8_t> Pattern(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>((x * 13 + y * 7) % 256);
      p[1] = static_cast<uint8_t>((x * 5 + y * 11) % 256);
      p[2] = static_cast<uint8_t>(((x / 3) % 2) ? 230 : 20);
      p[3] = static_cast<uint8_t>(200 + (x + y) % 50);
    }
  return px;
}

std::vector<uint8_t> Blurred(const std::vector<uint8_t>& in, int w, int h, const tBLURSIZEPROPS& p) {
  CImageBuffer b;
  EXPECT_TRUE(b.Load({in.data(), w * 4, w, h}));
  RenderBlur(b, SanitizeBlur(p));
  std::vector<uint8_t> out(in.size());
  b.Store({out.data(), w * 4, w, h});
  return out;
}

TEST(Blur, ZeroSizesAndTinyBoxesLeaveTheFrame) {
  const int w = 720, h = 40;
  const auto in = Pattern(w, h);
  EXPECT_EQ(Blurred(in, w, h, {0, 0, 0, 1, 0}), in);
  EXPECT_EQ(Blurred(in, w, h, {0.1, 0.1, 0.1, 0, 0}), in);  // k = 0, made 1
}

TEST(Blur, RedPresetBoxesOnlyTheRedPlane) {
  // 720 wide at size 5: k = 9, a 9 x 9 box centred on each pixel, edges replicated.
  const int w = 720, h = 40;
  const auto in = Pattern(w, h);
  const auto out = Blurred(in, w, h, kBlurPresets[1]);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sum = 0;
      for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
          const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
          sum += in[(static_cast<size_t>(sy) * w + sx) * 4 + 2];
        }
      const size_t at = (static_cast<size_t>(y) * w + x) * 4;
      ASSERT_EQ(out[at + 2], (sum + 40) / 81) << x << "," << y;
      ASSERT_EQ(out[at + 0], in[at + 0]);
      ASSERT_EQ(out[at + 1], in[at + 1]);
      ASSERT_EQ(out[at + 3], in[at + 3]);
    }
}

TEST(Blur, PresetsTextAndCorruptRecords) {
  EXPECT_STREQ(kBlurPresetNames[8], "Washout");
  EXPECT_EQ(kBlurPresets[5].blueSize, 40);
  EXPECT_EQ(BlurSettingsText(kBlurPresets[5]), "Calvora Blur\n\nRed Size: 30.00\nGreen Size: 10.00\nBlue Size: 40.00");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto in = Pattern(5, 3);
  for (const tBLURSIZEPROPS& p : {tBLURSIZEPROPS{nan, 1e300, -1e300, 7, 1}, tBLURSIZEPROPS{100, 100, 100, 0, 0}})
    Blurred(in, 5, 3, p);
  Blurred(Pattern(1, 1), 1, 1, kBlurPresets[8]);
}

// One glow pixel over one frame pixel, with full opacity (clipping 0).
uint8_t GlowOne(int transfer, uint8_t glow, uint8_t frame, double blend = 100) {
  CImageBuffer b;
  const uint8_t g[4] = {glow, glow, glow, 255};
  EXPECT_TRUE(b.Load({g, 4, 1, 1}));
  uint8_t f[4] = {frame, frame, frame, 77};
  BlendGlow(b, tGLOWPROPS{25, 0, 0, blend, transfer, 0}, {f, 4, 1, 1});
  EXPECT_EQ(f[3], 77);  // alpha stays
  return f[0];
}

TEST(Glow, BlendModesAsIntegers) {
  // blend 100 gives a = trunc(254.99999999999997) = 254, t = 1.
  struct Case {
    int transfer;
    uint8_t glow, frame, want;
  };
  const Case cases[] = {
      {0, 200, 100, (100 * 1 + 200 * 254) / 255},   // normal, glow brighter
      {0, 50, 100, 100},                            // normal, glow darker: the frame stays
      {2, 200, 100, (100 * 1 + 200 * 254) / 255},   // lighten is normal
      {1, 200, 100, 100},                           // darken, glow brighter: stays
      {1, 50, 100, (100 * 1 + 50 * 254) / 255},     // darken, glow darker
      {3, 200, 100, 221},                           // screen
      {4, 200, 100, 78},                            // multiply
      {5, 200, 100, 100},                           // difference
      {6, 200, 100, 254},                           // additive
      {9, 200, 100, (100 * 1 + 200 * 254) / 255},   // other values: normal
  };
  for (const Case& c : cases) EXPECT_EQ(GlowOne(c.transfer, c.glow, c.frame), c.want) << c.transfer;
  for (int transfer = 0; transfer < 8; ++transfer) EXPECT_EQ(GlowOne(transfer, 200, 100, 0), 100);  // blend 0
}

// The vectorised rows give the plain rows' bytes in every mode, with and
// without the clipping's softened opacity, at widths around the vector steps.
TEST(Glow, BlendIsTheSameOnEveryPath) {
  for (int w : {1, 7, 8, 9, 33})
    for (int transfer = 0; transfer <= 7; ++transfer)
      for (const tGLOWPROPS& p : {tGLOWPROPS{25, 0, 0, 100, transfer, 0}, tGLOWPROPS{5, 0, 90, 60, transfer, 0}}) {
        const int h = 3;
        std::vector<uint8_t> glow(static_cast<size_t>(w) * h * 4), frame(glow.size());
        for (size_t i = 0; i < glow.size(); ++i) {
          glow[i] = static_cast<uint8_t>(i * 91 % 256);
          frame[i] = static_cast<uint8_t>(i * 37 % 256);
        }
        CImageBuffer b;
        ASSERT_TRUE(b.Load({glow.data(), w * 4, w, h}));
        std::vector<uint8_t> out[2] = {frame, frame};
        for (bool wide : {false, true}) {
          fxi::AllowWideVectors(wide);
          BlendGlow(b, p, {out[wide].data(), w * 4, w, h});
        }
        fxi::AllowWideVectors(true);
        ASSERT_EQ(out[0], out[1]) << "width " << w << " transfer " << transfer << " clipping " << p.clipping;
      }
}

// Random glows and frames through the lanes and the plain rows, over the
// opacity's whole range (clipping, size, blend) and widths past the steps.
TEST(Glow, RandomRowsAreTheSameOnEveryPath) {
  uint32_t seed = 11;
  for (int w : {8, 17, 64, 67})
    for (int transfer : {0, 1, 2, 7})
      for (double clipping : {0.0, 50.0, 90.0, 100.0})
        for (double size : {0.0, 25.0, 99.0})
          for (double blend : {0.0, 40.0, 100.0}) {
            const int h = 2;
            std::vector<uint8_t> glow(static_cast<size_t>(w) * h * 4), frame(glow.size());
            for (auto& v : glow) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
            for (auto& v : frame) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
            CImageBuffer b;
            ASSERT_TRUE(b.Load({glow.data(), w * 4, w, h}));
            std::vector<uint8_t> out[2] = {frame, frame};
            for (bool wide : {false, true}) {
              fxi::AllowWideVectors(wide);
              BlendGlow(b, SanitizeGlow({size, 0, clipping, blend, transfer, 0}), {out[wide].data(), w * 4, w, h});
            }
            fxi::AllowWideVectors(true);
            ASSERT_EQ(out[0], out[1]) << "width " << w << " transfer " << transfer << " clipping " << clipping
                                      << " size " << size << " blend " << blend;
          }
}

#if defined(__i386__) || defined(__x86_64__)
FXI_WIDE void QuotientsOf(const int32_t* in, int32_t* out, float d) {
  _mm256_store_si256(reinterpret_cast<__m256i*>(out),
                     lanes::Quot(_mm256_load_si256(reinterpret_cast<const __m256i*>(in)), d));
}

// The lanes' single-precision quotient is the int division's for every
// numerator the rows form, of either sign.
TEST(Glow, LaneQuotientsAreExact) {
  if (!fxi::WideVectors()) GTEST_SKIP() << "no AVX2";
  for (int d : {255, 1000}) {
    int wrong = 0;
    for (int x = -(1 << 18); x < (1 << 18); x += 8) {
      alignas(32) int32_t in[8], out[8];
      for (int i = 0; i < 8; ++i) in[i] = x + i;
      QuotientsOf(in, out, static_cast<float>(d));
      for (int i = 0; i < 8; ++i) wrong += out[i] != in[i] / d;
    }
    EXPECT_EQ(wrong, 0) << "divisor " << d;
  }
}
#endif

TEST(Glow, ThresholdSoftnessAndPresets) {
  // clipping 100: c = 254; size 25: n = 3; a glow of luminance 250 loses 3 x 4 of a = 204.
  CImageBuffer b;
  const uint8_t g[4] = {250, 250, 250, 255};
  ASSERT_TRUE(b.Load({g, 4, 1, 1}));
  uint8_t f[4] = {0, 0, 0, 255};
  BlendGlow(b, tGLOWPROPS{25, 0, 100, 80, 0, 0}, {f, 4, 1, 1});
  const int o = 204 - 3 * 4;
  EXPECT_EQ(f[0], (0 * (255 - o) + 250 * o) / 255);
  // size 100: n = 0, full opacity whatever the threshold.
  uint8_t f2[4] = {0, 0, 0, 255};
  BlendGlow(b, tGLOWPROPS{100, 0, 100, 80, 0, 0}, {f2, 4, 1, 1});
  EXPECT_EQ(f2[0], 250 * 204 / 255);
  EXPECT_STREQ(kGlowPresetNames[6], "Psychedelic Edges");
  EXPECT_EQ(GlowSettingsText(kGlowPresets[0]),
            "Calvora Glow\n\nSize: 25.00\nAmount: 20.00\nClipping: 90.00\nBlend: 80.00\nTransfer: Normal");
}

// The render brightens the glow as it blends: the same bytes as the
// steps one after the other (blur, MultiplyColor over A, the blend), every
// mode, amounts up to the clamp at 255, random frames, odd widths, on every path.
TEST(Glow, RenderEqualsItsSteps) {
  uint32_t seed = 91;
  for (int w : {1, 9, 67})
    for (int transfer = 0; transfer <= 7; ++transfer)
      for (double amount : {0.0, 1.0, 50.0, 100.0}) {
        const int h = 5;
        std::vector<uint8_t> in(static_cast<size_t>(w) * h * 4);
        for (auto& v : in) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
        const tGLOWPROPS p = SanitizeGlow({30, amount, 40, 90, transfer, 0});
        std::vector<uint8_t> want = in;
        {
          CImageBuffer b;
          ASSERT_TRUE(b.Load({want.data(), w * 4, w, h}));
          b.Blur(p.size);
          b.MultiplyColor(static_cast<int>(p.amount) + 16, 4);
          BlendGlow(b, p, {want.data(), w * 4, w, h});
        }
        for (bool wide : {false, true}) {
          fxi::AllowWideVectors(wide);
          std::vector<uint8_t> got = in;
          CImageBuffer b;
          ASSERT_TRUE(b.Load({got.data(), w * 4, w, h}));
          RenderGlow(b, p, {got.data(), w * 4, w, h});
          ASSERT_EQ(got, want) << "width " << w << " transfer " << transfer << " amount " << amount << " wide " << wide;
        }
        fxi::AllowWideVectors(true);
      }
}

TEST(Glow, WholeFrameRendersAndCorruptRecordsAreHeld) {
  const int w = 64, h = 48;
  auto frame = Pattern(w, h);
  const auto in = frame;
  CImageBuffer b;
  ASSERT_TRUE(b.Load({frame.data(), w * 4, w, h}));
  RenderGlow(b, SanitizeGlow(kGlowPresets[0]), {frame.data(), w * 4, w, h});
  EXPECT_NE(frame, in);
  for (size_t i = 3; i < frame.size(); i += 4) ASSERT_EQ(frame[i], in[i]);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const tGLOWPROPS s = SanitizeGlow({nan, 1e9, -5, nan, 99, 1});
  EXPECT_EQ(s.size, 25);
  EXPECT_EQ(s.amount, 100);
  EXPECT_EQ(s.clipping, 0);
  ASSERT_TRUE(b.Load({frame.data(), w * 4, w, h}));
  RenderGlow(b, s, {frame.data(), w * 4, w, h});
}

}  // namespace
}  // namespace singlefx
