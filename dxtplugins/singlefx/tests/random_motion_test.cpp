/*
 * Checks the random motion effect from its spline up to whole pictures. Small generated pictures
 * go through CImageBuffer's Load, RenderRandom with a sanitized record, and Store, and the bytes
 * that come back are compared with the input or with a second run. Below that, the spline is held
 * against a system solved by hand and against a cubic, and the motion curve and the time position
 * against known knots and limits. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dxtplugins/singlefx/random_motion.h"

namespace singlefx {
namespace {

// Colour bytes step by 29 modulo 251, so neighbouring pixels differ and a shifted picture shows
// up: byte 9 is 261 % 251 = 10. Alpha stays opaque.
std::vector<uint8_t> Pattern(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>((i * 29) % 251);
  return px;
}

std::vector<uint8_t> Rendered(const std::vector<uint8_t>& in, int w, int h, const tRANDOMPROPS& p, int64_t time) {
  CImageBuffer b;
  EXPECT_TRUE(b.Load({in.data(), w * 4, w, h}));
  RenderRandom(b, SanitizeRandom(p), time);
  std::vector<uint8_t> out(in.size());
  b.Store({out.data(), w * 4, w, h});
  return out;
}

TEST(Spline, TridiagonalSolveAndKnotInterpolation) {
  // [2 1 0; 1 2 1; 0 1 2] x = [4 8 8] gives x = [1 2 3].
  std::vector<double> r = {4, 8, 8};
  CCubicSpline::SolveTridiagonal({0, 1, 1}, {2, 2, 2}, {1, 1, 0}, r);
  EXPECT_NEAR(r[0], 1, 1e-12);
  EXPECT_NEAR(r[1], 2, 1e-12);
  EXPECT_NEAR(r[2], 3, 1e-12);

  CCubicSpline s(5);
  const double xs[] = {0, 10, 20, 35, 50}, ys[] = {0, 40, -30, 10, 0};
  for (int i = 0; i < 5; ++i) s.SetKnotX(i, xs[i], 0, 50), s.SetKnotY(i, ys[i], -100, 100);
  s.SetKnotX(7, 1, 0, 0);  // past the end: ignored
  s.Sample(50, 0, -1000, 1000);
  // Stops before the fifth knot: it lies at x = 50, while 50 samples cover only 0 to 49.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(s.GetSample(static_cast<int>(xs[i])), ys[i], 1e-9) << i;
  EXPECT_EQ(s.GetSample(50), 0);  // outside the samples
  EXPECT_EQ(s.GetSample(-1), 0);

  // A cubic through its own knots is reproduced by the not-a-knot spline.
  CCubicSpline c(6);
  for (int i = 0; i < 6; ++i) {
    const double x = i * 7.0;
    c.SetKnotX(i, x, 0, 0);
    // The equal limits 0, 0 must leave the value unclamped: at x = 7 the cubic is -7.07, and the
    // loop below expects it back.
    c.SetKnotY(i, 0.01 * x * x * x - 0.5 * x * x + 2 * x, 0, 0);
  }
  c.Sample(35, 0, -1e9, 1e9);
  for (int p = 0; p < 35; ++p) EXPECT_NEAR(c.GetSample(p), 0.01 * p * p * p - 0.5 * p * p + 2 * p, 1e-6) << p;
}

TEST(RandomMotion, CurveOfTheRecord) {
  tRANDOMPROPS p = kRandomPresets[0];
  p.probability = 100;
  p.seed = 7;
  const CCubicSpline slow = MotionCurve(p);  // speed 0: four knots
  ASSERT_EQ(slow.knots(), 4);
  EXPECT_EQ(slow.knot_x(0), 0);
  EXPECT_EQ(slow.knot_x(1), 750);
  EXPECT_EQ(slow.knot_x(2), 1500);
  EXPECT_EQ(slow.knot_x(3), 3000);
  EXPECT_EQ(slow.knot_y(3), 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(slow.knot_y(i) >= -100 && slow.knot_y(i) < 100);
  p.probability = 0;
  const CCubicSpline flat = MotionCurve(p);
  for (int x = 0; x < 3000; x += 97) EXPECT_EQ(flat.GetSample(x), 0);
  p = kRandomPresets[1];
  EXPECT_EQ(MotionCurve(p).knots(), 2500);
}

TEST(RandomMotion, TimeWrapsEveryHundredSeconds) {
  EXPECT_EQ(MotionPosition(0), 0);
  EXPECT_EQ(MotionPosition(-5), 0);
  // Times count 100 ns units. This one, just under 100 seconds, is already position 0 again, while
  // one unit less must stay below 3000, the end of the curve.
  EXPECT_EQ(MotionPosition(999999999), 0);
  EXPECT_NEAR(MotionPosition(500000000), 1500, 1e-3);
  EXPECT_LT(MotionPosition(999999998), 3000);
}

TEST(RandomMotion, NothingMovesWithoutProbabilityOrAmount) {
  const int w = 48, h = 36;
  const auto in = Pattern(w, h);
  for (int style = 0; style <= 6; ++style) {
    // Amount 50 with probability 0 here, then amount 0 with probability 100: either zero alone
    // must return the input bytes.
    tRANDOMPROPS p{50, 0, 40, 99, style, 0, 0};
    EXPECT_EQ(Rendered(in, w, h, p, 123456789), in) << style;
    p = {0, 100, 40, 99, style, 0, 0};
    EXPECT_EQ(Rendered(in, w, h, p, 123456789), in) << style;
  }
}

TEST(RandomMotion, SameRecordAndTimeSamePicture) {
  const int w = 64, h = 48;
  const auto in = Pattern(w, h);
  for (int k = 1; k < kRandomPresetCount; ++k) {
    tRANDOMPROPS p = kRandomPresets[k];
    // Lifts weak presets to 20, so the two renders have real motion to agree on.
    p.amount = std::max(p.amount, 20.0);
    EXPECT_EQ(Rendered(in, w, h, p, 312345678), Rendered(in, w, h, p, 312345678)) << k;
  }
  // Another seed, another curve.
  tRANDOMPROPS p = kRandomPresets[1];
  const CCubicSpline a = MotionCurve(p);
  p.seed += 1;
  const CCubicSpline b = MotionCurve(p);
  int differ = 0;
  for (int x = 0; x < 3000; ++x) differ += a.GetSample(x) != b.GetSample(x);
  // Two curves may meet at some samples, so the test asks for more than 2000 of 3000 to differ,
  // not all.
  EXPECT_GT(differ, 2000);
}

TEST(RandomMotion, GammaTablesAndCorruptRecords) {
  const int w = 16, h = 16;
  std::vector<uint8_t> in(w * h * 4);
  // Pixel i holds grey level i, so the output at i * 4 reads the gamma table's entry i directly.
  for (int i = 0; i < w * h; ++i) in[i * 4] = in[i * 4 + 1] = in[i * 4 + 2] = static_cast<uint8_t>(i), in[i * 4 + 3] = 9;
  CImageBuffer b;
  ASSERT_TRUE(b.Load({in.data(), w * 4, w, h}));
  b.ApplyGamma(4);  // m = 1 at amount 100
  std::vector<uint8_t> out(in.size());
  b.Store({out.data(), w * 4, w, h});
  for (int i = 0; i < 256; ++i) {
    // The fourth root is truncated, not rounded: level 16 gives 127.6 and so 127.
    const int want = static_cast<int>(std::trunc(std::pow(i * 0.00392156862745098, 0.25) * 255));
    ASSERT_EQ(out[i * 4], want) << i;
    ASSERT_EQ(out[i * 4 + 2], want) << i;
    ASSERT_EQ(out[i * 4 + 3], 9);
  }
  EXPECT_EQ(b.gamma_cache[0], 4);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const tRANDOMPROPS s = SanitizeRandom({nan, 1e9, 1e12, 1, 3, 1, 0});
  EXPECT_EQ(s.speed, 100);  // never millions of knots
  // NaN has no nearest limit and becomes 0, whereas the oversized speed goes to its upper limit.
  EXPECT_EQ(s.amount, 0);
  Rendered(Pattern(1, 1), 1, 1, {100, 100, 100, 5, 4, 0, 0}, 77777777);
  Rendered(Pattern(3, 2), 3, 2, {100, 100, 100, 5, 5, 0, 0}, 77777777);
  EXPECT_EQ(RandomSettingsText(kRandomPresets[5]),
            "Calvora Random\n\nAmount: 5.00\nProbability: 40.00\nSpeed: 5.00\nStyle: Rotation");
}

}  // namespace
}  // namespace singlefx
