#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/face_pieces.h"
#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {
namespace {

using testing::TestImage;

struct Box {
  TestImage a{4, 4}, b{4, 4};
  QuadMesh mesh;
  Box() {
    QuadMesh tile;
    tile.AddFace(QuadFace({Vec3{0, 1, 0}, Vec3{1, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 0}}, TexRect{}, TexRect{},
                          &a.buffer(), &b.buffer(), 0));
    mesh = BuildFacePieces(tile)[0];
  }
};

TEST(JumpingCubes, CubeTransformCases) {
  // One box (window 0..1): at u = 0.125 it is shrunk to its centre and shows A still.
  Box at;
  const Vec3 centre = at.mesh.Centroid();
  D3DMNCubesFly::CubeTransform(at.mesh, 1, 0, 0.125, 0.3, 0);
  for (const QuadFace& f : at.mesh.faces())
    for (const Vec3& v : f.vertices()) {
      EXPECT_NEAR(v.x, centre.x, 1e-12);
      EXPECT_NEAR(v.z, centre.z - 3 * (1 - 0.125), 1e-12);
    }
  EXPECT_EQ(at.mesh.faces()[0].texture1, &at.a.buffer());
  Box past;
  D3DMNCubesFly::CubeTransform(past.mesh, 1, 0, 0.126, 0.3, 0);
  EXPECT_EQ(past.mesh.faces()[0].texture1, &past.b.buffer());
  // Cohesion 0, four boxes: box 2 moves during [0.5, 0.75] and rests as B after it.
  Box before, after;
  EXPECT_EQ(D3DMNCubesFly::CubeTransform(before.mesh, 4, 2, 0.5, 0, 1).m[0][3], 0);
  EXPECT_EQ(before.mesh.faces()[0].texture1, &before.a.buffer());
  D3DMNCubesFly::CubeTransform(after.mesh, 4, 2, 0.75, 0, 1);
  EXPECT_EQ(after.mesh.faces()[0].texture1, &after.b.buffer());
  EXPECT_EQ(after.mesh.faces()[0].vertices()[1].x, 1);
  // Half way through the window s = sin(2 pi) ~ 0: no turn from u = 0.5 on, back in place.
  Box half;
  D3DMNCubesFly::CubeTransform(half.mesh, 1, 0, 0.5, 0, 2);
  EXPECT_NEAR(half.mesh.faces()[0].vertices()[1].x, 1, 1e-12);
  EXPECT_NEAR(half.mesh.faces()[0].vertices()[1].z, 0, 1e-12);
}


// One cube, no swing, no turn, over source A: at u = 0.2 (s = sin(0.8 pi))
// it has shrunk by s about its centre, d / 2 behind the face with
// d = (2 + 2 sqrt(2)) / 2 the box's depth, dipped by 3 s (1 - u), and shows
// source B; its front face is its outline, seen from the eye at 6.
TEST(JumpingCubes, OneCubeShrinksAndDips) {
  enum { kColumns, kRows, kCohesion, kDepth, kZigzag, kRotation, kBackground };
  D3DMNCubesFly effect;
  testing::ParamHost host(effect);
  for (int i : {kColumns, kRows, kDepth}) host.SetSlider(i, 0);
  host.Set(kRotation, ParamValue::Menu(0));
  host.Set(kBackground, ParamValue::Menu(0));
  testing::TransitionFrames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.2));
  const double s = std::sin(0.8 * std::numbers::pi), d = 1 + std::sqrt(2.0);
  const double z = -d / 2 * s - 3 * s * 0.8;
  testing::ExpectDrawnQuad(f, f.a, testing::Projected(testing::CardAt(1 - s, z), 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kaboral
