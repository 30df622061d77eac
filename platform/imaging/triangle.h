// Triangular blurs of 1-byte images along rows or columns in time
// independent of the length: the results of FilterRow_8u / FilterColumn_8u
// (lib.h) with one channel, the kernel w[i] = min(i + 1, length − i),
// i = 0..length − 1, and the divisor Σ w, bit for bit. The triangle is the
// convolution of two boxes (of (length + 1) / 2 and length + 1 − that), so
// each output takes a few running-sum steps.
#pragma once

#include "platform/imaging/lib.h"

namespace fxi {

// The divisor of a triangle of `length` taps.
int TriangleWeight(int length);

// Sources are read outside the region (callers give borders): columns (or
// rows) x + anchor − length + 1 .. x + anchor. False, writing nothing, for
// a bad view or a length below 1 or above 4096.
bool FilterTriangleRow_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int length,
                              int anchor);
bool FilterTriangleColumn_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int length,
                                 int anchor);

}  // namespace fxi
