#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include "effectlib/explosions/tests/tile_fixture.h"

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

}  // namespace
}  // namespace effectlib::kaboral
