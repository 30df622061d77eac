/*
 * Applies integer filters along rows or columns and a square float kernel to 4-byte pixels. Both
 * one-axis entry points lead to one routine, which checks that the whole source window lies inside
 * the image, sums a row at a time and then divides, rounds and clamps. The square filter instead
 * shrinks its area to the pixels whose window fits. Source and destination must not overlap,
 * because source pixels are still read after nearby output has been written.
 */
#include "effectlib/framework2/image_filters.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "effectlib/framework/pixel_loops.h"

namespace effectlib {

namespace {

// The sums are formed in 64 bits, so a large x plus w cannot wrap round and pass the test.
bool Inside(const ImageBuffer& image, int x, int y, int w, int h) {
  return x >= 0 && y >= 0 && w >= 1 && h >= 1 && int64_t{x} + w <= image.width && int64_t{y} + h <= image.height;
}

// Rounds to nearest by adding half the divisor: a sum of 7 over 2 gives (7 + 1) / 2 = 4. Negative
// sums become 0 and quotients above 255 become 255.
uint8_t Divide(int64_t sum, int divisor) {
  if (sum <= 0) return 0;
  const int64_t q = (sum + divisor / 2) / divisor;
  return static_cast<uint8_t>(std::min<int64_t>(q, 255));
}

// Sums tap by tap over a whole output row, so the inner loop runs over
// contiguous bytes (alpha bytes are summed too and then ignored).
template <typename Acc>
void SumRow(const uint8_t* s0, intptr_t tap, const int32_t* kernel, int n, int bytes, Acc* acc) {
  std::fill(acc, acc + bytes, Acc{0});
  for (int i = 0; i < n; ++i) {
    // Later taps step backwards from s0, so the kernel is applied in reverse order of position.
    const uint8_t* s = s0 - static_cast<intptr_t>(i) * tap;
    const Acc k = kernel[i];
    for (int j = 0; j < bytes; ++j) acc[j] += k * s[j];
  }
}

// One filter along an axis: tap i of output pixel x reads the pixel `anchor - i`
// taps ahead, a tap being a row (columns) or a pixel (rows).
bool FilterAxis(const ImageBuffer& source, int sx, int sy, ImageBuffer& destination, int dx, int dy, int w, int h,
                const int32_t* kernel, int n, int anchor, int divisor, bool along_columns) {
  if (!detail::Usable(source) || !detail::Usable(destination) || kernel == nullptr || n < 1 || divisor < 1) {
    return false;
  }
  if (source.bytes_per_pixel != 4 || destination.bytes_per_pixel != 4) return false;
  // With n = 5 and anchor = 1 the taps run from 1 ahead to 3 behind, so the window starts 3 before
  // the output and is n - 1 = 4 longer than it.
  const int reach_before = n - 1 - anchor;  // taps before the output position
  const int ox = along_columns ? sx : sx - reach_before;
  const int oy = along_columns ? sy - reach_before : sy;
  const int ow = along_columns ? w : w + n - 1;
  const int oh = along_columns ? h + n - 1 : h;
  if (anchor < 0 || anchor >= n || !Inside(source, ox, oy, ow, oh) || !Inside(destination, dx, dy, w, h)) return false;
  const intptr_t tap = along_columns ? source.stride : 4;
  int64_t reach = 0;  // largest possible |sum|
  // Kernel 1, 2, 1 gives 255 * 4 = 1020. Taking absolute values bounds the partial sums as well as
  // the final one, so 32-bit accumulators are used only when no step can overflow.
  for (int i = 0; i < n; ++i) reach += 255 * std::abs(int64_t{kernel[i]});
  const bool narrow = reach <= INT32_MAX;
  const int bytes = w * 4;
  std::vector<int32_t> acc32(narrow ? static_cast<size_t>(bytes) : 0);
  std::vector<int64_t> acc64(narrow ? 0 : static_cast<size_t>(bytes));
  for (int y = 0; y < h; ++y) {
    // Tap 0 reads the pixel farthest ahead, hence the start is moved on by anchor taps.
    const uint8_t* s0 = source.PixelAt(sx, sy + y, 0) + static_cast<intptr_t>(anchor) * tap;
    uint8_t* d = destination.PixelAt(dx, dy, 0) + static_cast<intptr_t>(y) * destination.stride;
    if (narrow) {
      SumRow(s0, tap, kernel, n, bytes, acc32.data());
      for (int j = 0; j < bytes; ++j) {
        // Every fourth byte is skipped, so the destination keeps the alpha it had.
        if ((j & 3) != 3) d[j] = Divide(acc32[static_cast<size_t>(j)], divisor);
      }
    } else {
      SumRow(s0, tap, kernel, n, bytes, acc64.data());
      for (int j = 0; j < bytes; ++j) {
        if ((j & 3) != 3) d[j] = Divide(acc64[static_cast<size_t>(j)], divisor);
      }
    }
  }
  return true;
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
  // The window reaches h pixels before x and k - 1 - h after it. For k = 4 that is 2 before and 1
  // after, so x runs from 2 to at most width - 2; border pixels are not written.
  const int x_end = std::min(destination.width, source.width - (k - 1 - h));
  const int y_end = std::min(destination.height, source.height - (k - 1 - h));
  // Turned kernel: flipped[j * k + i] weights window pixel (i, j).
  std::vector<float> flipped(static_cast<size_t>(k) * k);
  // Reversing the whole array turns the kernel by 180 degrees: for k = 3, flipped[0] is kernel[8].
  for (int i = 0; i < k * k; ++i) flipped[static_cast<size_t>(i)] = kernel[k * k - 1 - i];
  for (int y = h; y < y_end; ++y) {
    uint8_t* d = destination.PixelAt(h, y, 0);
    for (int x = h; x < x_end; ++x, d += 4) {
      float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int j = 0; j < k; ++j) {
        const uint8_t* s = source.PixelAt(x - h, y - h + j, 0);
        const float* kr = &flipped[static_cast<size_t>(j) * k];
        for (int i = 0; i < k; ++i, s += 4) {
          // Unlike the one-axis filters, this one weights alpha like the colours and writes it.
          for (int c = 0; c < 4; ++c) sum[c] += kr[i] * s[c];
        }
      }
      for (int c = 0; c < 4; ++c) {
        const float v = sum[c] > 0.0f ? sum[c] + 0.5f : 0.0f;  // NaN gives 0
        // Limiting before the cast matters, since converting a float beyond the byte range is
        // undefined.
        d[c] = static_cast<uint8_t>(v < 255.0f ? v : 255.0f);
      }
    }
  }
  return true;
}

}  // namespace effectlib
