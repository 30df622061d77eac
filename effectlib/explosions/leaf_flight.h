// What confetti and blow apart share: image A cut into leaves that are
// blown away one after another, revealing image B.
#pragma once

#include <cstdint>

#include "effectlib/engine3d/leaf_system.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/explosions/transitions.h"

namespace effectlib::kaboral {

// Turns about Z by 0.2f (2c - 1) w, X by (2d - 1) w, Y by (2c - 1) w with
// w = 0.33f 0.5 pi b sin(pi a), then pushes back by 5 b sin(pi a).
Matrix4 LeafSwing(double a, double b, double c, double d);
// The two pictures' mean lumas l (A) and h (B) under the face, each / 255.
struct FaceLumas {
  double l, h;
};
FaceLumas MeanLumas(const QuadFace& face, const ImageBuffer& a, const ImageBuffer& b);
// sin(2 pi (h + l + h l)) of those lumas.
double LeafAxisValue(const FaceLumas& lumas);
// The same of the face; 0 without either image.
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

// The frame's grid of leaves of image A, drawn over image B by both renders.
QuadMesh LeafGrid(const TransitionFrame& frame, int32_t columns, int32_t rows);

}  // namespace effectlib::kaboral
