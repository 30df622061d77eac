#include "effectlib/transformations/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kelvoran {
namespace {

using testing::ParamHost;
using testing::TestImage;

enum { kGrid, kDepth, kTilt, kStart, kEnd, kRotate, kBackground };

using Frames = testing::TransitionFrames;

TEST(CheckerBoard, StartAndEndCells) {
  struct Case {
    double x, y;
    int column, row;
  };
  // 3 x 3: the start must show the first picture (column + row odd).
  const Case starts[] = {{0.5, 0.1, 1, 0},   // odd already
                         {0.1, 0.1, 0, 1},   // even: the cell below
                         {0.1, 0.9, 1, 2},   // even on the bottom row: to the right
                         {0.9, 0.9, 2, 1},   // even in the bottom-right corner: above
                         {0, 0, 0, 1}};      // trunc(-0.5) is 0
  for (const Case& c : starts) {
    const BoardCell cell = D3DChessBoard::StartCell(3, c.x, c.y);
    EXPECT_EQ(cell.column, c.column) << c.x << "," << c.y;
    EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
  }
  const BoardCell end = D3DChessBoard::EndCell(3, 0.5, 0.1);  // odd: moved below
  EXPECT_EQ(end.column, 1);
  EXPECT_EQ(end.row, 1);
  const BoardCell kept = D3DChessBoard::EndCell(3, 0.9, 0.9);
  EXPECT_EQ(kept.column, 2);
  EXPECT_EQ(kept.row, 2);
}

TEST(CheckerBoard, BoardLayoutAndSize) {
  EXPECT_EQ(D3DChessBoard::BoardSize(0), 2);
  EXPECT_EQ(D3DChessBoard::BoardSize(1), 10);
  EXPECT_EQ(D3DChessBoard::BoardSize(2.52f / 8), 4);  // 4.52
  TestImage first(4, 4), second(4, 4);
  const QuadMesh board = D3DChessBoard::Board(3, &first.buffer(), &second.buffer());
  ASSERT_EQ(board.faces().size(), 9u);
  const QuadFace& f = board.faces()[5];  // row 1, column 2
  EXPECT_EQ(f.vertices()[0].x, 1);
  EXPECT_EQ(f.vertices()[0].y, 1);
  EXPECT_EQ(f.vertices()[2].x, 3);
  EXPECT_EQ(f.vertices()[2].y, -1);
  EXPECT_EQ(f.texture1, &first.buffer());
  EXPECT_EQ(board.faces()[4].texture1, &second.buffer());
}

TEST(CheckerBoard, DepthZeroOnlySlides) {
  const Vec3 start{-1, -1, 0}, end{1, -1, 0};
  const Matrix4 m = D3DChessBoard::WorldTransform(0.5, 2, start, end, 0.2, 0.9, 0, false);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[r][c], r == c ? 1 : 0, 1e-15);
  EXPECT_NEAR(m.m[0][3], -1, 1e-15);  // half of start - end
  EXPECT_NEAR(m.m[1][3], 0, 1e-15);
  EXPECT_NEAR(m.m[2][3], 0, 1e-15);
  // Rotate on: a half turn in the picture plane at mid-transition.
  const Matrix4 r = D3DChessBoard::WorldTransform(0.5, 2, start, end, 0.2, 0.9, 0, true);
  EXPECT_NEAR(r.m[0][0], -1, 1e-12);
  EXPECT_NEAR(r.m[1][1], -1, 1e-12);
}

TEST(CheckerBoard, EndsShowTheSourcesAndTheMiddleSlides) {
  D3DChessBoard effect;
  ParamHost host(effect);
  Frames f(41, 25);
  ASSERT_TRUE(f.Render(effect, host, 0));
  EXPECT_TRUE(f.OutEquals(f.a));
  ASSERT_TRUE(f.Render(effect, host, 1));
  EXPECT_TRUE(f.OutEquals(f.b));

  // 2 x 2 board from the bottom-left (first picture) to the bottom-right
  // cell, depth 0: halfway the view shows A's right half and B's left half.
  host.SetSlider(kGrid, 0);
  host.SetSlider(kDepth, 0);
  host.Set(kStart, ParamValue::Point(0, 1));
  host.Set(kEnd, ParamValue::Point(1, 1));
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  for (int y = 2; y < 23; ++y) {
    EXPECT_EQ(f.out.At(5, y), f.a.At(25, y)) << y;
    EXPECT_EQ(f.out.At(30, y), f.b.At(10, y)) << y;
  }
  EXPECT_TRUE(effect.scene().lights().empty());
}

TEST(CheckerBoard, TransparentBackgroundClearsEveryByte) {
  D3DChessBoard effect;
  ParamHost host(effect);
  host.Set(kBackground, ParamValue::Menu(2));
  host.SetSlider(kDepth, 1);  // pulled far back: the board leaves a border
  Frames f(40, 30);
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  EXPECT_EQ(f.out.At(0, 0), 0u);
  // The tilted, pulled-back board stays in view.
  int drawn = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) drawn += f.out.At(x, y) != 0;
  EXPECT_GT(drawn, 40 * 30 / 20);
}

}  // namespace
}  // namespace effectlib::kelvoran
