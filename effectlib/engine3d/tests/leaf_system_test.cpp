/*
 * Checks the parts that make faces fly as leaves: the sort that orders them, the path of one leaf
 * over time, and the depth limit applied when a system of leaves draws.
 */
#include "effectlib/engine3d/leaf_system.h"

#include <gtest/gtest.h>

#include "effectlib/engine3d/scene.h"
#include "effectlib/engine3d/tests/test_image.h"

namespace effectlib::engine3d {
namespace {

using testing::TestImage;

// A square of side 2 around the given centre, so its centroid tells which face it is after a sort
// or a move.
QuadFace Square(double cx, double cy, double cz, const ImageBuffer* texture = nullptr) {
  return QuadFace({Vec3{cx - 1, cy + 1, cz}, Vec3{cx + 1, cy + 1, cz}, Vec3{cx + 1, cy - 1, cz},
                   Vec3{cx - 1, cy - 1, cz}},
                  TexRect{}, TexRect{}, texture, nullptr, 0);
}

TEST(LeafSystem, SortFacesByKeyIsStable) {
  std::vector<QuadFace> faces = {Square(0, 0, 0), Square(1, 0, 0), Square(2, 0, 0), Square(3, 0, 0)};
  // Squares 1 and 2 share the key 1 and must keep their order in both directions; the keys are
  // reordered along with the faces.
  std::vector<double> keys = {2, 1, 1, 0};
  SortFacesByKey(faces, keys, true);
  EXPECT_EQ(keys, (std::vector<double>{0, 1, 1, 2}));
  EXPECT_EQ(faces[1].Centroid().x, 1);
  EXPECT_EQ(faces[2].Centroid().x, 2);
  SortFacesByKey(faces, keys, false);
  EXPECT_EQ(keys, (std::vector<double>{2, 1, 1, 0}));
  EXPECT_EQ(faces[1].Centroid().x, 1);
  std::vector<double> short_keys = {1};
  SortFacesByKey(faces, short_keys, true);  // lengths differ: nothing
  EXPECT_EQ(faces[0].Centroid().x, 0);
}

TEST(LeafSystem, LeavesFlyInTheirWindows) {
  // The window is 0.2..0.6. At 0.4, halfway, the leaf has gone 2 of its 4 units and shrunk from 2
  // to 1; at both ends and outside them it is at rest.
  const Leave3D leaf(Square(0, 0, 0), 4, 0, 0, 0, 1, 0.2, 0.6, 0, 0);
  struct Case {
    double t, x, size;
  } cases[] = {{0, 0, 2}, {0.2, 0, 2}, {0.4, 2, 1}, {0.6, 0, 2}, {1, 0, 2}};
  for (const Case& c : cases) {
    const QuadFace f = leaf.FaceAt(c.t);
    EXPECT_NEAR(f.Centroid().x, c.x, 1e-12) << c.t;
    EXPECT_NEAR(f.vertices()[1].x - f.vertices()[0].x, c.size, 1e-12) << c.t;
  }
  const Leave3D gone(Square(0, 0, 0), 4, 0, 0, 0, 0, 0, 1, 0.3, 0);
  EXPECT_NEAR(gone.FaceAt(0.3).Centroid().x, 0, 1e-12);
  // An end time of 2 is cut back to 1.
  EXPECT_EQ(Leave3D(Square(0, 0, 0), 0, 0, 0, 0, 0, -1, 2, 0, 0).endTime, 1);
}

TEST(LeafSystem, DepthWindowIsStrict) {
  TestImage texture(8, 8, 0xFFFFFFFF), target(20, 20, 0);
  Scene3D scene;
  scene.SetTarget(target.buffer());
  // Drawing both sides keeps culling out of the result, which then rests on the depth window.
  scene.flags = Scene3D::kTwoSided;
  LeaveSystem leaves;
  leaves.Add(Leave3D(Square(0, 0, 3, &texture.buffer()), 0, 0, 3, 0, 0, 0, 1, 0, 0));
  leaves.depthWindow = 3;
  leaves.Draw(scene, 0.5, 2);
  EXPECT_EQ(target.At(10, 10), 0u);
  // Only the window changes between the two draws: a leaf exactly at the limit of 3 is left out,
  // and 3.01 lets it in.
  leaves.depthWindow = 3.01;
  leaves.Draw(scene, 0.5, 2);
  EXPECT_NE(target.At(10, 10), 0u);
}

}  // namespace
}  // namespace effectlib::engine3d
