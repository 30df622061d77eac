#include "effectlib/framework/image_filters.h"

#include <algorithm>
#include <climits>

#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/pixel_loops.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/triangle.h"

namespace effectlib {

namespace {

bool Inside(const ImageBuffer& image, int x, int y, int w, int h) {
  return x >= 0 && y >= 0 && w >= 1 && h >= 1 && int64_t{x} + w <= image.width && int64_t{y} + h <= image.height;
}

bool FilterAxis(const ImageBuffer& source, int sx, int sy, ImageBuffer& destination, int dx, int dy, int w, int h,
                const int32_t* kernel, int n, int anchor, int divisor, bool along_columns) {
  if (!detail::Usable(source) || !detail::Usable(destination) || kernel == nullptr || n < 1 || divisor < 1) {
    return false;
  }
  if (source.bytes_per_pixel != 4 || destination.bytes_per_pixel != 4) return false;
  // The source window the taps reach must lie inside the source.
  const int reach_before = n - 1 - anchor;
  const int ox = along_columns ? sx : sx - reach_before;
  const int oy = along_columns ? sy - reach_before : sy;
  const int ow = along_columns ? w : w + n - 1;
  const int oh = along_columns ? h + n - 1 : h;
  if (anchor < 0 || anchor >= n || !Inside(source, ox, oy, ow, oh) || !Inside(destination, dx, dy, w, h)) return false;
  const uint8_t* from = source.PixelAt(sx, sy, 0);
  uint8_t* to = destination.PixelAt(dx, dy, 0);
  const fxi::Size block{w, h};
  return along_columns
             ? fxi::FilterColumn_8u(from, source.stride, to, destination.stride, block, 3, kernel, n, anchor, divisor)
             : fxi::FilterRow_8u(from, source.stride, to, destination.stride, block, 3, kernel, n, anchor, divisor);
}

int TriangleSum(int n) {
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += i < (n + 1) / 2 ? i + 1 : n - i;
  return sum;
}

}  // namespace

bool FilterColumns(const ImageBuffer& source, int sx, int sy, ImageBuffer& destination, int dx, int dy, int w, int h,
                   const int32_t* kernel, int n, int anchor, int divisor) {
  return FilterAxis(source, sx, sy, destination, dx, dy, w, h, kernel, n, anchor, divisor, true);
}

bool FilterRows(const ImageBuffer& source, int sx, int sy, ImageBuffer& destination, int dx, int dy, int w, int h,
                const int32_t* kernel, int n, int anchor, int divisor) {
  return FilterAxis(source, sx, sy, destination, dx, dy, w, h, kernel, n, anchor, divisor, false);
}

bool FilterImage(const ImageBuffer& source, ImageBuffer& destination, const float* kernel, int k) {
  if (!detail::Usable(source) || !detail::Usable(destination) || kernel == nullptr || k < 1) return false;
  if (source.bytes_per_pixel != 4 || destination.bytes_per_pixel != 4) return false;
  const int h = k / 2;
  const int x_end = std::min(destination.width, source.width - (k - 1 - h));
  const int y_end = std::min(destination.height, source.height - (k - 1 - h));
  if (x_end <= h || y_end <= h) return true;  // no pixel has its whole window inside
  // fxi weights src(x + anchor - i) with kernel column i: anchor k - 1 - h puts
  // the last entry on the window's top-left pixel.
  return fxi::Filter32f_8u_C4R(source.PixelAt(h, h, 0), source.stride, destination.PixelAt(h, h, 0),
                               destination.stride, fxi::Size{x_end - h, y_end - h}, kernel, k, k - 1 - h);
}

bool ColumnsThenRowsBlur(const ImageBuffer& source, ImageBuffer& out, int w, int h, int nx, int ny, int x0, int y0,
                         int iw, int ih) {
  if (!detail::Usable(source) || !detail::Usable(out) || source.bytes_per_pixel != 4 || out.bytes_per_pixel != 4) {
    return false;
  }
  if (nx < 1 || ny < 1 || nx > 4096 || ny > 4096 || !Inside(source, 0, 0, w, h) || !Inside(out, 0, 0, w, h)) {
    return false;
  }
  if (x0 < 0 || y0 < 0 || iw < 1 || ih < 1 || int64_t{x0} + iw > w || int64_t{y0} + ih > h) return false;
  if (!AreasApart(source, out, w, h)) return false;
  fxi::TriangleColumnsThenRows(source.PixelAt(x0, y0, 0), source.stride, fxi::Size{iw, ih}, x0, y0, out.pixels,
                               out.stride, fxi::Size{w, h}, 3, ny, nx, ny / 2, nx / 2, TriangleSum(ny), TriangleSum(nx));
  return true;
}

BlurResult TriangleBlur(const ImageBuffer& source, ImageBuffer& out, int w, int h, int n, MemoryAllocator* allocator,
                        BlurOrder order) {
  n = std::max(1, n);
  if (int64_t{n} + w > INT32_MAX / 8 || int64_t{n} + h > INT32_MAX / 8) return BlurResult::kNoKernel;
  const int half = n / 2;
  const AllocatedBlock memory(4 * n + 1, allocator);
  if (memory.get() == nullptr) return BlurResult::kNoKernel;
  auto* kernel = static_cast<int32_t*>(memory.get());
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    kernel[i] = i < (n + 1) / 2 ? i + 1 : kernel[n - 1 - i];
    sum += kernel[i];
  }
  ImageBuffer p, q;
  if (!p.Allocate(n + w, n + h, 4, allocator, 0) || !q.Allocate(n + w, n + h, 4, allocator, 0)) {
    return BlurResult::kNoScratch;
  }
  // The bordered copies keep the pixels at least half + 2 inside every edge
  // and repeat the nearest of them outside: the picture's pixels 2 .. w - 3
  // (n even) or 2 .. w - 2 (n odd) across, alike down. Both passes read that
  // interior with clamped indices; the first makes only the interior, the
  // second the whole area.
  const int margin = half + 2, iw = n + w - 2 * margin, ih = n + h - 2 * margin;
  const bool direct = iw >= 1 && ih >= 1 && w <= std::min(source.width, out.width) &&
                      h <= std::min(source.height, out.height) && detail::Usable(source) && detail::Usable(out) &&
                      source.bytes_per_pixel == 4 && out.bytes_per_pixel == 4 && fxi::IsTriangleKernel(kernel, n);
  if (direct) {
    // Columns first: one sweep, the intermediate rows never stored whole.
    // Otherwise (rows first, or a picture blurred over itself) the passes
    // apart, the first writing all four bytes of q (the second keeps only
    // the colour bytes of its sums), so that q's fresh pages are only written.
    const bool columns = order == BlurOrder::kColumnsFirst;
    if (!columns || !ColumnsThenRowsBlur(source, out, w, h, n, n, 2, 2, iw, ih)) {
      const fxi::Size inner{iw, ih};
      fxi::TriangleFilterClamped(source.PixelAt(2, 2, 0), source.stride, inner, 0, 0, q.pixels, q.stride, inner, 4, n,
                                 half, sum, !columns);
      fxi::TriangleFilterClamped(q.pixels, q.stride, inner, 2, 2, out.pixels, out.stride, fxi::Size{w, h}, 3, n, half,
                                 sum, columns);
    }
    return BlurResult::kDone;
  }
  const auto pass = order == BlurOrder::kColumnsFirst ? FilterColumns : FilterRows;
  const auto second = order == BlurOrder::kColumnsFirst ? FilterRows : FilterColumns;
  CopyImageRect(source, 0, 0, w, h, p, half, half);
  if (CopyReplicateBorder(p, p, margin, margin)) {
    pass(p, half, half, q, half, half, w, h, kernel, n, half, sum);
    CopyReplicateBorder(q, q, margin, margin);
    second(q, half, half, out, 0, 0, w, h, kernel, n, half, sum);
  } else {
    // Too small for the bordered copy: the blur is the picture itself.
    CopyImageRect(source, 0, 0, w, h, out, 0, 0);
  }
  return BlurResult::kDone;
}

void EdgeFilter(const ImageBuffer& source, ImageBuffer& destination, int w, int h, float density) {
  const float f = 20.0f * density * density * density + 0.3f;
  const float kernel[9] = {f, f, f, f, -8.0f * f, f, f, f, f};
  ImageBuffer out = Region(destination, w, h);
  if (w < 3 || h < 3) {
    for (int y = 0; y < out.height; ++y) std::fill(out.Row(y), out.Row(y) + 4 * out.width, uint8_t{0});
    return;
  }
  FilterImage(Region(source, w, h), out, kernel, 3);
}

}  // namespace effectlib
