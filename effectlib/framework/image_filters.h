// Convolutions shared by the second-generation filters.
#pragma once

#include <cstdint>

#include "effectlib/framework/image_buffer.h"

namespace effectlib {

class MemoryAllocator;

// Integer column / row filters on 4-byte pixels, colour bytes only (byte 3 of
// the destination is not written); the window the taps reach is checked
// against the source. Over a w x h block:
//   columns: dst(dx + x, dy + y) = sum_i k[i] * src(sx + x, sy + y + anchor - i)
//   rows:    dst(dx + x, dy + y) = sum_i k[i] * src(sx + x + anchor - i, sy + y)
// for i = 0..n-1 (the kernel read from its last entry to its first), divided
// by `divisor` rounded half up and clamped to 0..255; a sum of 0 or less gives
// 0. False, writing nothing, for an empty kernel, a divisor below 1, or a
// block or window outside either image.
bool FilterColumns(const ImageBuffer& source, int sx, int sy, ImageBuffer& destination, int dx, int dy, int w, int h,
                   const int32_t* kernel, int n, int anchor, int divisor);
bool FilterRows(const ImageBuffer& source, int sx, int sy, ImageBuffer& destination, int dx, int dy, int w, int h,
                const int32_t* kernel, int n, int anchor, int divisor);

// 2-D convolution of 4-byte images with a k x k float kernel (row by row),
// anchored at (k/2, k/2): every destination pixel whose k x k window (top-left
// k/2 up and left of it) lies inside the source gets, per channel with alpha,
// the window weighted by the kernel turned by 180 degrees (the last entry
// weights the top-left pixel), summed in single precision; a positive sum
// gets 0.5 before the cut, then 0..255. The margins are not
// written. False for a null image, other pixel sizes or k below 1.
bool FilterImage(const ImageBuffer& source, ImageBuffer& destination, const float* kernel, int k);

// Triangle kernels 1, 2, .. peak .. 2, 1 of ny taps down, then nx across
// (anchors ny / 2 and nx / 2, divisors their sums), over the w x h area of
// `source` seen through its iw x ih pixels at (x0, y0), every other pixel
// repeating the nearest of them, into out's colour bytes, in one sweep that
// holds no intermediate picture. False, writing nothing, for images other
// than 4 bytes a pixel or not holding the area, kernels over 4096 taps, an
// inner block not inside the area, or source and out not apart.
bool ColumnsThenRowsBlur(const ImageBuffer& source, ImageBuffer& out, int w, int h, int nx, int ny, int x0, int y0,
                         int iw, int ih);

enum class BlurResult { kNoKernel, kNoScratch, kDone };
enum class BlurOrder { kColumnsFirst, kRowsFirst };
// The triangular blur of the w x h area of `source` into `out` (colour
// bytes; out's alpha is not written): kernel 1, 2, .. peak .. 2, 1 of n
// entries (n below 1 is taken as 1), divisor their sum, anchor n / 2. The
// bytes are those of the area copied at (n / 2, n / 2) into a (w + n) x
// (h + n) image whose outer ring of n / 2 + 2 pixels then repeats the nearest
// pixels inside it; one pass into a second such image, its ring refilled,
// the other pass into `out`. A frame too small for the bordered copy gets
// the picture itself. The kernel and both images come from `allocator`
// (null: the fallback); the passes read the picture through clamped indices,
// so the first image is never written and the second at most once.
BlurResult TriangleBlur(const ImageBuffer& source, ImageBuffer& out, int w, int h, int n, MemoryAllocator* allocator,
                        BlurOrder order = BlurOrder::kColumnsFirst);

// The 8-neighbour edge kernel (1 1 1 / 1 -8 1 / 1 1 1) x (20 d^3 + 0.3)
// through FilterImage from the w x h area of `source` into `destination`,
// interior only (the one-pixel ring is not written). An area under 3 pixels
// a side has no interior: it is zeroed, no edges.
void EdgeFilter(const ImageBuffer& source, ImageBuffer& destination, int w, int h, float density);

}  // namespace effectlib
