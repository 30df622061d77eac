// Shapes traced with the quadrant walk: shape 4 (Droplet), a round head and
// a bent pointed tail; shape 5 (Rose), a disc pulled in between petals;
// shape 6 (Clam), a disc of scalloped sectors.
#pragma once

#include <algorithm>

#include "lens/edge_coverage.h"
#include "lens/lens_kernels.h"
#include "lens/render_lens.h"

namespace fx::lens {

// Pulls (x, y) toward the origin by (|sin((theta + phase) x petals + pi/4)|
// - 1) x depth + 1, theta the point's direction (LensDirection).
void ModulateRosePoint(double petals, double depth, double& x, double& y, double phase);

// Part `index` of `count` equal spans of a walk's diagonals X - Y in
// [t0, t1): it starts at the first point with X - Y >= Diagonal(t0, t1, index).
struct WalkPart {
  int index = 0, count = 1;
  static long long Diagonal(long long t0, long long t1, int j, int count) { return t0 + (t1 - t0) * j / count; }
};

// The rim mask's rings outer, outer - 1, ... down to 0, as ring(r, part,
// parts). The mask is the union of the rings' plots, so they may come in any
// order. Culled, every 64th ring comes first, then those halfway between,
// and so on, the probe refreshed after each pass: most plots of the later
// passes land inside what the earlier ones marked, far from its edges. In a
// pass each part of the walk goes through the rings in turn, so that the
// marks a ring's part reads lie near the last ring's, in cache.
template <class Ring>
void ForEachMaskRing(double outer, bool culled, CoverageProbe& probe, Ring&& ring) {
  const long long rings = outer >= 0 ? static_cast<long long>(outer) + 1 : 0;
  const int parts = culled ? static_cast<int>(std::clamp(outer / 256, 1.0, 256.0)) : 1;
  const long long first = culled ? 64 : 1;
  for (long long step = first; step >= 1; step /= 2) {
    for (int part = 0; part < parts; ++part)
      for (long long i = step == first ? 0 : step; i < rings; i += step == first ? step : 2 * step)
        ring(outer - static_cast<double>(i), part, parts);
    if (culled) probe.Refresh();
  }
}

void RenderDropletLens(LensRenderState& state, const LensShapeArgs& args);
void RenderRoseLens(LensRenderState& state, const LensShapeArgs& args);
void RenderClamLens(LensRenderState& state, const LensShapeArgs& args);

}  // namespace fx::lens
