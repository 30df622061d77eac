// The transformation transitions other than the checker board. Each renders
// in the library's common frame: the sources swapped and the progress t
// reversed when Reverse is on, one light along -z, the eye on the z axis,
// the sources themselves at the ends. Comb, pizza boxes, louvers, page
// turn and twist draw their fog and glow through glowing copies of the
// sources, flip and fly away through a glow on every face drawn.
#pragma once

#include <vector>

#include "effectlib/engine3d/base_effect.h"

namespace effectlib::kelvoran {

using namespace engine3d;  // the transitions are built on the 3-D engine

// A box behind the picture, the first picture on its front and the second
// on its back, swung by the camera and folded open about its edges.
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

// Strips of the first picture tip over one after another, then fly off
// sideways while shrinking, over the second picture.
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

// The picture turned over like a card about an axis, possibly off centre.
class D3DHalfRotate final : public BaseEffect {
 public:
  D3DHalfRotate();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // World transform at (eased) t for displacement d in -2..2 and the aspect c.
  static Matrix4 WorldTransform(double t, double d, double c, double distance, bool vertical, bool clockwise);
};

// The first picture flies away as one card towards a target point.
class D3DFlyAway final : public BaseEffect {
 public:
  D3DFlyAway();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // World transform at t for distance v in 0..1 and the target (x, y up).
  static Matrix4 WorldTransform(double t, double v, double x, double y_up, double aspect);
};

// A grid of cells flipping over one after another while the camera swings.
class D3DMNJalousie final : public BaseEffect {
 public:
  D3DMNJalousie();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
};

// Slats turning over one after another like window louvers.
class D3DJalousie final : public BaseEffect {
 public:
  D3DJalousie();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
};

// The first picture as a sheet that curls, then swirls with a wave through it.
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

// A page that curls up from one edge and rolls away.
class D3DPageCurl final : public BaseEffect {
 public:
  D3DPageCurl();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Curls strips (in grid order) by c in 0..1: x strips turn about vertical
  // hinges, y strips about horizontal ones; the first or the last is held.
  static void Curl(std::vector<QuadFace>& strips, double c, bool x_strips, bool last_held, bool backwards);
};

// Slices of the picture as boxes that turn over one after another to show
// the second picture, optionally spreading apart and popping out.
class D3DLayers final : public BaseEffect {
 public:
  D3DLayers();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
};

// Strips of the twisting system with optional roll, flip and push back.
class D3DTwist final : public BaseEffect {
 public:
  D3DTwist();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
};

// Concentric rectangular rings flipping in turn.
class D3DRings final : public BaseEffect {
 public:
  D3DRings();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Ring of cell (column, row) of an m x m grid: its distance to the border.
  static int RingOf(int m, int column, int row);
};

// A grid of tiles bouncing away and back one after another in a clockwise
// inward spiral, each landing with the second picture.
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

// Staggered windows of k parts: part i moves during [o, o + w] with
// w = 1 / (c + (1 - c) k), o = i (1 - c) w; the fraction done, 0..1.
double StaggeredProgress(int i, int k, double c, double t);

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
