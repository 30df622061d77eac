// iplBlur, iplConvolve2D, iplFixedFilter, iplDilate, iplErode.
// Every filter reads outside the image by repeating its edge pixels.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// acc += k × in; 16 × 16 → 32-bit products.
template <class T>
[[gnu::noinline]] void MulAdd(int32_t* __restrict acc, const T* __restrict in, int n, int16_t k) {
  for (int i = 0; i < n; ++i) acc[i] += int32_t{k} * int32_t{static_cast<int16_t>(in[i])};
}

// out = acc >> shift (arithmetic), saturated to T.
template <class T, class Acc>
[[gnu::noinline]] void ShiftSaturate(const Acc* __restrict acc, T* __restrict out, int n, int shift) {
  constexpr Acc lo = static_cast<Acc>(std::max<int64_t>(std::numeric_limits<T>::min(), std::numeric_limits<Acc>::min()));
  constexpr Acc hi = static_cast<Acc>(std::min<int64_t>(std::numeric_limits<T>::max(), std::numeric_limits<Acc>::max()));
  for (int i = 0; i < n; ++i) {
    const Acc v = static_cast<Acc>(acc[i] >> shift);
    out[i] = static_cast<T>(v < lo ? lo : v > hi ? hi : v);
  }
}

// Σ k × sample, >> shift (arithmetic), saturated; Acc wide enough for the sum.
template <class T, class Acc>
void Convolve(const Region& s, const Region& d, const IplConvKernel& k) {
  Padded<T> p;
  p.Make(s, k.anchorX, k.anchorY, k.nCols - 1 - k.anchorX, k.nRows - 1 - k.anchorY);
  const int C = d.channels, n = d.width * C;
  std::vector<Acc> accRow(n);
  Acc* __restrict acc = accRow.data();
  for (int y = 0; y < d.height; ++y) {
    for (int i = 0; i < n; ++i) acc[i] = 0;
    for (int v = 0; v < k.nRows; ++v) {
      const T* row = p.Row(y + v);
      for (int u = 0; u < k.nCols; ++u) {
        const Acc w = k.values[v * k.nCols + u];
        if (w == 0) continue;
        const T* __restrict in = row + u * C;
        if constexpr (sizeof(T) == 1 && std::is_same_v<Acc, int32_t>) {
          // 16 × 16 → 32-bit products: 8-bit samples and weights of 16 bits.
          MulAdd(acc, in, n, static_cast<int16_t>(w));
        } else {
          for (int i = 0; i < n; ++i) acc[i] += w * static_cast<Acc>(in[i]);
        }
      }
    }
    ShiftSaturate<T>(acc, d.Row<T>(y), n, k.nShiftR);
  }
}

// Binomial taps 1 2 1 or 1 4 6 4 1 over rows a..e (e, d unused for 3 taps),
// all taps in one pass with constant weights.
template <int Size, class Acc, class In>
[[gnu::noinline]] void Binomial(Acc* __restrict out, const In* __restrict a, const In* __restrict b, const In* __restrict c,
                                const In* __restrict d, const In* __restrict e, int n) {
  for (int i = 0; i < n; ++i) {
    if constexpr (Size == 3)
      out[i] = static_cast<Acc>(Acc(a[i]) + 2 * Acc(b[i]) + Acc(c[i]));
    else
      out[i] = static_cast<Acc>(Acc(a[i]) + 4 * Acc(b[i]) + 6 * Acc(c[i]) + 4 * Acc(d[i]) + Acc(e[i]));
  }
}

// The row taps of Binomial over 16-bit column sums of 8-bit samples, the
// shift and the byte pack in one pass (sums below 2^16, so no clamp is met).
template <int Size>
[[gnu::noinline]] void BinomialRowToBytes(const uint16_t* __restrict v, uint8_t* __restrict out, int n, int C, int shift) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i sh = _mm_cvtsi32_si128(shift);
  auto at = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i + k * C)); };
  auto sum = [&]() {
    if constexpr (Size == 3) {
      return _mm_add_epi16(_mm_add_epi16(at(0), at(2)), _mm_slli_epi16(at(1), 1));
    } else {
      const __m128i c = at(2);
      return _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(at(0), at(4)), _mm_slli_epi16(_mm_add_epi16(at(1), at(3)), 2)),
                           _mm_add_epi16(_mm_slli_epi16(c, 2), _mm_slli_epi16(c, 1)));
    }
  };
  for (; i + 16 <= n; i += 16) {
    const __m128i lo = _mm_srl_epi16(sum(), sh);
    i += 8;
    const __m128i hi = _mm_srl_epi16(sum(), sh);
    i -= 8;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    const unsigned s = Size == 3 ? v[i] + 2u * v[i + C] + v[i + 2 * C]
                                 : v[i] + 4u * v[i + C] + 6u * v[i + 2 * C] + 4u * v[i + 3 * C] + v[i + 4 * C];
    out[i] = static_cast<uint8_t>(std::min(255u, s >> shift));
  }
}

// The binomial Gaussian as a column pass over the rows and a row pass (exact
// integers, so the result equals the 2-D sum). Acc holds every partial sum:
// 16 bits for 8-bit samples (at most 255 × 256 unsigned, −128 × 256 signed).
// Padded columns q = 0 .. W + 2r − 1 read window column q − r, clamped to the
// image; [qa, qb) need no clamp. Rows are read in place (clamped), and the
// column sums of the clamped columns are copies of the edge columns' sums.
template <int Size, class T, class Acc>
void ConvolveBinomial(const Region& s, const Region& d, int shift) {
  constexpr int r = Size / 2;
  const int C = d.channels, n = d.width * C, wide = (d.width + Size - 1) * C;
  const int qa = std::clamp(r - s.x, 0, d.width + 2 * r), qb = std::clamp(s.imageWidth - s.x + r, qa, d.width + 2 * r);
  std::vector<Acc> vert(wide), acc(n);
  for (int y = 0; y < d.height; ++y) {
    const T* rows[5];
    for (int v = 0; v < Size; ++v) rows[v] = s.Row<const T>(std::clamp(s.y + y + v - r, 0, s.imageHeight - 1) - s.y) + (qa - r) * C;
    Binomial<Size, Acc, T>(vert.data() + qa * C, rows[0], rows[1], rows[2], rows[Size > 3 ? 3 : 0], rows[Size > 3 ? 4 : 0],
                           (qb - qa) * C);
    for (int q = 0; q < qa; ++q)
      for (int c = 0; c < C; ++c) vert[q * C + c] = vert[qa * C + c];
    for (int q = qb; q < d.width + 2 * r; ++q)
      for (int c = 0; c < C; ++c) vert[q * C + c] = vert[(qb - 1) * C + c];
    const Acc* v0 = vert.data();
    if constexpr (std::is_same_v<T, uint8_t>) {
      BinomialRowToBytes<Size>(v0, d.Row<T>(y), n, C, shift);
      continue;
    }
    Binomial<Size, Acc, Acc>(acc.data(), v0, v0 + C, v0 + 2 * C, v0 + (Size > 3 ? 3 : 0) * C, v0 + (Size > 3 ? 4 : 0) * C, n);
    ShiftSaturate<T>(acc.data(), d.Row<T>(y), n, shift);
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
    if (weight * top < (int64_t{1} << 31) && weight < 32768) Convolve<T, int32_t>(s, d, k);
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

// True when the two windows' images may share pixels.
bool Overlap(const Region& a, const Region& b) {
  const uint8_t* a0 = a.data - a.y * a.step - static_cast<ptrdiff_t>(a.x) * a.channels * a.bytes;
  const uint8_t* b0 = b.data - b.y * b.step - static_cast<ptrdiff_t>(b.x) * b.channels * b.bytes;
  return a0 < b0 + b.step * b.imageHeight && b0 < a0 + a.step * a.imageHeight;
}

// out = extreme of a, b, c sample by sample.
template <class T, bool Max>
[[gnu::noinline]] void Extreme3(T* __restrict out, const T* __restrict a, const T* __restrict b, const T* __restrict c,
                                int n) {
  for (int i = 0; i < n; ++i) {
    const T ab = Max ? (a[i] > b[i] ? a[i] : b[i]) : (a[i] < b[i] ? a[i] : b[i]);
    out[i] = Max ? (ab > c[i] ? ab : c[i]) : (ab < c[i] ? ab : c[i]);
  }
}

// Separable 3 × 3 maximum (dilate) or minimum, repeated.
template <class T, bool Max>
void Morph(const Region& s, const Region& d, int iterations) {
  const int C = d.channels, n = d.width * C;
  Region from = s;
  std::vector<T> line(n + 2 * C);
  for (int it = 0; it < iterations; ++it) {
    if (it == 0 && !Overlap(s, d)) {
      // Rows read in place; the line's clamped columns copy the edge columns.
      const int qa = std::clamp(1 - s.x, 0, d.width + 2), qb = std::clamp(s.imageWidth - s.x + 1, qa, d.width + 2);
      for (int y = 0; y < d.height; ++y) {
        auto row = [&](int k) {
          return s.Row<const T>(std::clamp(s.y + y + k - 1, 0, s.imageHeight - 1) - s.y) + (qa - 1) * C;
        };
        Extreme3<T, Max>(line.data() + qa * C, row(0), row(1), row(2), (qb - qa) * C);
        for (int q = 0; q < qa; ++q)
          for (int c = 0; c < C; ++c) line[q * C + c] = line[qa * C + c];
        for (int q = qb; q < d.width + 2; ++q)
          for (int c = 0; c < C; ++c) line[q * C + c] = line[(qb - 1) * C + c];
        Extreme3<T, Max>(d.Row<T>(y), line.data(), line.data() + C, line.data() + 2 * C, n);
      }
      from = d;
      from.x = from.y = 0, from.imageWidth = d.width, from.imageHeight = d.height;
      continue;
    }
    Padded<T> p;
    p.Make(from, 1, 1, 1, 1);
    for (int y = 0; y < d.height; ++y) {
      Extreme3<T, Max>(line.data(), p.Row(y), p.Row(y + 1), p.Row(y + 2), n + 2 * C);
      Extreme3<T, Max>(d.Row<T>(y), line.data(), line.data() + C, line.data() + 2 * C, n);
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
  if (filter == IPL_GAUSSIAN_3x3 || filter == IPL_GAUSSIAN_5x5) {
    Region s, d;
    if (!FilterPair(src, dst, s, d)) return;
    const bool five = filter == IPL_GAUSSIAN_5x5;
    // Rows are read in place, so a destination sharing the source's pixels takes the 2-D path.
    const uint8_t* sEnd = src->imageData + static_cast<ptrdiff_t>(src->widthStep) * src->height;
    const uint8_t* dEnd = dst->imageData + static_cast<ptrdiff_t>(dst->widthStep) * dst->height;
    const bool shared = src->imageData < dEnd && dst->imageData < sEnd;
    fxi::DispatchSample16(s.type, [&](auto t) {
      using T = decltype(t);
      if constexpr (sizeof(T) == 1) {
        if (!shared) {
          using Acc = std::conditional_t<std::is_signed_v<T>, int16_t, uint16_t>;
          if (five) ConvolveBinomial<5, T, Acc>(s, d, 8);
          else ConvolveBinomial<3, T, Acc>(s, d, 4);
          return;
        }
      }
      ConvolveAny(src, dst, IplConvKernel{kFixed[filter].size, kFixed[filter].size, kFixed[filter].size / 2,
                                            kFixed[filter].size / 2, const_cast<int*>(kFixed[filter].values),
                                            kFixed[filter].shift});
    });
    return;
  }
  const Fixed& f = kFixed[filter];
  IplConvKernel k{f.size, f.size, f.size / 2, f.size / 2, const_cast<int*>(f.values), f.shift};
  ConvolveAny(src, dst, k);
}

void iplDilate(IplImage* src, IplImage* dst, int nIterations) { MorphAny<true>(src, dst, nIterations); }
void iplErode(IplImage* src, IplImage* dst, int nIterations) { MorphAny<false>(src, dst, nIterations); }
