#include "effectlib/transformations/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kelvoran {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;
constexpr double kPi = std::numbers::pi;

TEST(BoxFold, FoldOpensEveryFaceAboutItsHinge) {
  const double a = 1.5, d = -2 * a;
  const auto face = [](Vec3 p, Vec3 q, Vec3 r, Vec3 t) { return QuadFace({p, q, r, t}, {}, {}, nullptr, nullptr, 0); };
  const std::vector<QuadFace> box = {
      face({-a, 1, 0}, {a, 1, 0}, {a, -1, 0}, {-a, -1, 0}),  // front
      face({a, 1, 0}, {a, 1, d}, {a, -1, d}, {a, -1, 0}),    // right
      face({a, 1, d}, {-a, 1, d}, {-a, -1, d}, {a, -1, d}),  // back, first vertex on the top's far edge
      face({-a, 1, d}, {-a, 1, 0}, {-a, -1, 0}, {-a, -1, d}),  // left
      face({-a, 1, d}, {a, 1, d}, {a, 1, 0}, {-a, 1, 0}),    // top
      face({-a, -1, 0}, {a, -1, 0}, {a, -1, d}, {-a, -1, d}),  // bottom
  };
  struct Case {
    double theta;
    int face;
    Vec3 centroid;
  };
  const Case cases[] = {
      {kPi / 2, 0, {0, 0, 0}},       {kPi / 2, 1, {2 * a, 0, 0}},    {kPi / 2, 3, {-2 * a, 0, 0}},
      {kPi / 2, 4, {0, 1 + a, 0}},   {kPi / 2, 5, {0, -1 - a, 0}},   {kPi / 2, 2, {0, 2 + 2 * a, 0}},  // the net lies flat halfway
      {kPi, 1, {a, 0, a}},           {kPi, 4, {0, 1, a}},            {kPi, 2, {0, 0, 2 * a}},
      {0, 2, {0, 0, d}},
  };
  for (const Case& c : cases) {
    std::vector<QuadFace> folded = box;
    D3DBoxInversion::Fold(folded, c.theta);
    const Vec3 got = folded[c.face].Centroid();
    EXPECT_NEAR(got.x, c.centroid.x, 1e-12) << c.theta << " " << c.face;
    EXPECT_NEAR(got.y, c.centroid.y, 1e-12) << c.theta << " " << c.face;
    EXPECT_NEAR(got.z, c.centroid.z, 1e-12) << c.theta << " " << c.face;
  }
}

TEST(BoxFold, FoldWindowAndSwing) {
  // Speed 0 (w = 1): the whole transition; speed 100 (w = 0.1): the middle tenth.
  EXPECT_EQ(D3DBoxInversion::FoldPhase(0.3, 1), 0.3);
  EXPECT_EQ(D3DBoxInversion::FoldPhase(0.44, 0.1), 0);
  EXPECT_NEAR(D3DBoxInversion::FoldPhase(0.5, 0.1), 0.5, 1e-12);
  EXPECT_EQ(D3DBoxInversion::FoldPhase(0.56, 0.1), 1);
  // At the ends no swing; the back arrives at the view plane.
  EXPECT_NEAR(D3DBoxInversion::Swing(1, 1.6, 0.2, 0.7, 1.5).TransformPoint(Vec3{0, 0, 3}).z, 0, 1e-12);
  // Depth 0 (k = 0.1) still swings a little at mid-transition.
  const Matrix4 m = D3DBoxInversion::Swing(0.5, 0.1, 0, 1, 1);
  EXPECT_NE(m.m[0][1], 0);
  EXPECT_NEAR(m.m[1][3], -0.06, 1e-12);
}

// Reverse runs the fold backwards in time with the pictures on the other sides.
TEST(BoxFold, ReverseRunsBackwardsWithTheSourcesExchanged) {
  enum { kReverse = 3 };
  auto effect = std::make_unique<D3DBoxInversion>();
  ParamHost host(*effect);
  Frames forward(48, 30), reversed(48, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 48; ++x) {
      reversed.a.Set(x, y, forward.b.At(x, y));
      reversed.b.Set(x, y, forward.a.At(x, y));
    }
  for (double p : {0.2, 0.5, 0.7}) {
    host.Set(kReverse, ParamValue::Check(false));
    ASSERT_TRUE(forward.Render(*effect, host, 1 - p));
    host.Set(kReverse, ParamValue::Check(true));
    ASSERT_TRUE(reversed.Render(*effect, host, p));
    EXPECT_TRUE(reversed.OutEquals(forward.out)) << p;
    EXPECT_FALSE(forward.OutEquals(forward.a)) << p;
  }
}


// Speed 100 folds only in the middle tenth: at p = s = 0.45 the box is still
// closed, and depth 0 (k = 0.1) with the centred tilt swings it by no angle:
// the front face only moves by (0, -0.6 k sigma, -10 k sigma) with
// sigma = sin(pi s), then back by 2 sin(pi s / 2); seen from the eye at 6.
TEST(BoxFold, TheClosedBoxRecedesBeforeItFolds) {
  enum { kSpeed, kDepth, kTilt, kReverse, kBackground };
  D3DBoxInversion effect;
  ParamHost host(effect);
  host.SetSlider(kSpeed, 1);
  host.SetSlider(kDepth, 0);
  host.Set(kTilt, ParamValue::Point(0.5f, 0.5f));
  host.Set(kBackground, ParamValue::Menu(1));
  Frames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.45));
  const double k = 0.1, sigma = std::sin(kPi * 0.45);
  const auto corners = testing::CardCorners(1, [&](testing::Point3 p) {
    return testing::Point3{p.x, p.y - 0.6 * k * sigma, -10 * k * sigma - 2 * std::sin(kPi * 0.45 / 2)};
  });
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(corners, 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kelvoran
