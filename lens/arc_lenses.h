// Shapes traced with the quadrant walk: shape 4 (Droplet), a round head and
// a bent pointed tail; shape 5 (Rose), a disc pulled in between petals;
// shape 6 (Clam), a disc of scalloped sectors.
#pragma once

#include "lens/lens_kernels.h"
#include "lens/render_lens.h"

namespace fx::lens {

// Pulls (x, y) toward the origin by (|sin((theta + phase) x petals + pi/4)|
// - 1) x depth + 1, theta the point's direction (LensDirection).
void ModulateRosePoint(double petals, double depth, double& x, double& y, double phase);

void RenderDropletLens(LensRenderState& state, const LensShapeArgs& args);
void RenderRoseLens(LensRenderState& state, const LensShapeArgs& args);
void RenderClamLens(LensRenderState& state, const LensShapeArgs& args);

}  // namespace fx::lens
