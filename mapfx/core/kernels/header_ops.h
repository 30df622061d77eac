// Image operations on IPL headers that every image class of the family
// shares (the core's CFxImage and the wipe's own variant): the header an
// image's format describes, the length of an owned row, the clone, and the
// pixel work of the two-colour pattern and the grid gradient. The classes
// keep their own readiness, bindings and format checks around these.
#pragma once

#include <cstdint>

#include "platform/imaging/ipl.h"

// Image kinds: one gray channel, or four interleaved channels (the fourth alpha).
enum FxImageKind : int { FxKindGray = 1, FxKindColor = 2 };

// Bytes of an owned row: (1 for gray, 4 for colour) x width x bytes a
// sample, padded up to a multiple of 8; 0 for an unknown depth, a width or
// height that is not positive, or more than 2^31 bytes in all.
int ImageRowBytes(int width, int height, int kind, int depth);

// Fills `h` for pixels of that format: gray "GRAY" without alpha, colour
// "RGBA" with alpha channel 4; interleaved, border mode replicate; alignment
// 8 for a stride that is a multiple of 8, else 4. 0, `h` untouched, for an
// unknown kind or a stride that is not a multiple of 4.
int DescribeImageHeader(IplImage* h, uint8_t* pixels, int width, int height, int stride, int kind, int depth,
                        int origin);

// A new image with a copy of the header's pixels (a field view, a step of
// two rows, copies as one: the clone keeps the step, holds the rows in
// between and ends at the field's last sample), or null for an unknown depth
// or without memory; release it with iplDeallocate(clone, IPL_IMAGE_ALL).
IplImage* CloneImageHeader(const IplImage* header);

// IPL noise added to the header's samples: type 0 Gaussian (mean first,
// deviation second), any other type uniform (first to second).
void AddHeaderNoise(IplImage* dst, int type, int seed, int first, int second);

// 32-bit pixels of `dst`, width x rows: c1 where (rowMask & row) ==
// (columnMask & column), else c0. The header must hold them.
void FillTwoColourPattern(const IplImage& dst, int width, int rows, uint32_t columnMask, uint32_t rowMask,
                          uint32_t c0, uint32_t c1);

// One-channel planes of one sample size, 8 or 16 bits: dst = gain x (sample
// at -offset - sample at +offset), offset = distance x one of 8 grid
// directions (direction 0..1 in turns, truncated to eighths), positions
// clamped to the plane; gain x 255 (x 127 for a signed destination) shifted
// down by 8 (7), 8-bit results + 128 clamped to 0..255, 16-bit results
// keep their low 16 bits. `src` must not share pixels with `dst`. False,
// nothing written, when the headers do not fit.
bool GridGradient(const IplImage& src, const IplImage& dst, int width, int rows, float gain, float direction,
                  int distance);

// Rows first..end-1 of that gradient for offset (ox, oy), gain g and shift n
// on planes of `bytes` bytes: by the fast loop where g keeps the products in
// 32 bits, and by the plain per-sample loop.
namespace fxgrid {
struct GridJob {
  const IplImage* src;
  const IplImage* dst;
  int width, rows, bytes, n;
  int64_t ox, oy, g;
};
void GridGradientRows(const GridJob& job, int first, int end);
namespace reference {
void GridGradientRows(const GridJob& job, int first, int end);
}  // namespace reference
}  // namespace fxgrid
