// Shape 0 (Ellipse) and shape 2 (Torus): concentric rotated ellipses traced on
// the half-pixel grid by a midpoint tracer of the implicit conic.
#pragma once

#include <climits>
#include <cstdint>

#include "lens/lens_kernels.h"
#include "lens/render_lens.h"

namespace fx::lens {

// Where RenderConicCore's plotted pixels go.
struct ConicTarget {
  // plotCode >= 0: RefractPixel into `pixels` (width x height, stride bytes a
  // row) from `source`. plotCode < 0: MarkCoverageSample into the mask
  // `pixels` with `stride` bytes a row and `height` rows; (offsetX, offsetY)
  // is subtracted from every plotted subsample first.
  int plotCode = 0;
  int width = 0, height = 0, stride = 0;
  uint8_t* pixels = nullptr;
  const uint8_t* source = nullptr;
  int offsetX = 0, offsetY = 0;
  // Only plotted rows rowFirst .. rowEnd - 1 (before the offset) can change
  // the target; culling skips the rest of the walk.
  int rowFirst = INT_MIN, rowEnd = INT_MAX;
};

// Traces the ellipse about (centerX, centerY) (pixels, or subsamples for the
// mask) with semi-axes radiusX along (rotCos, rotSin) and radiusY across it,
// both in half units of the grid, rotSin and rotCos scaled by one positive
// length. Works on the doubled grid: the plotted point (X, Y) goes to
// (trunc(X / 2), trunc(Y / 2)). Zero radii plot the centre pixel alone.
// With `cull`, an ellipse none of whose plotted points can reach the target
// is skipped; the result is the same.
void RenderConicCore(const LensRenderState& state, const RefractArgs& ring, double centerX, double centerY,
                     double radiusX, double radiusY, double rotSin, double rotCos, const ConicTarget& target,
                     bool cull = true);

// RenderConicCore over t's rows [0, t.height) cut into strips of stripRows
// rows, strip after strip, each with its rows as the target's: one walk over
// all the rows finds where each quarter first reaches a strip, and the
// strip's walk resumes there. A mask target (offset 0) keeps only the plots
// in a strip's rows.
void RenderConicStrips(const LensRenderState& state, const RefractArgs& ring, double centerX, double centerY,
                       double radiusX, double radiusY, double rotSin, double rotCos, const ConicTarget& t,
                       int stripRows);

// How MarkConicRings walks: every ring by the plain walk, or eight quarters
// of rings at once in vector lanes (sixteen where the processor runs 256-bit
// vectors; plain where the build has no SSE2).
enum class ConicMarking { kPlain, kLanes };

// Marks the rings of semi-axes (radii[i] x xScale, radii[i] x yScale), i = 0
// .. count - 1, each as RenderConicCore would into the mask target t (plotCode
// < 0), keeping only the plots in t's rows rowFirst .. rowEnd - 1. The bits do
// not depend on the order of the rings nor on `how`.
void MarkConicRings(double centerX, double centerY, const double* radii, int count, double xScale, double yScale,
                    double rotSin, double rotCos, const ConicTarget& t, ConicMarking how = ConicMarking::kLanes);

void RenderEllipseLens(LensRenderState& state, const LensShapeArgs& args);
void RenderTorusLens(LensRenderState& state, const LensShapeArgs& args);

}  // namespace fx::lens
