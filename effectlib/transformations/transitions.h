// The thirteen transformation transitions, in factory order (kelvoran.cpp),
// each in the file named after it with its descriptor table at the top, and
// the steps they share (transitions.cpp). Each renders in the library's
// common frame: the sources swapped and the progress t reversed when Reverse
// is on, one light along -z, the eye on the z axis, the sources themselves at
// the ends. Comb, pizza boxes, louvers, page turn and twist draw their fog and
// glow through glowing copies of the sources, flip and fly away through a glow
// on every face drawn.
#pragma once

#include <vector>

#include "effectlib/engine3d/base_effect.h"

namespace effectlib::kelvoran {

using namespace engine3d;  // the transitions are built on the 3-D engine

// Box fold (box_fold.cpp): a box behind the picture, the first picture on
// its front and the second on its back, swung by the camera and folded open about its edges.
class D3DBoxInversion final : public BaseEffect {
 public:
  D3DBoxInversion();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // The camera swing at eased progress s for depth k, the tilt (c, d) and
  // the target's aspect.
  static Matrix4 Swing(double s, double k, double c, double d, double aspect);
  // The fold phase 0..1 at eased progress s for the fold window w.
  static double FoldPhase(double s, double w);
  // Folds six box faces (front, right, back, left, top, bottom; the back's
  // first vertex on the top's far edge) open by theta about their hinges.
  static void Fold(std::vector<QuadFace>& box, double theta);
};

// Checker board (checker_board.cpp): a board of N x N cells showing the
// whole first and second pictures alternately; the camera starts on a
// first-picture cell, pulls back while the board tilts (and optionally spins)
// and travels to a second-picture cell.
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

// Comb (comb.cpp): strips of the first picture tip over one after another,
// then fly off sideways while shrinking, over the second picture.
class D3DComb final : public BaseEffect {
 public:
  D3DComb();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  struct Motion {
    double tip, flight;  // P and Q, 0..1
  };
  // Strip i of n at t: slot d = 1 / (g + (1 - g) n) from (1 - g) d i; within
  // it tipping takes the fraction u (the delay), flight the rest.
  static Motion StripMotion(int i, int n, double g, double u, double t);
};

// Flip (flip.cpp): the picture turned over like a card about an axis,
// possibly off centre.
class D3DHalfRotate final : public BaseEffect {
 public:
  D3DHalfRotate();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // World transform at (eased) t for displacement d in -2..2 and the aspect c.
  static Matrix4 WorldTransform(double t, double d, double c, double distance, bool vertical, bool clockwise);
};

// Fly away (fly_away.cpp): the first picture flies away as one card towards
// a target point.
class D3DFlyAway final : public BaseEffect {
 public:
  D3DFlyAway();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // World transform at t for distance v in 0..1 and the target (x, y up).
  static Matrix4 WorldTransform(double t, double v, double x, double y_up, double aspect);
};

// Louver grid (louver_grid.cpp): a grid of cells flipping over one after
// another while the camera swings.
class D3DMNJalousie final : public BaseEffect {
 public:
  D3DMNJalousie();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
};

// Louvers (louvers.cpp): slats turning over one after another like window
// louvers.
class D3DJalousie final : public BaseEffect {
 public:
  D3DJalousie();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
};

// Magic carpet (magic_carpet.cpp): the first picture as a sheet that curls,
// then swirls with a wave through it.
class D3DWave final : public BaseEffect {
 public:
  D3DWave();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // The sheet's vertex depth at eased progress e for height y (-1..1),
  // delay d and wave depth D.
  static double Depth(double e, double y, double d, double D);
  // The swirl angle at eased progress e for slope k.
  static double Swirl(double e, double d, double k);
};

// Page turn (page_turn.cpp): a page that curls up from one edge and rolls
// away.
class D3DPageCurl final : public BaseEffect {
 public:
  D3DPageCurl();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Curls strips (in grid order) by c in 0..1: x strips turn about vertical
  // hinges, y strips about horizontal ones; the first or the last is held.
  static void Curl(std::vector<QuadFace>& strips, double c, bool x_strips, bool last_held, bool backwards);
};

// Pizza boxes (pizza_boxes.cpp): slices of the picture as boxes that turn
// over one after another to show the second picture, optionally spreading
// apart and popping out.
class D3DLayers final : public BaseEffect {
 public:
  D3DLayers();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
};

// Rotating frames (rotating_frames.cpp): concentric rectangular rings
// flipping in turn.
class D3DRings final : public BaseEffect {
 public:
  D3DRings();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Ring of cell (column, row) of an m x m grid: its distance to the border.
  static int RingOf(int m, int column, int row);
};

// Spiral bounce (spiral_bounce.cpp): a grid of tiles bouncing away and back
// one after another in a clockwise inward spiral, each landing with the
// second picture.
class D3DSpiralJelly final : public BaseEffect {
 public:
  D3DSpiralJelly();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // The tiles' time at t for depth 0..1: they move while the camera is away.
  static double TileTime(double t, double depth);
  // Tile at its window's fraction u: shrinks, turns (rotation 1 about X,
  // 2 about Y, else none) and dips; shows the second picture from u = 0.125.
  static void Bounce(QuadFace& tile, double u, int32_t rotation);
};

// Twist (twist.cpp): strips of the twisting system with optional roll, flip
// and push back.
class D3DTwist final : public BaseEffect {
 public:
  D3DTwist();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
};

// One face over the whole view plane at z = 0, rectangles (0, 0, 1, 1).
QuadFace ViewCard(const Scene3D& scene, const ImageBuffer* front, const ImageBuffer* back, int32_t back_mode);

// A copy of source glowing for progress t: dream glow with, for
// s = sin(3.1415 t), radius trunc(0.2 s fog height), strength s fog and tint
// s glow. False when the copy cannot be made.
bool GlowingCopy(const ImageBuffer& source, double t, double fog, double glow, MemoryAllocator* allocator,
                 ImageBuffer& copy);

// Registers with the scene, for the frame, a dream glow of the given
// radius, strength and tint.
void AddDreamGlow(Scene3D& scene, double radius, double strength, double tint, MemoryAllocator* allocator);

// The two pictures the faces show: glowing copies of a and b (GlowingCopy)
// when `on` and both can be made, else a and b themselves.
class GlowingPair {
 public:
  GlowingPair(const ImageBuffer& a, const ImageBuffer& b, bool on, double t, double fog, double glow,
              MemoryAllocator* allocator);
  GlowingPair(const GlowingPair&) = delete;
  GlowingPair& operator=(const GlowingPair&) = delete;
  const ImageBuffer* a;
  const ImageBuffer* b;

 private:
  ImageBuffer copy_a_, copy_b_;
};

// 1 - v clamped to 0 outside 0..1: the ambient light a shading slider gives.
double ShadingAmbient(float v);

}  // namespace effectlib::kelvoran
