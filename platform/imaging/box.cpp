#include "platform/imaging/box.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace fxi {
namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

template <class T>
int64_t MaxAbs() {
  return std::max<int64_t>(std::numeric_limits<T>::max(), -int64_t{std::numeric_limits<T>::min()});
}

template <class T>
bool Valid(const BoxJob& j) {
  if (j.width < 1 || j.height < 1 || j.channels < 1 || j.channels > 4) return false;
  if (j.boxW < 1 || j.boxH < 1 || j.anchorX < 0 || j.anchorX >= j.boxW || j.anchorY < 0 || j.anchorY >= j.boxH)
    return false;
  if (j.bounds.x0 > j.bounds.x1 || j.bounds.y0 > j.bounds.y1 || !j.src || !j.dst) return false;
  const int64_t limit = std::is_signed_v<T> ? (int64_t{1} << 31) - 1 : (int64_t{1} << 32) - 1;
  return int64_t{j.boxW} * j.boxH * MaxAbs<T>() <= limit;
}

// Exact rounded quotient, (x + n/2) / n with ties away from zero.
template <class T>
inline T RoundMean(uint32_t sum, uint32_t n, double inv) {
  if constexpr (std::is_signed_v<T>) {
    int32_t s = static_cast<int32_t>(sum);
    uint32_t a = s < 0 ? 0u - static_cast<uint32_t>(s) : static_cast<uint32_t>(s);
    uint32_t x = a + n / 2;
    int64_t q = static_cast<int64_t>(static_cast<double>(x) * inv);
    int64_t r = int64_t{x} - q * n;
    q += (r >= int64_t{n}) - (r < 0);
    return static_cast<T>(s < 0 ? -q : q);
  } else {
    uint32_t x = sum + n / 2;
    int64_t q = static_cast<int64_t>(static_cast<double>(x) * inv);
    int64_t r = int64_t{x} - q * n;
    q += (r >= int64_t{n}) - (r < 0);
    return static_cast<T>(q);
  }
}

// Running sums: per-column sums over the box's rows, updated by one row in
// and one row out; then the window sums of each output row as differences
// of a prefix sum along the padded row. Arithmetic in uint32_t wraps, which
// keeps window sums exact while they fit 32 bits.
template <class T, int C>
void BoxRun(const BoxJob& j, const uint8_t* src) {
  const int W = j.width, bw = j.boxW;
  // Source columns whose sums the output can reach, clamped to the bounds.
  const int lo = Clamp(-j.anchorX, j.bounds.x0, j.bounds.x1);
  const int hi = Clamp(W - 1 - j.anchorX + bw - 1, j.bounds.x0, j.bounds.x1);
  const int n = hi - lo + 1;
  std::vector<uint32_t> col(static_cast<size_t>(n) * C, 0u);
  std::vector<uint32_t> pre(static_cast<size_t>(W + bw) * C, 0u);
  auto row = [&](int y) {
    return reinterpret_cast<const T*>(src + static_cast<ptrdiff_t>(Clamp(y, j.bounds.y0, j.bounds.y1)) * j.srcStep) +
           static_cast<ptrdiff_t>(lo) * C;
  };
  uint32_t* cs = col.data();
  for (int k = 0; k < j.boxH; ++k) {
    const T* r = row(k - j.anchorY);
    for (int i = 0; i < n * C; ++i) cs[i] += static_cast<uint32_t>(static_cast<int32_t>(r[i]));
  }
  const uint32_t area = static_cast<uint32_t>(j.boxW) * static_cast<uint32_t>(j.boxH);
  const double inv = 1.0 / area;
  for (int y = 0; y < j.height; ++y) {
    // Prefix over padded columns p = 0 .. W + bw − 2, source column clamp(p − ax).
    uint32_t* p = pre.data();
    uint32_t acc[C] = {};
    for (int q = 0; q < W + bw - 1; ++q) {
      int x = Clamp(q - j.anchorX, lo, hi) - lo;
      for (int c = 0; c < C; ++c) {
        acc[c] += cs[x * C + c];
        p[(q + 1) * C + c] = acc[c];
      }
    }
    T* out = reinterpret_cast<T*>(j.dst + static_cast<ptrdiff_t>(y) * j.dstStep);
    for (int i = 0; i < W * C; ++i) out[i] = RoundMean<T>(p[i + bw * C] - p[i], area, inv);
    if (y + 1 < j.height) {
      const T* in = row(y + 1 - j.anchorY + j.boxH - 1);
      const T* gone = row(y - j.anchorY);
      for (int i = 0; i < n * C; ++i)
        cs[i] += static_cast<uint32_t>(static_cast<int32_t>(in[i])) - static_cast<uint32_t>(static_cast<int32_t>(gone[i]));
    }
  }
}

template <class T>
void BoxDispatch(const BoxJob& j, const uint8_t* src) {
  switch (j.channels) {
    case 1: BoxRun<T, 1>(j, src); break;
    case 2: BoxRun<T, 2>(j, src); break;
    case 3: BoxRun<T, 3>(j, src); break;
    default: BoxRun<T, 4>(j, src); break;
  }
}

}  // namespace

bool BoxMean(const BoxJob& j) {
  bool ok = false;
  DispatchSample16(j.type, [&](auto t) {
    using T = decltype(t);
    if (!Valid<T>(j)) return;
    ok = true;
    // Rows the filter reads, relative to src.
    const int y0 = Clamp(-j.anchorY, j.bounds.y0, j.bounds.y1);
    const int y1 = Clamp(j.height - 1 - j.anchorY + j.boxH - 1, j.bounds.y0, j.bounds.y1);
    const int x0 = Clamp(-j.anchorX, j.bounds.x0, j.bounds.x1);
    const int x1 = Clamp(j.width - 1 - j.anchorX + j.boxW - 1, j.bounds.x0, j.bounds.x1);
    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(x1 - x0 + 1) * j.channels * ptrdiff_t{sizeof(T)};
    // In place (or overlapping): filter from a copy of the rows read.
    auto span = [](const uint8_t* base, ptrdiff_t step, int first, int last, ptrdiff_t begin, ptrdiff_t len) {
      const uint8_t* a = base + first * step + begin;
      const uint8_t* b = base + last * step + begin;
      return std::pair<const uint8_t*, const uint8_t*>(std::min(a, b), std::max(a, b) + len);
    };
    const ptrdiff_t px = ptrdiff_t{sizeof(T)} * j.channels;
    auto s = span(j.src, j.srcStep, y0, y1, x0 * px, rowBytes);
    auto d = span(j.dst, j.dstStep, 0, j.height - 1, 0, j.width * px);
    if (s.first < d.second && d.first < s.second) {
      std::vector<uint8_t> copy(static_cast<size_t>(y1 - y0 + 1) * rowBytes);
      for (int y = y0; y <= y1; ++y)
        std::memcpy(copy.data() + (y - y0) * rowBytes, j.src + y * j.srcStep + x0 * px, rowBytes);
      BoxJob c = j;
      c.src = copy.data() - y0 * rowBytes - x0 * px;  // rebased: never dereferenced outside the copy
      c.srcStep = rowBytes;
      BoxDispatch<T>(c, c.src);
    } else {
      BoxDispatch<T>(j, j.src);
    }
  });
  return ok;
}

bool BoxMeanReference(const BoxJob& j) {
  bool ok = false;
  DispatchSample16(j.type, [&](auto t) {
    using T = decltype(t);
    if (!Valid<T>(j)) return;
    ok = true;
    const int64_t n = int64_t{j.boxW} * j.boxH;
    for (int y = 0; y < j.height; ++y) {
      T* out = reinterpret_cast<T*>(j.dst + y * j.dstStep);
      for (int x = 0; x < j.width; ++x)
        for (int c = 0; c < j.channels; ++c) {
          int64_t sum = 0;
          for (int v = 0; v < j.boxH; ++v) {
            int sy = Clamp(y - j.anchorY + v, j.bounds.y0, j.bounds.y1);
            const T* r = reinterpret_cast<const T*>(j.src + sy * j.srcStep);
            for (int u = 0; u < j.boxW; ++u) sum += r[Clamp(x - j.anchorX + u, j.bounds.x0, j.bounds.x1) * j.channels + c];
          }
          int64_t q = sum >= 0 ? (sum + n / 2) / n : -((-sum + n / 2) / n);
          out[x * j.channels + c] = static_cast<T>(q);
        }
    }
  });
  return ok;
}

}  // namespace fxi
