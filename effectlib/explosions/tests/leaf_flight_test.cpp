#include "effectlib/explosions/leaf_flight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "effectlib/engine3d/grid_mesh.h"
#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {
namespace {

using testing::TestImage;

TEST(LeafFlight, BuilderCases) {
  TestImage image(16, 16, 0xFF000000u);
  const QuadMeshCreator creator;
  const Vec3 tl{-1, 1, 0}, tr{1, 1, 0}, br{1, -1, 0}, bl{-1, -1, 0};
  const double r = std::sqrt(2.0);
  // One leaf: k = 0, start 0, travels 2 F R from the wind source.
  QuadMesh one = creator.CreateGrid(16, 16, tl, tr, br, bl, 1, 1, &image.buffer(), &image.buffer(), 0, false);
  const LeaveSystem blower = BuildBlowerLeaves(one, 0, 0, 2, 1, false, &image.buffer(), &image.buffer());
  ASSERT_EQ(blower.leaves().size(), 1u);
  const Leave3D& leaf = blower.leaves()[0];
  EXPECT_EQ(leaf.startTime, 0);
  EXPECT_EQ(leaf.shrink, 1);
  EXPECT_EQ(leaf.axisMode, 0);  // black: sin 0
  EXPECT_NEAR(leaf.target.z, -2 * 2 * r, 1e-12);  // from (0, 0, R) straight back
  // A 2 x 1 grid blown from the east: the right leaf is nearest, goes first and farthest.
  QuadMesh two = creator.CreateGrid(16, 16, tl, tr, br, bl, 2, 1, &image.buffer(), &image.buffer(), 0, false);
  const LeaveSystem east = BuildBlowingLeaves(two, 0, 1, 1, false, &image.buffer(), &image.buffer());
  ASSERT_EQ(east.leaves().size(), 2u);
  EXPECT_GT(east.leaves()[0].face.Centroid().x, 0);
  EXPECT_EQ(east.leaves()[0].startTime, 0);
  EXPECT_EQ(east.leaves()[1].startTime, static_cast<double>(0.9f));  // 0.9 + sin(1) / 2, clamped
  EXPECT_EQ(east.leaves()[0].axisMode, 1);  // black: WobbleAmount's cos 0
  // Vacuum: the farthest goes first (0.9 - 0.9 = 0) and travels the whole 2 F R.
  const LeaveSystem vacuum = BuildBlowingLeaves(two, 0, 1, 1, true, &image.buffer(), &image.buffer());
  EXPECT_LT(vacuum.leaves()[0].face.Centroid().x, 0);
  EXPECT_NEAR(vacuum.leaves()[0].startTime, 0, 1e-7);
}

TEST(LeafFlight, SwingIsFlatForACentredPoint) {
  const Vec3 v = LeafSwing(0.5, 1, 0.5, 0.5).TransformPoint({0.3, 0.2, 0});
  EXPECT_NEAR(v.x, 0.3, 1e-12);
  EXPECT_NEAR(v.z, -5, 1e-12);
}

}  // namespace
}  // namespace effectlib::kaboral
