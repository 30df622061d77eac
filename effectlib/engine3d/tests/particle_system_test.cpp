#include "effectlib/engine3d/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "effectlib/engine3d/box_mesh.h"

namespace effectlib::engine3d {
namespace {

QuadFace Square(double cx, double cy, double cz) {
  return QuadFace({Vec3{cx - 1, cy + 1, cz}, Vec3{cx + 1, cy + 1, cz}, Vec3{cx + 1, cy - 1, cz},
                   Vec3{cx - 1, cy - 1, cz}},
                  TexRect{}, TexRect{}, nullptr, nullptr, 0);
}

void ExpectNear(const Vec3& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-12);
  EXPECT_NEAR(v.y, y, 1e-12);
  EXPECT_NEAR(v.z, z, 1e-12);
}

TEST(ParticleSystem, PiecesRestThenCollapseOntoTheirPath) {
  const Particle3D piece({1, 2, 0}, {3, 2, -4}, {0.5, 0.25, 1}, {0, 0, 0}, 0, 1);
  const Vec3 corner{2, 3, 0};
  ExpectNear(piece.GetTransform(0).TransformPoint(corner), 2, 3, 0);
  ExpectNear(piece.GetTransform(-1).TransformPoint(corner), 2, 3, 0);
  ExpectNear(piece.GetTransform(1).TransformPoint(corner), 3, 2, -4);  // scale 0: the pivot, moved
  // A delayed piece rests up to its delay, and its move runs on t.
  const Particle3D late({0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 1, 1}, 0.5, 1);
  ExpectNear(late.GetTransform(0.5).TransformPoint(corner), 2, 3, 0);
  ExpectNear(late.GetTransform(0.75).TransformPoint(corner), 2 + 1.5, 3, 0);
  EXPECT_EQ(Particle3D({}, {}, {}, {}, 3, 1).delay, 1);
}

TEST(ParticleSystem, BoxAndRadialPieces) {
  QuadMesh mesh;
  mesh.AddFace(Square(2, 0, 0));
  mesh.AddFace(Square(-2, 0, 0));
  // Swirl 0: turn = spread (direction + J), endPoint = c + spread d, where
  // J = (0, 0.5 sin(3.14f), 0) keeps the small y left by the single-precision pi.
  const ParticleSystem box = BuildBoxPieces(mesh, 3, 0);
  ASSERT_EQ(box.pieces().size(), 2u);
  const double jy = 0.5 * std::sin(static_cast<double>(3.14f));
  ExpectNear(box.pieces()[0].turn, 3, 3 * jy, 0);
  ExpectNear(box.pieces()[0].endPoint, 2 + 3 * 2, 0, 0);
  ExpectNear(box.pieces()[1].pivot, -2, 0, 0);
  const ParticleSystem radial = BuildRadialPieces(mesh, 0.5);
  ExpectNear(radial.pieces()[1].endPoint, -3, 0, 0);
  ExpectNear(radial.pieces()[1].turn, 0, 0, 0);
  // Faces on the mesh centroid have no direction.
  QuadMesh same;
  same.AddFace(Square(0, 0, 0));
  ExpectNear(BuildBoxPieces(same, 2, 0).pieces()[0].turn, 0, 2 * jy, 0);
  // Pieces past their life are not drawn; at 0 they are at rest.
  EXPECT_EQ(radial.FacesAt(0)[0].vertices()[0].x, mesh.faces()[0].vertices()[0].x);
  EXPECT_EQ(radial.FacesAt(1).size(), 2u);
  EXPECT_EQ(radial.FacesAt(1.5).size(), 0u);
}

TEST(BoxMesh, FacesLookOutwardAndGridRectangles) {
  const std::array<Vec3, 4> corners = {Vec3{-1, 1, 0}, Vec3{1, 1, 0}, Vec3{1, -1, 0}, Vec3{-1, -1, 0}};
  const QuadMesh box = BuildBoxMesh(corners, -2, nullptr, nullptr, 0);
  ASSERT_EQ(box.faces().size(), 6u);
  const Vec3 centre{0, 0, -1};
  for (const QuadFace& f : box.faces()) {
    const std::vector<Vec3>& v = f.vertices();
    // The renderer's front test: (v3 - v0) x (v1 - v0) points away from the box.
    const Vec3 n = v[3].Subtract(v[0]).Cross(v[1].Subtract(v[0]));
    EXPECT_GT(n.Dot(f.Centroid().Subtract(centre)), 0);
  }
  EXPECT_EQ(box.faces()[1].vertices()[0].z, -2);
  const QuadMesh grid = BuildGridMesh(corners[0], corners[1], corners[2], corners[3], 4, 2, nullptr, nullptr, 0);
  ASSERT_EQ(grid.faces().size(), 8u);
  const QuadFace& f = grid.faces()[5];  // column 1, row 1
  EXPECT_EQ(f.rect1.left, 0.25);
  EXPECT_EQ(f.rect1.bottom, 1);
  EXPECT_EQ(f.rect2.left, 0.5);
  EXPECT_EQ(f.rect2.right, 0.75);
  ExpectNear(f.vertices()[0], -0.5, 0, 0);
  const QuadMesh flipped = BuildGridMesh(corners[0], corners[1], corners[2], corners[3], 4, 2, nullptr, nullptr, 1);
  EXPECT_EQ(flipped.faces()[5].rect2.top, 0);
  EXPECT_TRUE(BuildGridMesh(corners[0], corners[1], corners[2], corners[3], 0, 2, nullptr, nullptr, 0).faces().empty());
}

}  // namespace
}  // namespace effectlib::engine3d
