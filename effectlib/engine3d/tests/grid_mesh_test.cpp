/*
 * Builds grid meshes over a flat panel and checks how the texture is divided among their faces.
 * The first tests read the faces directly: texture rectangles, vertices, face order, back
 * rectangles and the empty mesh for unusable sizes. The last one sends a mesh through the depth
 * sort and the scene's face drawing and expects the texture back pixel for pixel.
 */
#include "effectlib/engine3d/grid_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/scene.h"
#include "effectlib/engine3d/tests/test_image.h"
#include "platform/imaging/perspective.h"

namespace effectlib::engine3d {
namespace {

using testing::TestImage;
constexpr double kPi = std::numbers::pi;

// The panel spans -1..1 both ways at z = 0, its corners given top-left, top-right, bottom-right,
// bottom-left. Without a back image a null pointer is passed on.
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
  // First and last pixel of each column, both included. The inner cuts are 100 / 3 and 200 / 3
  // rounded, and neighbours both hold the pixel at the cut.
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
  // 100 pixels have 99 steps between them and the panel is 2 wide, so the cut at pixel 33 lies at
  // x = -1/3.
  EXPECT_DOUBLE_EQ(v.x, -1 + 2 * 33.0 / 99);
  EXPECT_DOUBLE_EQ(v.y, 1);
  EXPECT_DOUBLE_EQ(mesh.faces()[2].vertices()[2].x, 1);
  EXPECT_DOUBLE_EQ(mesh.faces()[2].vertices()[2].y, -1);
}

TEST(CreateGrid, EmptyForDegenerateSizes) {
  // Texture coordinates are measured over width - 1, which is 0 for a texture one pixel wide.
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
  // The second row runs right to left, so face 3 lies below face 2 and has the same left edge.
  const double lefts[6] = {0, 10 / 29.0, 20 / 29.0, 20 / 29.0, 10 / 29.0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(mesh.faces()[i].rect1.left, lefts[i]) << i;

  // Mode 0 mirrors the back rectangle left to right and mode 1 top to bottom; mode 5 keeps the
  // front's edges. In mode 0 a front of 0..10/29 has a back of 19/29..1.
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
  // The scene's own corners make the panel fill the frame, and texture and frame have equal sizes,
  // so each texel belongs on one pixel. Neither 37 nor 23 divides evenly into 5 and 4, so the
  // cells differ in size.
  const QuadMesh mesh = QuadMeshCreator().CreateGrid(37, 23, scene.TopLeftCorner(), scene.TopRightCorner(),
                                                     scene.BottomRightCorner(), scene.BottomLeftCorner(), 5, 4,
                                                     &texture.buffer(), nullptr, 0, false);
  for (int i : SortFacesByDepth(mesh)) EXPECT_TRUE(scene.DrawFace(mesh.faces()[i], fx::imaging::kInterLinear, false));
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(frame.At(x, y), texture.At(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace effectlib::engine3d
