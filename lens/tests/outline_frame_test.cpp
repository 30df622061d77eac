/*
 * Checks the numbers an outline lens is drawn from: the per-ring refraction factors, the turn,
 * axis scales and tint derived from a parameter block, and the quarter-circle walk that yields
 * outline points. FrameOf takes a block through MakeShapeArgs and DeriveOutlineFrame, and
 * RingFactors then works from the resulting frame alone.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "lens/outline_frame.h"

namespace fx::lens {
namespace {

// The buffers may be null because only numbers are derived here; no pixel is touched.
OutlineFrame FrameOf(const tLENSPARAMS& block, double R) {
  return DeriveOutlineFrame(MakeShapeArgs(block, 100, 100, nullptr, nullptr), R, false);
}

TEST(OutlineFrame, RingFactorsOfTheDefaultBlock) {
  const OutlineFrame f = FrameOf(DefaultLensParams(), 100);
  EXPECT_DOUBLE_EQ(f.refractionFactor, 1.05);
  EXPECT_DOUBLE_EQ(f.curvatureExponent, -1.0 / 30);
  EXPECT_DOUBLE_EQ(f.aberrationStep, 0.03);
  double kB, kR, kG;
  // At the centre each channel lies one aberration step beyond the last: 1.05 * 1.03 = 1.0815, and
  // * 1.03 again = 1.113945.
  RingFactors(f, 0 / 100.0, 0, kB, kR, kG);
  EXPECT_NEAR(kB, 1.05, 1e-12);
  EXPECT_NEAR(kR, 1.0815, 1e-12);
  EXPECT_NEAR(kG, 1.113945, 1e-12);
  RingFactors(f, 50 / 100.0, 50, kB, kR, kG);
  EXPECT_NEAR(kB / 1.05, 0.87786, 5e-6);
  EXPECT_NEAR(kR / kB, 1.029382, 5e-7);
  EXPECT_NEAR(kB, 0.92175, 5e-6);
  EXPECT_NEAR(kR, 0.94883, 5e-6);
  EXPECT_NEAR(kG, 0.97671, 5e-6);
}

TEST(OutlineFrame, CurvatureZeroAndNoAberration) {
  tLENSPARAMS b = DefaultLensParams();
  b.curvature = 0;
  b.aberration = 0;
  const OutlineFrame f = FrameOf(b, 100);
  for (double r : {0.0, 30.0, 99.0}) {
    double kB, kR, kG;
    RingFactors(f, r / 100, r, kB, kR, kG);
    // Without curvature the factor is linear in the radius: r = 30 gives 0.8 * 1.05 = 0.84.
    EXPECT_DOUBLE_EQ(kB, (r / 100 + 0.5) * 1.05);
    EXPECT_EQ(kR, kB);
    EXPECT_EQ(kG, kB);
  }
}

TEST(OutlineFrame, TurnScaleAndTint) {
  tLENSPARAMS b = DefaultLensParams();
  auto turnOf = [&](double rotation) {
    b.rotation = rotation;
    return FrameOf(b, 10).turn;
  };
  EXPECT_EQ(turnOf(720), 0);
  EXPECT_EQ(turnOf(400), turnOf(40));
  // The factor is 3.141592 / 180; a full-precision pi would fail this exact comparison.
  EXPECT_EQ(turnOf(-30), 30 * 0.01745328888888889);  // rotation is negated by the dispatcher
  b.rotation = 0;
  OutlineFrame f = FrameOf(b, 10);
  EXPECT_EQ(f.xScale, 1);
  EXPECT_EQ(f.yScale, 1);
  EXPECT_EQ(f.extentX, 1);
  EXPECT_EQ(f.addR, 1);  // 0x80 - 127
  EXPECT_EQ(f.outerRadius, 10);
  b.sizeX = 0.25;
  // The longer axis keeps scale 1 and the shorter gets the ratio, here 0.25 / 0.5.
  f = FrameOf(b, 10);
  EXPECT_DOUBLE_EQ(f.xScale, 0.5);
  EXPECT_EQ(f.yScale, 1);
  EXPECT_DOUBLE_EQ(f.extentX, 0.5);
  b.sizeX = 0.5;
  b.sizeY = 0.25;
  // A radius of 0.3 also shows that outerRadius does not drop below 1.
  f = FrameOf(b, 0.3);
  EXPECT_EQ(f.xScale, 1);
  EXPECT_DOUBLE_EQ(f.yScale, 0.5);
  EXPECT_EQ(f.outerRadius, 1.0);
  b.glassColor = 0x00FF0102;
  // With true the tint bytes are taken as they are, without subtracting 127; red is the low byte.
  f = DeriveOutlineFrame(MakeShapeArgs(b, 100, 100, nullptr, nullptr), 5, true);
  EXPECT_EQ(f.addR, 2);
  EXPECT_EQ(f.addG, 1);
  EXPECT_EQ(f.addB, 255);
}

std::vector<std::pair<int, int>> Walk(int d, int minY) {
  std::vector<std::pair<int, int>> points;
  QuadrantWalk(d, [&](int x, int y) { points.emplace_back(x, y); }, [&](int, int y) { return y >= minY; });
  return points;
}

TEST(QuadrantWalk, VisitsThePointsOfTheExample) {
  const std::vector<std::pair<int, int>> five = {{0, 5}, {1, 5}, {2, 5}, {3, 4}, {4, 4},
                                                 {5, 3}, {5, 2}, {6, 1}, {6, 0}};
  EXPECT_EQ(Walk(5, 0), five);
  // The second callback decides when the walk ends, so it can run past y = 0.
  const auto ten = Walk(10, -2);
  ASSERT_GE(ten.size(), 5u);
  const std::vector<std::pair<int, int>> tail(ten.end() - 5, ten.end());
  EXPECT_EQ(tail, (std::vector<std::pair<int, int>>{{11, 2}, {11, 1}, {11, 0}, {11, -1}, {11, -2}}));
  EXPECT_EQ(Walk(0, 0), (std::vector<std::pair<int, int>>{{0, 0}}));
  for (size_t i = 1; i < ten.size(); ++i) {
    EXPECT_GE(ten[i].first, ten[i - 1].first);
    EXPECT_LE(ten[i].second, ten[i - 1].second);
  }
}

}  // namespace
}  // namespace fx::lens
