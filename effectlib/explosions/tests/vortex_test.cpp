#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/explosions/tests/tile_fixture.h"
#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {
namespace {

using testing::TestImage;
using Tile = testing::TwoSidedTile;

TEST(Vortex, WobbleAndTurns) {
  TestImage black(8, 8, 0xFF000000u);
  Tile t;
  EXPECT_EQ(D3DVortex::WobbleAmount(t.face, &black.buffer(), &black.buffer()), 1);  // cos 0
  EXPECT_EQ(D3DVortex::WobbleAmount(t.face, nullptr, &black.buffer()), 0);
  // At local time 1 the orbit has come round and the face is turned half over.
  for (double turbulence : {0.0, 0.33, 0.34, 1.0})
    for (int axis : {0, 1}) {
      Tile inside, after;
      D3DVortex::FaceTransform(inside.face, 1, 0, 1 - 1e-12, 1, axis, turbulence, 0.4);
      D3DVortex::FaceTransform(after.face, 1, 0, 1, 1, axis, turbulence, 0.4);
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(inside.face.vertices()[k].x, after.face.vertices()[k].x, 1e-9) << turbulence;
        EXPECT_NEAR(inside.face.vertices()[k].z, after.face.vertices()[k].z, 1e-9) << turbulence;
      }
      EXPECT_NEAR(after.face.vertices()[0].x, axis == 0 ? 1 : 0, 1e-12);
    }
  // Half way with turbulence 0.33 (one turn): the orbit is half round, w = 1.05 in front.
  Tile half;
  D3DVortex::FaceTransform(half.face, 1, 0, 0.5, 1, 0, 0.33, 0);
  EXPECT_NEAR(half.face.Centroid().z, 2 * 1.05, 1e-12);
  Tile four;
  D3DVortex::FaceTransform(four.face, 1, 0, 0.5, 1, 0, 1, 0);  // four turns: back in place
  EXPECT_NEAR(four.face.Centroid().z, 0, 1e-12);
}


// One tile flipping about Y (panel rotation 0), no turbulence (one orbit),
// no depth: at t = p = 0.05 it is turned by -pi t about its centre and
// orbits by -2 pi t about the parallel axis w = 0.7 (1 + 0.5) in front of
// it; seen from the eye at 6.
TEST(Vortex, OneTileFlipsWhileItOrbits) {
  enum { kShading, kColumns, kRows, kCohesion, kTurbulence, kDepth, kTilt, kPanelRotation, kInvert, kBackground };
  D3DVortex effect;
  testing::ParamHost host(effect);
  for (int i : {kColumns, kRows, kTurbulence, kDepth}) host.SetSlider(i, 0);
  host.Set(kPanelRotation, ParamValue::Menu(0));
  host.Set(kBackground, ParamValue::Menu(1));
  testing::TransitionFrames f(400, 300);
  const double t = 0.05, pi = std::numbers::pi, w = 0.7 * 1.5;
  ASSERT_TRUE(f.Render(effect, host, t));
  const auto corners = testing::CardCorners(1, [&](testing::Point3 p) {
    p = testing::TurnY(p, -pi * t);
    p = testing::TurnY(testing::Point3{p.x, p.y, p.z - w}, -2 * pi * t);
    return testing::Point3{p.x, p.y, p.z + w};
  });
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(corners, 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kaboral
