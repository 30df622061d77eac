// Checker board: a board of N x N cells showing the whole first and second
// pictures alternately; the camera starts on a first-picture cell, pulls back
// while the board tilts (and optionally spins) and travels to a
// second-picture cell.
#pragma once

#include "effectlib/engine3d/base_effect.h"

namespace effectlib::kelvoran {

using namespace engine3d;  // the transitions are built on the 3-D engine

struct BoardCell {
  int column, row;
};

class D3DChessBoard final : public BaseEffect {
 public:
  D3DChessBoard();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;

  // N from the grid slider: trunc(2 + 8 v).
  static int BoardSize(float v);
  // The cell under a point (x right, y down, both 0..1) of an n x n board,
  // moved to a neighbour when its picture is not the wanted one: the start
  // must show the first picture (column + row odd), the end the second.
  static BoardCell StartCell(int n, double x, double y);
  static BoardCell EndCell(int n, double x, double y);
  // The board's faces, the cell (c, r) at x -n + 2c .. -n + 2c + 2 and y
  // n - 2r .. n - 2r - 2, showing `second` when c + r is even.
  static QuadMesh Board(int n, const ImageBuffer* first, const ImageBuffer* second);
  // The world transform at progress t for the cells' centres: the board,
  // moved so that the start cell is at the origin, is moved back by the start
  // centre, rolled, tilted, pulled back, slid by s (start - end) and moved by
  // -start, in that order (s the eased progress).
  static Matrix4 WorldTransform(double t, int n, const Vec3& start, const Vec3& end, double tilt_x, double tilt_y,
                                double depth, bool rotate);
};

}  // namespace effectlib::kelvoran
