#include "effectlib/transformations/twisting_strips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/grid_mesh.h"
#include "effectlib/engine3d/tests/test_image.h"
#include "platform/imaging/perspective.h"

namespace effectlib::kelvoran {
namespace {

using namespace engine3d;
using testing::TestImage;
constexpr double kPi = std::numbers::pi;

// n strips side by side over the square (-1, 1) .. (1, -1), showing `texture`.
QuadMesh Strips(TestImage& texture, int n) {
  return QuadMeshCreator().CreateGrid(texture.width(), texture.height(), {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
                                      n, 1, &texture.buffer(), nullptr, 0, false);
}

// The turn angle of a strip from its first vertex about the centroid.
double TurnAngle(const QuadFace& turned, const QuadFace& flat, bool vertical) {
  const Vec3 c = flat.Centroid();
  const Vec3 a = flat.vertices()[0].Subtract(c), b = turned.vertices()[0].Subtract(turned.Centroid());
  // RotationY maps (x, 0, 0) to (x cos, 0, x sin); RotationX maps (0, y, 0) to (0, y cos, -y sin).
  return vertical ? std::atan2(b.z / a.x, b.x / a.x) : std::atan2(-b.z / a.y, b.y / a.y);
}

TEST(TwistingStrips, StripsTurnInSequenceAboutTheirCentres) {
  TestImage texture(40, 40);
  const QuadMesh strips = Strips(texture, 4);
  const TwistSystem twist(strips);
  // g = 0, n = 4: strip i turns during [i / 4, (i + 1) / 4].
  const struct {
    double t;
    int strip;
    double angle;
  } cases[] = {{0.5, 2, 0}, {0.625, 2, kPi / 2}, {0.75, 2, kPi}, {0.1, 1, 0}, {0.125, 0, kPi / 2}, {1, 3, kPi}};
  for (const auto& c : cases) {
    const std::vector<QuadFace> turned = twist.Turn(c.t, 0, true, false);
    const double angle = TurnAngle(turned[c.strip], strips.faces()[c.strip], true);
    EXPECT_NEAR(std::fabs(angle), c.angle, 1e-9) << c.t;
    const Vec3 moved = turned[c.strip].Centroid(), still = strips.faces()[c.strip].Centroid();
    EXPECT_NEAR(moved.x, still.x, 1e-12);  // turned about its own centre
    EXPECT_NEAR(moved.z, still.z, 1e-12);
  }
  // Reverse negates; the horizontal axis; one strip turns over the whole transition.
  EXPECT_NEAR(TurnAngle(twist.Turn(0.625, 0, true, true)[2], strips.faces()[2], true), -kPi / 2, 1e-9);
  EXPECT_NEAR(TurnAngle(twist.Turn(0.625, 0, false, false)[2], strips.faces()[2], false), kPi / 2, 1e-9);
  const QuadMesh one = Strips(texture, 1);
  for (double g : {0.0, 0.3, 1.0})
    EXPECT_NEAR(TurnAngle(TwistSystem(one).Turn(0.5, g, true, false)[0], one.faces()[0], true), kPi / 2, 1e-9);
  // g = 1 turns every strip together.
  const std::vector<QuadFace> together = twist.Turn(0.5, 1, true, false);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(TurnAngle(together[i], strips.faces()[i], true), kPi / 2, 1e-9);
  EXPECT_TRUE(TwistSystem(QuadMesh()).Turn(0.5, 0, true, false).empty());
}

TEST(TwistingStrips, FrontsAtTheStartBacksAtTheEnd) {
  TestImage frame(24, 12), front(24, 12, 0xFF0000FF), back(24, 12, 0xFF00FF00);
  Scene3D scene;
  ASSERT_TRUE(scene.SetTarget(frame.buffer()));
  scene.flags = Scene3D::kTwoSided;
  const std::array<Vec3, 4> c = scene.ViewCorners();
  const QuadMesh strips =
      QuadMeshCreator().CreateGrid(24, 12, c[0], c[1], c[2], c[3], 3, 1, &front.buffer(), &back.buffer(), 0, false);
  const TwistSystem twist(strips);
  twist.Draw(scene, 0, fx::imaging::kInterLinear, 0, true, false);
  EXPECT_EQ(frame.At(12, 6), 0xFF0000FFu);
  twist.Draw(scene, 1, fx::imaging::kInterLinear, 0, true, false);
  EXPECT_EQ(frame.At(12, 6), 0xFF00FF00u);
  EXPECT_EQ(frame.At(2, 2), 0xFF00FF00u);
  EXPECT_TRUE(frame.GuardIntact());
}

// Smoothed edges: at rest and turned over the strips meet edge to edge, and
// no pixel of the frame keeps any of what lay under them.
TEST(TwistingStrips, StripsAtRestOrTurnedOverLeaveNoSeam) {
  constexpr uint32_t kUnder = 0xFF102030;
  TestImage frame(61, 23), front(61, 23, 0xFF0000FF), back(61, 23, 0xFF00FF00);
  Scene3D scene;
  ASSERT_TRUE(scene.SetTarget(frame.buffer()));
  scene.flags = Scene3D::kTwoSided;
  const std::array<Vec3, 4> c = scene.ViewCorners();
  for (bool vertical : {true, false}) {
    const QuadMesh strips = QuadMeshCreator().CreateGrid(61, 23, c[0], c[1], c[2], c[3], vertical ? 7 : 1,
                                                         vertical ? 1 : 5, &front.buffer(), &back.buffer(), 0, false);
    for (double t : {0.0, 1.0}) {
      frame.Fill(kUnder);
      TwistSystem(strips).Draw(scene, t, fx::imaging::kInterLinear | fx::imaging::kSmoothEdge, 0, vertical, false);
      const uint32_t shown = t == 0 ? 0xFF0000FFu : 0xFF00FF00u;
      int other = 0;
      for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 61; ++x) other += frame.At(x, y) != shown;
      EXPECT_EQ(other, 0) << vertical << " " << t;
    }
  }
}

}  // namespace
}  // namespace effectlib::kelvoran
