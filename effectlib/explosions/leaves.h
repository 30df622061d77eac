// Confetti and blow apart: image A cut into leaves that are blown away one
// after another, revealing image B.
#pragma once

#include "effectlib/engine3d/base_effect.h"
#include "effectlib/engine3d/leaf_system.h"

namespace effectlib::kaboral {

using namespace engine3d;  // the transitions are built on the 3-D engine

// Turns about Z by 0.2f (2c - 1) w, X by (2d - 1) w, Y by (2c - 1) w with
// w = 0.33f 0.5 pi b sin(pi a), then pushes back by 5 b sin(pi a).
Matrix4 LeafSwing(double a, double b, double c, double d);
// sin(2 pi (h + l + h l)) of the two pictures' mean lumas l (A) and h (B)
// under the face, each / 255; 0 without either image.
double LeafAxisValue(const QuadFace& face, const ImageBuffer* a, const ImageBuffer* b);

// Leaves of the grid's faces blown from the wind source at R (cos theta,
// sin theta, -0.1f), R the frame's half diagonal: nearest first (farthest
// first with vacuum), the near ones flying farthest (the far ones with
// vacuum), force f, swing s; flutter axes from D3DVortex::WobbleAmount.
LeaveSystem BuildBlowingLeaves(const QuadMesh& grid, double theta, double force, double swing, bool vacuum,
                               const ImageBuffer* a, const ImageBuffer* b);
// The same from R (-sin a1, cos a1 sin a2, cos a1 cos a2), leaves shrinking
// to nothing, flutter axes from LeafAxisValue; edges first reverses.
LeaveSystem BuildBlowerLeaves(const QuadMesh& grid, double a1, double a2, double speed, double swing,
                              bool edges_first, const ImageBuffer* a, const ImageBuffer* b);

class D3DBlowingLeaves final : public BaseEffect {
 public:
  D3DBlowingLeaves();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
};

class D3DLeafBlower final : public BaseEffect {
 public:
  D3DLeafBlower();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
};

}  // namespace effectlib::kaboral
