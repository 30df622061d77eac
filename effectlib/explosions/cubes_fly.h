// Jumping cubes: the frame as a grid of small boxes that jump one after
// another, shrinking to a point, turning over to source B, growing back and
// bouncing in depth while the grid swings.
#pragma once

#include "effectlib/engine3d/base_effect.h"

namespace effectlib::kaboral {

using namespace engine3d;  // the transitions are built on the 3-D engine

class D3DMNCubesFly final : public BaseEffect {
 public:
  D3DMNCubesFly();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Box i of n in its window (cohesion c), with u its local time and
  // s = sin(4 pi u): shrunk by s during the first quarter, turned by s
  // radians during the first half (mode 0 none, 1 about X, other about Y),
  // dipped by 3 s (1 - u); showing B past u = 0.125 and after the window.
  // Transforms the mesh in place and returns the transform.
  static Matrix4 CubeTransform(QuadMesh& mesh, int32_t n, int32_t i, double p, double c, int32_t mode);
};

}  // namespace effectlib::kaboral
