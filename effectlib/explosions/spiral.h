// Spiral, spiral rotation and vortex: a grid of tiles with source A on the
// front and source B on the back, turned one after another (in a clockwise
// spiral from the top-left corner, or in grid order) while the grid swings.
#pragma once

#include <cstdint>
#include <vector>

#include "effectlib/engine3d/base_effect.h"
#include "effectlib/explosions/animation_window.h"

namespace effectlib::kaboral {

using namespace engine3d;  // the transitions are built on the 3-D engine

class D3DSpiral final : public BaseEffect {
 public:
  D3DSpiral();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Inside its window the face shrinks to nothing at local time 0.5 and back
  // while it tilts by sin(pi t) radians (axis mode 0 none, 1 about X, other
  // about Y), makes one turn about the viewing axis and dips by
  // 3 sin(pi t) (1 - t); past t = 0.5, and after the window, its two
  // textures are exchanged.
  static void FaceTransform(QuadFace& face, int32_t n, int32_t i, double p, double cohesion, int32_t axis_mode);
};

class D3DSpiralRotation final : public BaseEffect {
 public:
  D3DSpiralRotation();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // MakeSwingTransform's turns, then half a turn over by pi p (about X when
  // vertical, else Y), then a push back by 10 strength sin(pi p).
  static Matrix4 SwingTransform(double p, double strength, double x, double y, bool vertical);
  // Inside its window: tilt by sin(pi t) (item 0 none, 1 about X, other
  // about Y), one turn about the viewing axis, z moved by -sin(2 pi t).
  static void FaceTransform(QuadFace& face, int32_t n, int32_t i, double p, double cohesion, int32_t item);
};

class D3DVortex final : public BaseEffect {
 public:
  D3DVortex();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // -1..1 from the two pictures' mean lumas under the face; 0 without either.
  static double WobbleAmount(const QuadFace& face, const ImageBuffer* a, const ImageBuffer* b);
  // Inside its window the face flips over about its own axis (axis 0 Y, 1
  // X) while it orbits 1 + floor(3 turbulence) times about a parallel axis
  // in front of it; after the window it is turned half over.
  static void FaceTransform(QuadFace& face, int32_t n, int32_t i, double p, double cohesion, int32_t axis,
                            double turbulence, double wobble);
};

}  // namespace effectlib::kaboral
