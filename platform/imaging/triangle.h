// Internal: the row and column filters' fast path for triangle kernels
// 1, 2, .., a, (a,) .., 2, 1. Such a kernel is a box of a taps convolved with
// a box of a (odd length) or a + 1 (even length) taps, so each weighted sum
// is two running box sums: the same integer sums as the tap loop, in a cost
// that does not grow with the kernel.
#pragma once

#include <cstdint>

#include "platform/imaging/lib.h"

namespace fxi {

// True for 1, 2, .., a, .., 2, 1 of n >= 1 entries: k[i] = i + 1 for
// i < (n + 1) / 2, mirrored.
bool IsTriangleKernel(const int32_t* kernel, int n);

// The filter of the generic path (same reads, same rounding and clamping)
// for a triangle kernel; views already checked, channels 1, 3 or 4.
void TriangleFilter(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels, int n,
                    int anchor, int divisor, bool rows);

// TriangleFilter over a source of `size` pixels seen as if every pixel
// outside it repeated the nearest one inside, its top-left at (ox, oy) of the
// output: output (x, y) of roi takes the taps of TriangleFilter around
// source pixel (x - ox, y - oy), rows and columns clamped into the source.
// No pixel is read outside the source; source and output apart.
void TriangleFilterClamped(const uint8_t* src, int srcStep, Size size, int ox, int oy, uint8_t* dst, int dstStep,
                           Size roi, int channels, int n, int anchor, int divisor, bool rows);

// The column pass of TriangleFilterClamped over the whole source (ny taps),
// then its row pass (nx taps) from that intermediate picture placed at
// (ox, oy) into roi: the same bytes, in one sweep of bands of rows, the
// intermediate rows held only one or two at a time per band. Source and
// output apart.
void TriangleColumnsThenRows(const uint8_t* src, int srcStep, Size size, int ox, int oy, uint8_t* dst, int dstStep,
                             Size roi, int channels, int ny, int nx, int anchorY, int anchorX, int divisorY,
                             int divisorX);

}  // namespace fxi
