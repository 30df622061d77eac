// Perspective transform of a rectangle onto a quadrilateral, and the 8-bit
// four-channel perspective warp that draws an image through it.
//
// Coefficients map a source pixel (x, y) to the destination:
//   x' = (c[0][0] x + c[0][1] y + c[0][2]) / (c[2][0] x + c[2][1] y + c[2][2])
//   y' = (c[1][0] x + c[1][1] y + c[1][2]) / (c[2][0] x + c[2][1] y + c[2][2])
//
// Sampling rules (the same in the fast loop and the reference loop):
// - Pixel centres lie at integer coordinates; the source's corner pixels
//   (0, 0), (w - 1, 0), (w - 1, h - 1) and (0, h - 1) span the quadrilateral.
// - A destination pixel is drawn when its centre lies inside the closed
//   quadrilateral; its source position is the inverse mapping of the centre,
//   clamped to the source's pixel centres.
// - kInterNearest takes the nearest source pixel (halves round up);
//   kInterLinear blends the four neighbours with weights rounded to 1/256;
//   kInterCubic is cubic convolution over 4 x 4 neighbours with the layer's
//   cubic weights (those of resize and rotate) and samples clamped to the
//   edge. Results are rounded to nearest, clamped.
// - With kSmoothEdge the quadrilateral's edges are anti-aliased: a pixel's
//   coverage is the product over the four edges of clamp(d + 0.5, 0, 1), d
//   its centre's signed distance from the edge in pixels (positive inside);
//   pixels of coverage c > 0 become (c' s + (256 - c') d + 128) >> 8 per
//   byte, c' = c * 256 rounded, alpha included; coverage 1 writes s itself.
// - Edges named in `hard_edges` (bit i: the edge from corner i to corner
//   i + 1, corners in the order above) are not anti-aliased even with
//   kSmoothEdge: a pixel whose centre lies inside or on such an edge (to
//   within kOnEdge of a pixel) takes full coverage from it, any other none.
//   Two quadrilaterals that meet along such an edge leave no seam between
//   them: each pixel centre on it is drawn by both.
// - Pixels with no coverage (outside the quadrilateral) are never written.
// - Only the destination rectangle is written (clipped, never wrapped).
//
// Degenerate quadrilaterals are refused with false and nothing is drawn: a
// source narrower or lower than 2 pixels, non-finite values, three corners on
// one line, a corner order that is not convex, or coefficients whose image of
// the source crosses the line at infinity.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/imaging/ipp.h"

namespace fx::imaging {

// Interpolation codes (the IPP-named ones); kSmoothEdge may be or-ed with any.
constexpr int kInterNearest = IPPI_INTER_NN;
constexpr int kInterLinear = IPPI_INTER_LINEAR;
constexpr int kInterCubic = IPPI_INTER_CUBIC;
constexpr int kSmoothEdge = IPPI_SMOOTH_EDGE;
// How far outside a hard edge a pixel centre may lie and still be drawn.
constexpr double kOnEdge = 1e-6;

// Coefficients that map the corners (0, 0), (width - 1, 0), (width - 1,
// height - 1), (0, height - 1) onto quad[0..3] (x, y) in that order.
bool GetPerspectiveTransform(int width, int height, const double quad[4][2], double coeffs[3][3]);

// Warps the whole source (4 bytes a pixel) into the destination through the
// coefficients. Strides are in bytes and may be negative. With channel
// tables, every source byte of channel k is read as channel_tables[k][byte]
// (a null entry reads it as stored), as if the source had been mapped
// through the tables first. False (nothing written) for null pixels, a side
// below 1 on the destination or below 2 on the source, an unknown
// interpolation or degenerate coefficients.
bool WarpPerspective_8u_C4R(const uint8_t* src, int src_width, int src_height, ptrdiff_t src_stride, uint8_t* dst,
                            int dst_width, int dst_height, ptrdiff_t dst_stride, const double coeffs[3][3],
                            int interpolation, const uint8_t* const channel_tables[4] = nullptr,
                            unsigned hard_edges = 0);

// The plain loop over every destination pixel that the fast warp must match
// bit for bit.
bool WarpPerspectiveReference_8u_C4R(const uint8_t* src, int src_width, int src_height, ptrdiff_t src_stride,
                                     uint8_t* dst, int dst_width, int dst_height, ptrdiff_t dst_stride,
                                     const double coeffs[3][3], int interpolation,
                                     const uint8_t* const channel_tables[4] = nullptr, unsigned hard_edges = 0);

// What the per-pixel rules need, checked once per warp.
struct PerspectivePlan {
  double inverse[3][3];  // destination -> source, up to scale
  double edges[4][3];    // a x + b y + c: signed distance in pixels, positive inside
  double min_x, max_x, min_y, max_y;
  int src_width, src_height;
  int mode;
  bool smooth;
  unsigned hard;  // edges drawn without smoothing
};

// A warp checked once and then drawn a range of destination rows at a time
// on the calling thread, so that a caller can draw several warps inside one
// banded pass. Each row gets exactly the bytes WarpPerspective_8u_C4R gives
// it. The source pixels and the tables must outlive the drawing; rows drawn
// at the same time from several threads need a destination apart from the
// source.
class PerspectiveWarp {
 public:
  // False, and nothing is drawn, where WarpPerspective_8u_C4R would answer
  // false for these arguments (any destination of at least 1 x 1).
  bool Prepare(const uint8_t* src, int src_width, int src_height, ptrdiff_t src_stride, const double coeffs[3][3],
               int interpolation, const uint8_t* const channel_tables[4] = nullptr, unsigned hard_edges = 0);
  bool ready() const { return ready_; }
  // The destination rows first..end - 1 that the warp can write on a
  // destination of that height (first == end when none).
  void Rows(int dst_height, int& first, int& end) const;
  // Draws the rows of first_row..end_row - 1 that it can write, in order.
  void DrawRows(uint8_t* dst, int dst_width, int dst_height, ptrdiff_t dst_stride, int first_row, int end_row) const;

 private:
  PerspectivePlan plan_{};
  const uint8_t* src_ = nullptr;
  ptrdiff_t src_stride_ = 0;
  const uint8_t* tables_[4] = {};
  bool has_tables_ = false;
  bool ready_ = false;
};

}  // namespace fx::imaging
