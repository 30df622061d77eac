// Shapes traced with the quadrant walk: shape 4 (Droplet), a round head and
// a bent pointed tail; shape 5 (Rose), a disc pulled in between petals;
// shape 6 (Clam), a disc of scalloped sectors.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <vector>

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

// A closed interval, for bounding where a piece of a walk lands.
struct Span {
  double lo, hi;
  Span operator*(const Span& o) const {
    const double p[4] = {lo * o.lo, lo * o.hi, hi * o.lo, hi * o.hi};
    return {std::min({p[0], p[1], p[2], p[3]}), std::max({p[0], p[1], p[2], p[3]})};
  }
  Span operator*(double v) const { return v >= 0 ? Span{lo * v, hi * v} : Span{hi * v, lo * v}; }
  Span operator+(double v) const { return {lo + v, hi + v}; }
  Span operator+(const Span& o) const { return {lo + o.lo, hi + o.hi}; }
  Span operator-(const Span& o) const { return {lo - o.hi, hi - o.lo}; }
};

// The cosines and the sines of the angles in [a0, a1].
Span CosOver(double a0, double a1);
Span SinOver(double a0, double a1);

// The rim mask's rings radii[0 .. n - 1] (outer first; the rim's outermost
// ring is `outer`), as ring(r, part, parts). The mask is the union of the
// rings' plots, so they may come in any order. Culled, every 64th ring comes
// first, then those halfway between, and so on, the probe refreshed after
// each pass: most plots of the later passes land inside what the earlier ones
// marked, far from its edges. In a pass each part of the walk goes through
// the rings in turn, so that the marks a ring's part reads lie near the last
// ring's, in cache. Without a probe the rings come in the same order.
template <class Ring>
void ForEachMaskRing(double outer, const double* radii, long long n, bool culled, CoverageProbe* probe, Ring&& ring) {
  const int parts = culled ? static_cast<int>(std::clamp(outer / 256, 1.0, 256.0)) : 1;
  const long long first = culled ? 64 : 1;
  for (long long step = first; step >= 1; step /= 2) {
    for (int part = 0; part < parts; ++part)
      for (long long i = step == first ? 0 : step; i < n; i += step == first ? step : 2 * step)
        ring(radii[i], part, parts);
    if (culled && probe) probe->Refresh();
  }
}

// The images i < count of `images` (bits) whose plot, at point(i, x, y) to
// within e, may land on a subsample the probe does not find settled.
template <class Point>
uint32_t ImagesLeftUnsettled(uint32_t images, int count, double e, const CoverageProbe& probe, Point&& point) {
  uint32_t left = 0;
  for (int i = 0; i < count; ++i) {
    if (!(images >> i & 1)) continue;
    double x, y;
    point(i, x, y);
    if (!probe.Settled(static_cast<long long>(x - e), static_cast<long long>(y - e), static_cast<long long>(x + e),
                       static_cast<long long>(y + e)))
      left |= 1u << i;
  }
  return left;
}

// Where the rose's eight images of a point land: image i is (px[i], py[i])
// times the petal factor (|zx sinC[i] + sign[i] zy cosC[i]| - 1) depth + 1,
// each axis shrunk by its scale where that is below 1. xs, ys get the
// truncated coordinates of the images in `images`; false unless every one of
// them is below 1e9 and truncates alike within `slack`.
struct PetalImages {
  double px[8], py[8];
  double zx, zy, depth, slack, xScale, yScale;
  const double *sinC, *cosC, *sign;
};
bool PlacePetalImagesPlain(const PetalImages& p, uint32_t images, int (&xs)[8], int (&ys)[8]);
// The same eight lanes at a time where the processor has 256-bit vectors.
bool PlacePetalImages(const PetalImages& p, uint32_t images, int (&xs)[8], int (&ys)[8]);

// The radii of the rings `ids` names in `rings`, outer first; false when
// there is no room for them.
inline bool RadiiOf(const std::vector<double>& rings, const int* ids, int n, std::vector<double>& radii) {
  try {
    radii.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int i = 0; i < n; ++i) radii[i] = rings[ids[i]];
  std::sort(radii.begin(), radii.end(), [](double p, double q) { return p > q; });
  return true;
}

// The rows (y, x0, x1) of subsamples into which the clam's culling bounds
// the images, for the sector of cosine c and sine s, of the walk of radius q
// from (a0, b1) to (a1, b0) on a ring whose sector arcs end at height h;
// empty where it bounds none.
std::vector<std::array<long long, 3>> ClamBandRows(double h, double skew, double opening, double xScale, double yScale,
                                                   double centerX, double centerY, double c, double s, int q, int a0,
                                                   int b0, int a1, int b1);

void RenderDropletLens(LensRenderState& state, const LensShapeArgs& args);
void RenderRoseLens(LensRenderState& state, const LensShapeArgs& args);
void RenderClamLens(LensRenderState& state, const LensShapeArgs& args);

}  // namespace fx::lens
