// Shape 1 (Square) and shape 3 (Border): concentric turned rectangles drawn
// half a pixel apart as two-pixel-wide outlines, the Border only between its
// inner and outer edge.
#pragma once

#include <cstdint>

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

// The four sides, first corner to second, ..., fourth to first, each by
// WalkTwoPixelLine. A side none of whose points can land in [x0, x1) x
// [y0, y1) is skipped; the points handed on are the same.
template <class Plot>
void WalkSquareRing(const SquareRing& q, long long x0, long long y0, long long x1, long long y1, Plot&& plot) {
  constexpr long long kMaxSide = 1LL << 29;  // keeps the walk's differences in int
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const long long ax = q.x[i], ay = q.y[i], bx = q.x[j], by = q.y[j];
    if (std::max(ax, bx) + 1 < x0 || std::min(ax, bx) - 1 >= x1 || std::max(ay, by) + 1 < y0 ||
        std::min(ay, by) - 1 >= y1)
      continue;
    if (std::llabs(bx - ax) > kMaxSide || std::llabs(by - ay) > kMaxSide) continue;
    WalkTwoPixelLine(q.x[i], q.y[i], q.x[j], q.y[j], plot);
  }
}

// One ring through RefractPixel into args.output from args.source.
void DrawSquareRing(const LensRenderState& state, const RefractArgs& ring, const LensShapeArgs& args, double cosTurn,
                    double sinTurn, double halfSide, double xScale, double yScale);

void RenderSquareLens(LensRenderState& state, const LensShapeArgs& args);
void RenderBorderLens(LensRenderState& state, const LensShapeArgs& args);

}  // namespace fx::lens
