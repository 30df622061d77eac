#include "effectlib/transformations/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kelvoran {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;
constexpr double kPi = std::numbers::pi;

TEST(Flip, CardTurnsAboutItsAxisAndLands) {
  const double c = 16.0 / 9;
  for (bool vertical : {false, true})
    for (double d : {-2.0, 0.0, 1.0}) {
      // At the end the card is back on the view, mirrored.
      const Vec3 corner =
          D3DHalfRotate::WorldTransform(1, d, c, 0, vertical, false).TransformPoint(Vec3{c, 1, 0});
      EXPECT_NEAR(corner.x, vertical ? c : -c, 1e-12) << d;
      EXPECT_NEAR(corner.y, vertical ? -1 : 1, 1e-12) << d;
      EXPECT_NEAR(corner.z, 0, 1e-12) << d;
    }
  // Displacement 0 turns the card about its centre line: halfway it is edge on.
  const Vec3 edge = D3DHalfRotate::WorldTransform(0.5, 0, c, 0, false, false).TransformPoint(Vec3{c, 0, 0});
  EXPECT_NEAR(edge.x, 0, 1e-12);
  EXPECT_NEAR(std::fabs(edge.z), c, 1e-12);
  // Distance pushes the card back by 100 k sin(pi t).
  EXPECT_NEAR(D3DHalfRotate::WorldTransform(0.5, 0, c, 0.5, false, false).m[2][3], -50, 1e-12);
}


// Distance 0, displacement 0 (slider 0.5), not clockwise: at t = p = 0.25 the
// card has turned by -pi t about the view's vertical axis; seen from the eye
// at 10.
TEST(Flip, TheCardTurnsAboutTheVerticalAxis) {
  enum { kDistance, kDisplacement, kShading, kOrientation, kClockwise, kFog, kGlow, kBackground };
  D3DHalfRotate effect;
  ParamHost host(effect);
  for (int i : {kDistance, kFog, kGlow}) host.SetSlider(i, 0);
  host.SetSlider(kDisplacement, 0.5f);
  host.Set(kOrientation, ParamValue::Menu(0));
  host.Set(kBackground, ParamValue::Menu(1));
  Frames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.25));
  testing::ExpectTurnedCard(f, f.b, false, -kPi * 0.25, 10);
}

}  // namespace
}  // namespace effectlib::kelvoran
