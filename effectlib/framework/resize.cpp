// Whole-image resize of 4-byte pixels: nearest, linear, cubic convolution.
#include <algorithm>
#include <cmath>
#include <vector>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/pixel_loops.h"

namespace effectlib {

namespace {

// Source taps and weights of one destination coordinate along one axis.
struct Taps {
  // Positions are already clamped to the axis, so near an edge the same one can appear more than
  // once.
  int index[4];
  double weight[4];
  int count;
};

// The kernel is 1 at distance 0 and 0 at 1 and from 2 on, so a coordinate that falls on a source
// pixel returns it unchanged.
double Cubic(double t) {  // cubic convolution kernel, a = -0.5
  const double a = -0.5;
  t = std::fabs(t);
  if (t <= 1.0) return ((a + 2.0) * t - (a + 3.0)) * t * t + 1.0;
  if (t < 2.0) return ((a * t - 5.0 * a) * t + 8.0 * a) * t - 4.0 * a;
  return 0.0;
}

std::vector<Taps> AxisTaps(int src, int dst, ResizeMode mode) {
  std::vector<Taps> taps(static_cast<size_t>(dst));
  const double factor = static_cast<double>(dst) / src;
  for (int x = 0; x < dst; ++x) {
    Taps& t = taps[static_cast<size_t>(x)];
    if (mode == ResizeMode::kNearest) {
      const int i = static_cast<int>(std::floor((x + 0.5) / factor));
      t.index[0] = std::clamp(i, 0, src - 1);
      t.weight[0] = 1.0;
      t.count = 1;
      continue;
    }
    // Pixel centres are matched, not corners: shrinking 4 to 2, x = 0 gives s = 0.5, an even mix
    // of pixels 0 and 1.
    const double s = (x + 0.5) / factor - 0.5;
    // Floor, not a cast, keeps frac in 0..1 for negative s: enlarging 2 to 4, x = 0 gives s =
    // -0.25, base -1, frac 0.75, and both taps clamp to pixel 0.
    const double f = std::floor(s);
    const double frac = s - f;
    const int base = static_cast<int>(f);
    if (mode == ResizeMode::kLinear) {
      t.count = 2;
      t.index[0] = std::clamp(base, 0, src - 1);
      t.index[1] = std::clamp(base + 1, 0, src - 1);
      t.weight[0] = 1.0 - frac;
      t.weight[1] = frac;
    } else {
      t.count = 4;
      for (int k = 0; k < 4; ++k) {
        t.index[k] = std::clamp(base - 1 + k, 0, src - 1);
        // Tap k lies at base + k - 1. For frac 0.5 the weights are -0.0625, 0.5625, 0.5625 and
        // -0.0625, which sum to 1.
        t.weight[k] = Cubic(frac - (k - 1));
      }
    }
  }
  return taps;
}

}  // namespace

bool ResizeImage(const ImageBuffer& source, ImageBuffer& destination, ResizeMode mode) {
  if (source.pixels == nullptr || destination.pixels == nullptr) return false;
  // Also protects AxisTaps, which divides by the source size and clamps to size - 1.
  if (source.width < 1 || source.height < 1 || destination.width < 1 || destination.height < 1) return false;
  if (source.bytes_per_pixel != 4 || destination.bytes_per_pixel != 4) return false;
  const std::vector<Taps> tx = AxisTaps(source.width, destination.width, mode);
  const std::vector<Taps> ty = AxisTaps(source.height, destination.height, mode);
  // Horizontal pass of the rows a destination row needs, then the vertical sum.
  std::vector<double> rows(static_cast<size_t>(4) * destination.width * 4);
  for (int y = 0; y < destination.height; ++y) {
    const Taps& vy = ty[static_cast<size_t>(y)];
    for (int k = 0; k < vy.count; ++k) {
      // The source is read afresh for each destination row, so the two images must not share
      // pixels.
      const uint8_t* s = source.Row(vy.index[k]);
      double* r = &rows[static_cast<size_t>(k) * destination.width * 4];
      for (int x = 0; x < destination.width; ++x) {
        const Taps& hx = tx[static_cast<size_t>(x)];
        for (int c = 0; c < 4; ++c) {
          double sum = 0.0;
          for (int j = 0; j < hx.count; ++j) sum += hx.weight[j] * s[hx.index[j] * 4 + c];
          r[x * 4 + c] = sum;
        }
      }
    }
    uint8_t* d = destination.Row(y);
    for (int i = 0; i < destination.width * 4; ++i) {
      double sum = 0.0;
      for (int k = 0; k < vy.count; ++k) sum += vy.weight[k] * rows[static_cast<size_t>(k) * destination.width * 4 + i];
      // Sums stay double through both passes; with cubic's negative weights they can leave 0..255
      // before this step.
      d[i] = detail::RoundClamp(sum);
    }
  }
  return true;
}

}  // namespace effectlib
