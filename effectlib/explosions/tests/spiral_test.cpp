#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/explosions/tests/tile_fixture.h"
#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {
namespace {

using Tile = testing::TwoSidedTile;

TEST(Spiral, FaceVanishesAtHalfTimeAndComesBackAsB) {
  Tile t;
  D3DSpiral::FaceTransform(t.face, 1, 0, 0.5, 1, 1);  // t = 0.5: scale 0
  const Vec3 c = t.face.vertices()[0];
  for (const Vec3& v : t.face.vertices()) {
    EXPECT_NEAR(v.x, c.x, 1e-12);
    EXPECT_NEAR(v.y, c.y, 1e-12);
  }
  EXPECT_NEAR(c.z, -1.5, 1e-12);  // -3 s (1 - t)
  EXPECT_EQ(t.face.texture1, &t.a.buffer());  // not past 0.5 yet
  Tile before, after, late;
  D3DSpiral::FaceTransform(before.face, 4, 2, 0.5, 0, 1);  // window [0.5, 0.75]
  EXPECT_EQ(before.face.vertices()[1].x, 1);
  EXPECT_EQ(before.face.texture1, &before.a.buffer());
  D3DSpiral::FaceTransform(after.face, 4, 2, 0.75, 0, 1);
  EXPECT_EQ(after.face.vertices()[1].x, 1);
  EXPECT_EQ(after.face.texture1, &after.b.buffer());
  D3DSpiral::FaceTransform(late.face, 1, 0, 0.6, 1, 0);
  EXPECT_EQ(late.face.texture1, &late.b.buffer());
}


// One tile, no swing, at t = 1/3: s = sin(pi t) = sqrt(3) / 2; scaled by
// 1 - s and tilted by s about X through its centre, turned by
// 2 pi sin(pi t / 2) = pi about the view axis and dipped by 3 s (1 - t),
// seen from the eye at 6; it still shows source A.
TEST(Spiral, OneTileShrinksTiltsTurnsAndDips) {
  enum { kColumns, kRows, kCohesion, kDepth, kTilt, kInvert, kBackground };
  D3DSpiral effect;
  testing::ParamHost host(effect);
  for (int i : {kColumns, kRows, kDepth}) host.SetSlider(i, 0);
  host.Set(kBackground, ParamValue::Menu(1));
  testing::TransitionFrames f(400, 300);
  const double t = 1.0 / 3, s = std::sin(std::numbers::pi * t);
  ASSERT_TRUE(f.Render(effect, host, t));
  const auto corners = testing::CardCorners(1 - s, [&](testing::Point3 p) {
    p = testing::TurnZ(testing::TurnX(p, s), std::numbers::pi);
    return testing::Point3{p.x, p.y, p.z - 3 * s * (1 - t)};
  });
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(corners, 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kaboral
