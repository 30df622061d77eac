#include "effectlib/engine3d/grid_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/scene.h"
#include "effectlib/engine3d/tests/test_image.h"
#include "effectlib/engine3d/twist_system.h"
#include "platform/imaging/perspective.h"

namespace effectlib::engine3d {
namespace {

using testing::TestImage;
constexpr double kPi = std::numbers::pi;

QuadMesh Grid(TestImage& texture, int columns, int rows, int back_mode = 0, bool serpentine = false,
              TestImage* back = nullptr) {
  return QuadMeshCreator().CreateGrid(texture.width(), texture.height(), {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
                                      columns, rows, &texture.buffer(), back ? &back->buffer() : nullptr, back_mode,
                                      serpentine);
}

TEST(CreateGrid, ColumnsShareTheirBoundaryPixels) {
  TestImage texture(100, 10);
  const QuadMesh mesh = Grid(texture, 3, 1);
  ASSERT_EQ(mesh.faces().size(), 3u);
  const int expected[3][2] = {{0, 33}, {33, 67}, {67, 99}};
  for (int c = 0; c < 3; ++c) {
    const PixelRect r = mesh.faces()[c].TextureRect(false);
    EXPECT_EQ(r.x, expected[c][0]);
    EXPECT_EQ(r.x + r.width - 1, expected[c][1]);
    EXPECT_EQ(mesh.faces()[c].rect1.top, 0);  // one row spans 0..1
    EXPECT_EQ(mesh.faces()[c].rect1.bottom, 1);
  }
  // Vertices on the panel: the second face's top-left lies at u = 33 / 99.
  const Vec3 v = mesh.faces()[1].vertices()[0];
  EXPECT_DOUBLE_EQ(v.x, -1 + 2 * 33.0 / 99);
  EXPECT_DOUBLE_EQ(v.y, 1);
  EXPECT_DOUBLE_EQ(mesh.faces()[2].vertices()[2].x, 1);
  EXPECT_DOUBLE_EQ(mesh.faces()[2].vertices()[2].y, -1);
}

TEST(CreateGrid, EmptyForDegenerateSizes) {
  TestImage narrow(1, 10), wide(10, 10);
  EXPECT_TRUE(Grid(narrow, 2, 2).faces().empty());
  EXPECT_TRUE(Grid(wide, 0, 2).faces().empty());
  EXPECT_TRUE(Grid(wide, 2, -1).faces().empty());
  EXPECT_TRUE(Grid(wide, 1 << 11, 1 << 11).faces().empty());  // beyond kMaxFaces
}

TEST(CreateGrid, SerpentineOrderAndBackRectangles) {
  TestImage texture(30, 20);
  const QuadMesh mesh = Grid(texture, 3, 2, 0, true);
  ASSERT_EQ(mesh.faces().size(), 6u);
  const double lefts[6] = {0, 10 / 29.0, 20 / 29.0, 20 / 29.0, 10 / 29.0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(mesh.faces()[i].rect1.left, lefts[i]) << i;

  for (int mode : {0, 1, 5}) {
    const QuadMesh m = Grid(texture, 3, 2, mode);
    for (const QuadFace& f : m.faces()) {
      const TexRect& a = f.rect1;
      const TexRect& b = f.rect2;
      EXPECT_EQ(f.back_mode, mode);
      if (mode == 0) {
        EXPECT_DOUBLE_EQ(b.left, 1 - a.right);
        EXPECT_DOUBLE_EQ(b.right, 1 - a.left);
        EXPECT_EQ(b.top, a.top);
      } else if (mode == 1) {
        EXPECT_DOUBLE_EQ(b.top, 1 - a.bottom);
        EXPECT_DOUBLE_EQ(b.bottom, 1 - a.top);
        EXPECT_EQ(b.left, a.left);
      } else {
        EXPECT_EQ(b.left, a.left);
        EXPECT_EQ(b.bottom, a.bottom);
      }
    }
  }
}

TEST(CreateGrid, DrawnFlatTheGridReproducesTheTexture) {
  TestImage frame(37, 23), texture(37, 23);
  texture.FillGradient();
  Scene3D scene;
  ASSERT_TRUE(scene.SetTarget(frame.buffer()));
  const QuadMesh mesh = QuadMeshCreator().CreateGrid(37, 23, scene.TopLeftCorner(), scene.TopRightCorner(),
                                                     scene.BottomRightCorner(), scene.BottomLeftCorner(), 5, 4,
                                                     &texture.buffer(), nullptr, 0, false);
  for (int i : SortFacesByDepth(mesh)) EXPECT_TRUE(scene.DrawFace(mesh.faces()[i], fx::imaging::kInterLinear, false));
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(frame.At(x, y), texture.At(x, y)) << x << "," << y;
}

// The turn angle of a strip from its first vertex about the centroid.
double TurnAngle(const QuadFace& turned, const QuadFace& flat, bool vertical) {
  const Vec3 c = flat.Centroid();
  const Vec3 a = flat.vertices()[0].Subtract(c), b = turned.vertices()[0].Subtract(turned.Centroid());
  // RotationY maps (x, 0, 0) to (x cos, 0, x sin); RotationX maps (0, y, 0) to (0, y cos, -y sin).
  return vertical ? std::atan2(b.z / a.x, b.x / a.x) : std::atan2(-b.z / a.y, b.y / a.y);
}

TEST(TwistSystem, StripsTurnInSequenceAboutTheirCentres) {
  TestImage texture(40, 40);
  const QuadMesh strips = Grid(texture, 4, 1);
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
  const QuadMesh one = Grid(texture, 1, 1);
  for (double g : {0.0, 0.3, 1.0})
    EXPECT_NEAR(TurnAngle(TwistSystem(one).Turn(0.5, g, true, false)[0], one.faces()[0], true), kPi / 2, 1e-9);
  // g = 1 turns every strip together.
  const std::vector<QuadFace> together = twist.Turn(0.5, 1, true, false);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(TurnAngle(together[i], strips.faces()[i], true), kPi / 2, 1e-9);
  EXPECT_TRUE(TwistSystem(QuadMesh()).Turn(0.5, 0, true, false).empty());
}

TEST(TwistSystem, FrontsAtTheStartBacksAtTheEnd) {
  TestImage frame(24, 12), front(24, 12, 0xFF0000FF), back(24, 12, 0xFF00FF00);
  Scene3D scene;
  ASSERT_TRUE(scene.SetTarget(frame.buffer()));
  scene.flags = Scene3D::kTwoSided;
  const QuadMesh strips = QuadMeshCreator().CreateGrid(24, 12, scene.TopLeftCorner(), scene.TopRightCorner(),
                                                       scene.BottomRightCorner(), scene.BottomLeftCorner(), 3, 1,
                                                       &front.buffer(), &back.buffer(), 0, false);
  const TwistSystem twist(strips);
  twist.Draw(scene, 0, fx::imaging::kInterLinear, 0, true, false);
  EXPECT_EQ(frame.At(12, 6), 0xFF0000FFu);
  twist.Draw(scene, 1, fx::imaging::kInterLinear, 0, true, false);
  EXPECT_EQ(frame.At(12, 6), 0xFF00FF00u);
  EXPECT_EQ(frame.At(2, 2), 0xFF00FF00u);
  EXPECT_TRUE(frame.GuardIntact());
}

}  // namespace
}  // namespace effectlib::engine3d
