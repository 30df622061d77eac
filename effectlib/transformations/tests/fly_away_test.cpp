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

TEST(FlyAway, TurnsAndFliesTowardsTheTarget) {
  // Distance 0 still flies 10 t e back; no extra turns, so the X spin is
  // whole: at t = 0.5 (e = 1) pi/4 about Y, then pi/2 about X.
  const Matrix4 m = D3DFlyAway::WorldTransform(0.5, 0, 0.5, 0.5, 16.0 / 9);
  const Vec3 o = m.TransformPoint(Vec3{0, 0, 0});
  EXPECT_NEAR(o.x, 0, 1e-12);
  EXPECT_NEAR(o.y, 0, 1e-12);
  EXPECT_NEAR(o.z, -5, 1e-12);
  const Vec3 x = m.TransformPoint(Vec3{1, 0, 0}).Subtract(o);
  EXPECT_NEAR(x.x, std::cos(kPi / 4), 1e-12);
  EXPECT_NEAR(x.y, std::sin(kPi / 4), 1e-12);
  EXPECT_NEAR(x.z, 0, 1e-12);
  // Distance 1 at t = 1: D = 100 towards the target's side.
  const Matrix4 away = D3DFlyAway::WorldTransform(1, 1, 1, 1, 2);
  EXPECT_NEAR(away.m[0][3], 0.3 * 0.5 * 2 * 100, 1e-9);
  EXPECT_NEAR(away.m[1][3], -0.3 * 0.5 * 100, 1e-9);
  EXPECT_NEAR(away.m[2][3], -100, 1e-9);
}

TEST(FlyAway, ReverseArrivesAndVanishFades) {
  auto effect = std::make_unique<D3DFlyAway>();
  ParamHost host(*effect);
  host.Set(4, ParamValue::Check(true));
  Frames f(32, 20);
  ASSERT_TRUE(f.Render(*effect, host, 0));
  EXPECT_TRUE(f.OutEquals(f.a));
  ASSERT_TRUE(f.Render(*effect, host, 1));
  EXPECT_TRUE(f.OutEquals(f.b));
  // Vanish at t = 1 - e: almost only the background (A when reversed... B here).
  host.Set(4, ParamValue::Check(false));
  ASSERT_TRUE(f.Render(*effect, host, 0.999));
  for (int x = 0; x < 32; ++x) {
    const uint32_t got = f.out.At(x, 10), want = f.b.At(x, 10);
    for (int k = 0; k < 32; k += 8) EXPECT_NEAR(double((got >> k) & 255), double((want >> k) & 255), 2) << x;
  }
}


// Distance 0 towards the centre: at t = 0.125, e = sqrt(2 t) = 0.5, the card
// turns by t (pi / 2) e about Y, then by e t pi about X, and flies back by
// d = t (0.1) 100 e; seen from the eye at 5.2.
TEST(FlyAway, TheCardTurnsAndFliesBack) {
  enum { kDistance, kTarget, kFog, kGlow, kReverse, kVanish };
  D3DFlyAway effect;
  ParamHost host(effect);
  for (int i : {kDistance, kFog, kGlow}) host.SetSlider(i, 0);
  host.Set(kTarget, ParamValue::Point(0.5f, 0.5f));
  host.Set(kReverse, ParamValue::Check(false));
  host.Set(kVanish, ParamValue::Check(false));
  Frames f(400, 300);
  const double t = 0.125, e = 0.5, d = t * 0.1 * 100 * e;
  ASSERT_TRUE(f.Render(effect, host, t));
  const auto corners = testing::CardCorners(1, [&](testing::Point3 p) {
    p = testing::TurnX(testing::TurnY(p, t * kPi / 2 * e), e * t * kPi);
    return testing::Point3{p.x, p.y, p.z - d};
  });
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(corners, 5.2, 400, 300));
}

}  // namespace
}  // namespace effectlib::kelvoran
