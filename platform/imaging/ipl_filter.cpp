// iplBlur, iplConvolve2D, iplFixedFilter, iplDilate, iplErode.
// Every filter reads outside the image by repeating its edge pixels.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "platform/imaging/box.h"
#include "platform/imaging/ipl.h"
#include "platform/imaging/ipl_region.h"

using fxi::Region;

namespace {

// Source and destination of one type and channel count, all channels.
bool FilterPair(const IplImage* src, const IplImage* dst, Region& s, Region& d) {
  return fxi::SameType(src, dst, s, d) && s.channels == d.channels;
}

// Copy of the source window widened by (l, t, r, b) pixels with the image's
// own pixels where they exist and edge pixels beyond, as samples of type T.
template <class T>
struct Padded {
  std::vector<T> data;
  int stride = 0;  // samples per padded row
  void Make(const Region& s, int l, int t, int r, int b) {
    const int C = s.channels, W = s.width + l + r, H = s.height + t + b;
    stride = W * C;
    data.resize(static_cast<size_t>(stride) * H);
    // Padded columns [xa, xb) lie inside the image: a straight copy.
    const int xa = std::clamp(l - s.x, 0, W), xb = std::clamp(s.imageWidth - s.x + l, xa, W);
    auto col = [&](int x) { return std::clamp(s.x + x - l, 0, s.imageWidth - 1) - s.x; };
    for (int y = 0; y < H; ++y) {
      const int sy = std::clamp(s.y + y - t, 0, s.imageHeight - 1) - s.y;
      const T* in = s.Row<const T>(sy);
      T* out = data.data() + static_cast<size_t>(y) * stride;
      for (int x = 0; x < xa; ++x)
        for (int c = 0; c < C; ++c) out[x * C + c] = in[col(x) * C + c];
      if (xb > xa) std::memcpy(out + xa * C, in + (xa - l) * C, sizeof(T) * (xb - xa) * C);
      for (int x = xb; x < W; ++x)
        for (int c = 0; c < C; ++c) out[x * C + c] = in[col(x) * C + c];
    }
  }
  const T* Row(int y) const { return data.data() + static_cast<size_t>(y) * stride; }
};

// Σ k × sample, >> shift (arithmetic), saturated; Acc wide enough for the sum.
template <class T, class Acc>
void Convolve(const Region& s, const Region& d, const IplConvKernel& k) {
  Padded<T> p;
  p.Make(s, k.anchorX, k.anchorY, k.nCols - 1 - k.anchorX, k.nRows - 1 - k.anchorY);
  const int C = d.channels, n = d.width * C;
  std::vector<Acc> acc(n);
  for (int y = 0; y < d.height; ++y) {
    std::fill(acc.begin(), acc.end(), Acc{0});
    for (int v = 0; v < k.nRows; ++v) {
      const T* row = p.Row(y + v);
      for (int u = 0; u < k.nCols; ++u) {
        const Acc w = k.values[v * k.nCols + u];
        if (w == 0) continue;
        const T* in = row + u * C;
        for (int i = 0; i < n; ++i) acc[i] += w * static_cast<Acc>(in[i]);
      }
    }
    T* out = d.Row<T>(y);
    for (int i = 0; i < n; ++i) out[i] = fxi::Saturate<T>(static_cast<int64_t>(acc[i] >> k.nShiftR));
  }
}

void ConvolveAny(IplImage* src, IplImage* dst, const IplConvKernel& k) {
  Region s, d;
  if (!FilterPair(src, dst, s, d) || k.nCols < 1 || k.nRows < 1 || !k.values || k.anchorX < 0 ||
      k.anchorX >= k.nCols || k.anchorY < 0 || k.anchorY >= k.nRows || k.nShiftR < 0 || k.nShiftR > 31)
    return;
  int64_t weight = 0;
  for (int i = 0; i < k.nCols * k.nRows; ++i) weight += std::llabs(k.values[i]);
  fxi::DispatchSample16(s.type, [&](auto t) {
    using T = decltype(t);
    const int64_t top = std::max<int64_t>(std::numeric_limits<T>::max(), -int64_t{std::numeric_limits<T>::min()});
    if (weight * top < (int64_t{1} << 31)) Convolve<T, int32_t>(s, d, k);
    else Convolve<T, int64_t>(s, d, k);
  });
}

struct Fixed {
  int size, shift;
  int values[25];
};

// The kernels of IplFilter 0..10 (see ipl.h).
const Fixed kFixed[11] = {
    {3, 0, {-1, 0, 1, -1, 0, 1, -1, 0, 1}},
    {3, 0, {1, 1, 1, 0, 0, 0, -1, -1, -1}},
    {3, 0, {-1, 0, 1, -2, 0, 2, -1, 0, 1}},
    {3, 0, {1, 2, 1, 0, 0, 0, -1, -2, -1}},
    {3, 0, {1, 1, 1, 1, -8, 1, 1, 1, 1}},
    {5, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -24, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {3, 4, {1, 2, 1, 2, 4, 2, 1, 2, 1}},
    {5, 8, {1, 4, 6, 4, 1, 4, 16, 24, 16, 4, 6, 24, 36, 24, 6, 4, 16, 24, 16, 4, 1, 4, 6, 4, 1}},
    {3, 0, {-1, -1, -1, -1, 8, -1, -1, -1, -1}},
    {5, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 24, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    {3, 3, {-1, -1, -1, -1, 16, -1, -1, -1, -1}},
};

// Separable 3 × 3 maximum (dilate) or minimum, repeated.
template <class T, bool Max>
void Morph(const Region& s, const Region& d, int iterations) {
  const int C = d.channels, n = d.width * C;
  Region from = s;
  std::vector<T> line(n);
  for (int it = 0; it < iterations; ++it) {
    Padded<T> p;
    p.Make(from, 1, 1, 1, 1);
    auto pick = [](T a, T b) { return Max ? std::max(a, b) : std::min(a, b); };
    for (int y = 0; y < d.height; ++y) {
      const T* r0 = p.Row(y);
      const T* r1 = p.Row(y + 1);
      const T* r2 = p.Row(y + 2);
      std::vector<T>& v = line;
      v.resize(n + 2 * C);
      for (int i = 0; i < n + 2 * C; ++i) v[i] = pick(pick(r0[i], r1[i]), r2[i]);
      T* out = d.Row<T>(y);
      for (int i = 0; i < n; ++i) out[i] = pick(pick(v[i], v[i + C]), v[i + 2 * C]);
    }
    // Later passes read the destination window, its own edges replicated.
    from = d;
    from.x = from.y = 0, from.imageWidth = d.width, from.imageHeight = d.height;
  }
}

template <bool Max>
void MorphAny(IplImage* src, IplImage* dst, int iterations) {
  Region s, d;
  if (!FilterPair(src, dst, s, d) || iterations < 0) return;
  if (iterations == 0) {
    iplCopy(src, dst);
    return;
  }
  fxi::DispatchSample(s.type, [&](auto t) { Morph<decltype(t), Max>(s, d, iterations); });
}

}  // namespace

void iplBlur(IplImage* src, IplImage* dst, int nCols, int nRows, int anchorX, int anchorY) {
  Region s, d;
  if (!FilterPair(src, dst, s, d)) return;
  fxi::BoxJob j{s.type, s.data, s.step, d.data, d.step, d.width, d.height, d.channels, nCols, nRows, anchorX, anchorY,
                fxi::BoxBounds{-s.x, s.imageWidth - 1 - s.x, -s.y, s.imageHeight - 1 - s.y}};
  fxi::BoxMean(j);
}

IplConvKernel* iplCreateConvKernel(int nCols, int nRows, int anchorX, int anchorY, const int* values, int nShiftR) {
  if (nCols < 1 || nRows < 1 || nCols > 1024 || nRows > 1024 || !values || anchorX < 0 || anchorX >= nCols ||
      anchorY < 0 || anchorY >= nRows || nShiftR < 0 || nShiftR > 31)
    return nullptr;
  IplConvKernel* k = new (std::nothrow) IplConvKernel;
  int* v = new (std::nothrow) int[static_cast<size_t>(nCols) * nRows];
  if (!k || !v) {
    delete k;
    delete[] v;
    return nullptr;
  }
  std::copy(values, values + nCols * nRows, v);
  *k = IplConvKernel{nCols, nRows, anchorX, anchorY, v, nShiftR};
  return k;
}

void iplDeleteConvKernel(IplConvKernel* kernel) {
  if (!kernel) return;
  delete[] kernel->values;
  delete kernel;
}

void iplConvolve2D(IplImage* src, IplImage* dst, IplConvKernel** kernel, int nKernels, int combineMethod) {
  if (!kernel || nKernels != 1 || !kernel[0] || combineMethod != IPL_SUM) return;
  ConvolveAny(src, dst, *kernel[0]);
}

void iplFixedFilter(IplImage* src, IplImage* dst, int filter) {
  if (filter < 0 || filter > IPL_SHARPEN_3x3) return;
  const Fixed& f = kFixed[filter];
  IplConvKernel k{f.size, f.size, f.size / 2, f.size / 2, const_cast<int*>(f.values), f.shift};
  ConvolveAny(src, dst, k);
}

void iplDilate(IplImage* src, IplImage* dst, int nIterations) { MorphAny<true>(src, dst, nIterations); }
void iplErode(IplImage* src, IplImage* dst, int nIterations) { MorphAny<false>(src, dst, nIterations); }
