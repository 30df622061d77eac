// Resize and the affine warp.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/imaging/geometry.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/lib_view.h"

namespace fxi {
namespace {

struct Taps {
  int n = 0;                // taps per output
  std::vector<int> index;   // n per output, clamped
  std::vector<float> weight;
};

Taps MakeTaps(int outLen, int inLen, double factor, int interpolation) {
  Taps t;
  t.n = interpolation == kNearest ? 1 : interpolation == kCubic ? 4 : 2;
  t.index.resize(static_cast<size_t>(outLen) * t.n), t.weight.resize(t.index.size());
  for (int x = 0; x < outLen; ++x) {
    int* idx = &t.index[static_cast<size_t>(x) * t.n];
    float* w = &t.weight[static_cast<size_t>(x) * t.n];
    if (t.n == 1) {
      idx[0] = ClampInt(static_cast<int>(std::floor((x + 0.5) / factor)), 0, inLen - 1), w[0] = 1;
      continue;
    }
    const double s = (x + 0.5) / factor - 0.5;
    const int i0 = static_cast<int>(std::floor(s));
    const float f = static_cast<float>(s - i0);
    if (t.n == 2) {
      idx[0] = ClampInt(i0, 0, inLen - 1), idx[1] = ClampInt(i0 + 1, 0, inLen - 1), w[0] = 1 - f, w[1] = f;
    } else {
      CubicWeights(f, w);
      for (int k = 0; k < 4; ++k) idx[k] = ClampInt(i0 - 1 + k, 0, inLen - 1);
    }
  }
  return t;
}

}  // namespace

bool Resize_8u_C4R(const uint8_t* src, Size srcSize, int srcStep, Rect r, uint8_t* dst, int dstStep, Size dstSize,
                   double xFactor, double yFactor, int interpolation) {
  if (!ViewOk(src, srcStep, srcSize, 4) || !ViewOk(dst, dstStep, dstSize, 4) || r.x < 0 || r.y < 0 || r.width < 1 ||
      r.height < 1 || int64_t{r.x} + r.width > srcSize.width || int64_t{r.y} + r.height > srcSize.height ||
      !(xFactor > 0) || !(yFactor > 0) || !std::isfinite(xFactor) || !std::isfinite(yFactor))
    return false;
  if (interpolation != kNearest && interpolation != kCubic) interpolation = kLinear;
  const Taps tx = MakeTaps(dstSize.width, r.width, xFactor, interpolation);
  const Taps ty = MakeTaps(dstSize.height, r.height, yFactor, interpolation);
  const uint8_t* origin = src + static_cast<ptrdiff_t>(r.y) * srcStep + r.x * 4;
  const int n = dstSize.width * 4;
  // Horizontally resampled source rows, cached by source row.
  const int slots = ty.n + 1;
  std::vector<float> cache(static_cast<size_t>(slots) * n);
  std::vector<int> cached(slots, -1);
  auto rowOf = [&](int sy) -> const float* {
    const int slot = sy % slots;
    float* out = &cache[static_cast<size_t>(slot) * n];
    if (cached[slot] == sy) return out;
    cached[slot] = sy;
    const uint8_t* in = RowOf(origin, srcStep, sy);
    for (int x = 0; x < dstSize.width; ++x) {
      const int* idx = &tx.index[static_cast<size_t>(x) * tx.n];
      const float* w = &tx.weight[static_cast<size_t>(x) * tx.n];
      float a[4] = {0, 0, 0, 0};
      for (int k = 0; k < tx.n; ++k)
        for (int c = 0; c < 4; ++c) a[c] += w[k] * in[idx[k] * 4 + c];
      for (int c = 0; c < 4; ++c) out[x * 4 + c] = a[c];
    }
    return out;
  };
  std::vector<float> acc(n);
  for (int y = 0; y < dstSize.height; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (int k = 0; k < ty.n; ++k) {
      const float w = ty.weight[static_cast<size_t>(y) * ty.n + k];
      const float* row = rowOf(ty.index[static_cast<size_t>(y) * ty.n + k]);
      for (int i = 0; i < n; ++i) acc[i] += w * row[i];
    }
    uint8_t* out = RowOf(dst, dstStep, y);
    for (int i = 0; i < n; ++i) out[i] = RoundByte(acc[i]);
  }
  return true;
}

bool WarpAffine_8u_C4R(const uint8_t* src, Size srcSize, int srcStep, uint8_t* dst, int dstStep, Size dstSize,
                       const double m[6]) {
  if (!m || !ViewOk(src, srcStep, srcSize, 4) || !ViewOk(dst, dstStep, dstSize, 4)) return false;
  // x′ = a x + b y + e, y′ = c x + d y + f.
  const double a = m[0], c = m[1], b = m[2], d = m[3], e = m[4], f = m[5];
  const double det = a * d - b * c;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  const double wmax = srcSize.width - 1, hmax = srcSize.height - 1;
  for (int y = 0; y < dstSize.height; ++y) {
    uint8_t* out = RowOf(dst, dstStep, y);
    for (int x = 0; x < dstSize.width; ++x) {
      const double u = ia * (x - e) + ib * (y - f), v = ic * (x - e) + id * (y - f);
      if (!(u >= 0 && v >= 0 && u <= wmax && v <= hmax)) continue;
      float px[4];
      SamplePixel(src, srcStep, srcSize.width, srcSize.height, u, v, kLinear, px);
      for (int k = 0; k < 4; ++k) out[x * 4 + k] = RoundByte(px[k]);
    }
  }
  return true;
}

}  // namespace fxi
