#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/explosions/tests/tile_fixture.h"
#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {
namespace {

using Tile = testing::TwoSidedTile;

TEST(SpiralRotation, SwingTurnsTheGridHalfOver) {
  const Vec3 v = D3DSpiralRotation::SwingTransform(1, 0, 0.5, 0.5, true).TransformPoint({0.5, 0.25, 0});
  EXPECT_NEAR(v.x, 0.5, 1e-12);
  EXPECT_NEAR(v.y, -0.25, 1e-12);
  const Vec3 h = D3DSpiralRotation::SwingTransform(0.5, 0.3, 0.5, 0.5, false).TransformPoint({0.5, 0.25, 0});
  EXPECT_NEAR(h.x, 0, 1e-12);
  EXPECT_NEAR(h.z, 0.5 - 3, 1e-12);  // RotationY(pi / 2) sends x to z, then the push by 10 x 0.3
  // Faces dip by -sin(2 pi t) and never exchange textures.
  Tile t;
  D3DSpiralRotation::FaceTransform(t.face, 1, 0, 0.25, 1, 0);
  EXPECT_EQ(t.face.texture1, &t.a.buffer());
  EXPECT_NEAR(t.face.Centroid().z, -1, 1e-12);
}


// One tile without tilt (rotation item 0), no depth: at p = t = 1/3 it turns
// by 2 pi sin(pi t / 2) = pi about the view axis and moves to
// z = -sin(2 pi t), while the whole grid turns by pi p about X; seen from
// the eye at 6.
TEST(SpiralRotation, OneTileTurnsWhileTheGridTurnsOver) {
  enum { kColumns, kRows, kCohesion, kDepth, kRotation, kInvert, kBackground };
  D3DSpiralRotation effect;
  testing::ParamHost host(effect);
  for (int i : {kColumns, kRows, kDepth}) host.SetSlider(i, 0);
  host.Set(kRotation, ParamValue::Menu(0));
  host.Set(kBackground, ParamValue::Menu(1));
  testing::TransitionFrames f(400, 300);
  const double t = 1.0 / 3, pi = std::numbers::pi;
  ASSERT_TRUE(f.Render(effect, host, t));
  const auto corners = testing::CardCorners(1, [&](testing::Point3 p) {
    p = testing::TurnZ(p, pi);
    p.z -= std::sin(2 * pi * t);
    return testing::TurnX(p, pi * t);
  });
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(corners, 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kaboral
