// Shape 1 (Square) and shape 3 (Border): concentric turned rectangles drawn
// half a pixel apart as two-pixel-wide outlines, the Border only between its
// inner and outer edge.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "lens/lens_kernels.h"
#include "lens/outline_frame.h"
#include "lens/render_lens.h"

namespace fx::lens {

// Corners of a ring, truncated toward zero: (-hx, -hy), (hx, -hy), (hx, hy),
// (-hx, hy) with hx = halfSide x xScale, hy = halfSide x yScale, turned by
// the angle of (cosTurn, sinTurn) about (centerX, centerY).
struct SquareRing {
  int x[4], y[4];
};
SquareRing SquareRingCorners(double centerX, double centerY, double cosTurn, double sinTurn, double halfSide,
                             double xScale, double yScale);

// True when side i of the ring, corner i to corner (i + 1) mod 4, is skipped:
// none of its points can land in [x0, x1) x [y0, y1), or it is too long for
// the walk's differences.
inline bool SquareSideSkipped(const SquareRing& q, int i, long long x0, long long y0, long long x1, long long y1) {
  constexpr long long kMaxSide = 1LL << 29;  // keeps the walk's differences in int
  const int j = (i + 1) % 4;
  const long long ax = q.x[i], ay = q.y[i], bx = q.x[j], by = q.y[j];
  return std::max(ax, bx) + 1 < x0 || std::min(ax, bx) - 1 >= x1 || std::max(ay, by) + 1 < y0 ||
         std::min(ay, by) - 1 >= y1 || std::llabs(bx - ax) > kMaxSide || std::llabs(by - ay) > kMaxSide;
}

// Side i by WalkTwoPixelLine unless it is skipped.
template <class Plot>
void WalkSquareSide(const SquareRing& q, int i, long long x0, long long y0, long long x1, long long y1, Plot&& plot) {
  if (!SquareSideSkipped(q, i, x0, y0, x1, y1)) WalkTwoPixelLine(q.x[i], q.y[i], q.x[(i + 1) % 4], q.y[(i + 1) % 4], plot);
}

// The four sides, first corner to second, ..., fourth to first, each by
// WalkSquareSide.
template <class Plot>
void WalkSquareRing(const SquareRing& q, long long x0, long long y0, long long x1, long long y1, Plot&& plot) {
  for (int i = 0; i < 4; ++i) WalkSquareSide(q, i, x0, y0, x1, y1, plot);
}

// The points WalkSquareRing hands on for the box [0, maskRowBytes x 8) x
// [0, maskRows) of plots offset by (offsetX, offsetY), marked in the mask
// (edge_coverage.h) at (x - offsetX, y - offsetY): a side along a row or a
// column is marked as runs.
void MarkSquareRing(const SquareRing& q, int offsetX, int offsetY, uint8_t* mask, int maskRowBytes, int maskRows);

// One ring through RefractPixel into args.output from args.source.
void DrawSquareRing(const LensRenderState& state, const RefractArgs& ring, const LensShapeArgs& args, double cosTurn,
                    double sinTurn, double halfSide, double xScale, double yScale);

void RenderSquareLens(LensRenderState& state, const LensShapeArgs& args);
void RenderBorderLens(LensRenderState& state, const LensShapeArgs& args);

}  // namespace fx::lens
