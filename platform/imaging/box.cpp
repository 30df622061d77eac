#include "platform/imaging/box.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/imaging/divide.h"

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
  const int64_t area = int64_t{j.boxW} * j.boxH;
  return area * MaxAbs<T>() + area / 2 <= limit;
}

// p[(q + 1)·C + c] = Σ over padded columns 0..q of the column sums:
// columns below qa repeat the first sum, columns from qb the last, and
// column q in [qa, qb) is sum q − shift.
template <int C>
inline void Prefix(const uint32_t* __restrict cs, uint32_t* __restrict p, int qa, int qb, int padded, int shift, int n) {
#if defined(__SSE2__)
  if constexpr (C == 4) {
    __m128i acc = _mm_setzero_si128();
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cs));
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cs + (n - 1) * 4));
    int q = 0;
    for (; q < qa; ++q) acc = _mm_add_epi32(acc, first), _mm_storeu_si128(reinterpret_cast<__m128i*>(p + (q + 1) * 4), acc);
    for (; q < qb; ++q) {
      acc = _mm_add_epi32(acc, _mm_loadu_si128(reinterpret_cast<const __m128i*>(cs + (q - shift) * 4)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + (q + 1) * 4), acc);
    }
    for (; q < padded; ++q) acc = _mm_add_epi32(acc, last), _mm_storeu_si128(reinterpret_cast<__m128i*>(p + (q + 1) * 4), acc);
    return;
  }
#endif
  uint32_t acc[C] = {};
  int q = 0;
  for (; q < qa; ++q)
    for (int c = 0; c < C; ++c) p[(q + 1) * C + c] = acc[c] += cs[c];
  for (; q < qb; ++q)
    for (int c = 0; c < C; ++c) p[(q + 1) * C + c] = acc[c] += cs[(q - shift) * C + c];
  for (; q < padded; ++q)
    for (int c = 0; c < C; ++c) p[(q + 1) * C + c] = acc[c] += cs[(n - 1) * C + c];
}

// Rounded mean of a window sum: (x + n/2) / n, ties away from zero.
template <class T>
inline T RoundMean(uint32_t sum, const Divider& div) {
  const uint32_t half = div.divisor() / 2;
  if constexpr (std::is_signed_v<T>) {
    const int32_t s = static_cast<int32_t>(sum);
    const uint32_t a = s < 0 ? 0u - static_cast<uint32_t>(s) : static_cast<uint32_t>(s);
    const int32_t q = static_cast<int32_t>(div(a + half));
    return static_cast<T>(s < 0 ? -q : q);
  } else {
    return static_cast<T>(div(sum + half));
  }
}

// The source columns lo..hi (n of them) whose sums the output can reach,
// clamped to the bounds; the padded row's length, where padded column q reads
// source column clamp(q − anchor), and the padded columns qa..qb − 1 that
// hold those n sums.
struct Columns {
  int lo, hi, n, padded, qa, qb;
};
Columns SumColumns(const BoxJob& j) {
  const int W = j.width, bw = j.boxW, ax = j.anchorX;
  const int lo = Clamp(-ax, j.bounds.x0, j.bounds.x1);
  const int hi = Clamp(W - 1 - ax + bw - 1, j.bounds.x0, j.bounds.x1);
  const int padded = W + bw - 1;
  const int qa = Clamp(lo + ax, 0, padded);
  return {lo, hi, hi - lo + 1, padded, qa, Clamp(hi + ax + 1, qa, padded)};
}

// Running sums: per-column sums over the box's rows, updated by one row in
// and one row out; then the window sums of each output row as differences
// of a prefix sum along the padded row. Arithmetic in uint32_t wraps, which
// keeps window sums exact while they fit 32 bits.
template <class T, int C>
void BoxRun(const BoxJob& j, const uint8_t* src) {
  const int W = j.width, bw = j.boxW, ax = j.anchorX;
  const auto [lo, hi, n, padded, qa, qb] = SumColumns(j);
  std::vector<uint32_t> col(static_cast<size_t>(n) * C, 0u);
  std::vector<uint32_t> pre(static_cast<size_t>(padded + 1) * C, 0u);
  auto row = [&](int y) {
    return reinterpret_cast<const T*>(src + static_cast<ptrdiff_t>(Clamp(y, j.bounds.y0, j.bounds.y1)) * j.srcStep) +
           static_cast<ptrdiff_t>(lo) * C;
  };
  uint32_t* __restrict cs = col.data();
  for (int k = 0; k < j.boxH; ++k) {
    const T* __restrict r = row(k - j.anchorY);
    for (int i = 0; i < n * C; ++i) cs[i] += static_cast<uint32_t>(static_cast<int32_t>(r[i]));
  }
  const uint32_t area = static_cast<uint32_t>(j.boxW) * static_cast<uint32_t>(j.boxH);
  const Divider div(area);
  // 8-bit sums below 2^24: the single-precision quotients, sixteen at a time.
  const bool small = std::is_same_v<T, uint8_t> && int64_t{area} * 255 + area / 2 < (int64_t{1} << 24);
  const SmallDivider smallDiv(area);
  std::vector<int32_t> sums(small ? static_cast<size_t>(W) * C : 0);
  for (int y = 0; y < j.height; ++y) {
    uint32_t* __restrict p = pre.data();
    Prefix<C>(cs, p, qa, qb, padded, ax + lo, n);
    T* __restrict out = reinterpret_cast<T*>(j.dst + static_cast<ptrdiff_t>(y) * j.dstStep);
    const uint32_t* __restrict pw = p + bw * C;
    if (small) {
      int32_t* __restrict win = sums.data();
      for (int i = 0; i < W * C; ++i) win[i] = static_cast<int32_t>(pw[i] - p[i]);
      DivideToBytes(win, reinterpret_cast<uint8_t*>(out), W * C, smallDiv, static_cast<int32_t>(area / 2),
                    static_cast<int32_t>(area * 255), false);
    } else {
      for (int i = 0; i < W * C; ++i) out[i] = RoundMean<T>(pw[i] - p[i], div);
    }
    if (y + 1 < j.height) {
      const T* __restrict in = row(y + 1 - j.anchorY + j.boxH - 1);
      const T* __restrict gone = row(y - j.anchorY);
      for (int i = 0; i < n * C; ++i)
        cs[i] += static_cast<uint32_t>(static_cast<int32_t>(in[i])) - static_cast<uint32_t>(static_cast<int32_t>(gone[i]));
    }
  }
}

// 8-bit boxes of up to 257 rows: column sums in 16 bits (exact, since
// 257 × 255 < 2^16; updates wrap and come back). Window sums of at most 256
// samples stay in 16 bits as well, larger ones in 32.

// b[i] += in[i] − gone[i] in 16-bit lanes.
inline void ColumnUpdate16(uint16_t* __restrict b, const uint8_t* __restrict in, const uint8_t* __restrict gone, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i z = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gone + i));
    __m128i* o = reinterpret_cast<__m128i*>(b + i);
    const __m128i lo = _mm_sub_epi16(_mm_unpacklo_epi8(a, z), _mm_unpacklo_epi8(g, z));
    const __m128i hi = _mm_sub_epi16(_mm_unpackhi_epi8(a, z), _mm_unpackhi_epi8(g, z));
    _mm_storeu_si128(o, _mm_add_epi16(_mm_loadu_si128(o), lo));
    _mm_storeu_si128(o + 1, _mm_add_epi16(_mm_loadu_si128(o + 1), hi));
  }
#endif
  for (; i < n; ++i) b[i] = static_cast<uint16_t>(b[i] + in[i] - gone[i]);
}

// w[i] = Σ b[i + u·C], u = 0 .. bw − 1, in 16-bit lanes (narrow boxes).
template <int C>
inline void WindowDirect16(const uint16_t* __restrict b, uint16_t* __restrict w, int n, int bw) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 8 <= n; i += 8) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    for (int u = 1; u < bw; ++u) s = _mm_add_epi16(s, _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + u * C)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w + i), s);
  }
#endif
  for (; i < n; ++i) {
    uint16_t s = 0;
    for (int u = 0; u < bw; ++u) s = static_cast<uint16_t>(s + b[i + u * C]);
    w[i] = s;
  }
}

// Inclusive running sum along the padded row per channel: p[C + i] =
// Σ b[i − k·C], k >= 0, with p[0 .. C) = 0; Acc is uint16_t (wrapping) or
// uint32_t. One- and four-channel rows scan inside SSE2 registers.
template <int C, class Acc>
inline void Scan(const uint16_t* __restrict b, Acc* __restrict p, int n) {
  for (int c = 0; c < C; ++c) p[c] = 0;
  int i = 0;
#if defined(__SSE2__)
  if constexpr (C == 1 || C == 4) {
    const __m128i z = _mm_setzero_si128();
    if constexpr (std::is_same_v<Acc, uint16_t>) {
      __m128i carry = z;
      for (; i + 8 <= n; i += 8) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        if constexpr (C == 1) {
          x = _mm_add_epi16(x, _mm_slli_si128(x, 2));
          x = _mm_add_epi16(x, _mm_slli_si128(x, 4));
        }
        x = _mm_add_epi16(_mm_add_epi16(x, _mm_slli_si128(x, 8)), carry);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + C + i), x);
        carry = C == 1 ? _mm_unpackhi_epi64(_mm_shufflehi_epi16(x, 0xFF), _mm_shufflehi_epi16(x, 0xFF))
                       : _mm_unpackhi_epi64(x, x);
      }
    } else {
      __m128i carry = z;
      for (; i + 8 <= n; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i lo = _mm_unpacklo_epi16(x, z), hi = _mm_unpackhi_epi16(x, z);
        if constexpr (C == 1) {
          lo = _mm_add_epi32(lo, _mm_slli_si128(lo, 4));
          lo = _mm_add_epi32(lo, _mm_slli_si128(lo, 8));
          hi = _mm_add_epi32(hi, _mm_slli_si128(hi, 4));
          hi = _mm_add_epi32(hi, _mm_slli_si128(hi, 8));
          lo = _mm_add_epi32(lo, carry);
          hi = _mm_add_epi32(hi, _mm_shuffle_epi32(lo, 0xFF));
          carry = _mm_shuffle_epi32(hi, 0xFF);
        } else {
          lo = _mm_add_epi32(lo, carry);
          hi = _mm_add_epi32(hi, lo);
          carry = hi;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + C + i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + C + i + 4), hi);
      }
    }
  }
#endif
  for (; i < n; ++i) p[C + i] = static_cast<Acc>(p[i] + b[i]);
}

// w[i] = a[i + d] − a[i] in 16-bit lanes, wrapping.
inline void Differences16(const uint16_t* __restrict a, uint16_t* __restrict w, int n, int d) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 8 <= n; i += 8)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w + i),
                     _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + d)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i))));
#endif
  for (; i < n; ++i) w[i] = static_cast<uint16_t>(a[i + d] - a[i]);
}

template <int C>
void BoxRun8(const BoxJob& j, const uint8_t* src) {
  const int W = j.width, bw = j.boxW;
  const auto [lo, hi, n, padded, qa, qb] = SumColumns(j);
  // b[q] is padded column q: qa copies of the first sum, the n running sums,
  // then copies of the last (qa == qb only when n == 1, one column extra).
  const int cols = qa + n + (padded - qb);
  std::vector<uint16_t> bufB(static_cast<size_t>(cols) * C, 0);
  uint16_t* __restrict b = bufB.data();
  uint16_t* __restrict run = b + static_cast<ptrdiff_t>(qa) * C;
  auto row = [&](int y) {
    return src + static_cast<ptrdiff_t>(Clamp(y, j.bounds.y0, j.bounds.y1)) * j.srcStep + static_cast<ptrdiff_t>(lo) * C;
  };
  for (int k = 0; k < j.boxH; ++k) {
    const uint8_t* r = row(k - j.anchorY);
    for (int i = 0; i < n * C; ++i) run[i] = static_cast<uint16_t>(run[i] + r[i]);
  }
  const uint32_t area = static_cast<uint32_t>(bw) * static_cast<uint32_t>(j.boxH);
  const bool narrow = area <= 256;  // area × 255 + area / 2 < 2^16
  const int m = W * C;
  std::vector<uint16_t> win16(narrow ? m : 0), scan16(narrow && bw > 8 ? static_cast<size_t>(padded + 1) * C : 0);
  std::vector<uint32_t> scan32(narrow ? 0 : static_cast<size_t>(padded + 1) * C);
  for (int y = 0; y < j.height; ++y) {
    for (int q = 0; q < qa; ++q)
      for (int c = 0; c < C; ++c) b[q * C + c] = run[c];
    for (int q = qa + n; q < cols; ++q)
      for (int c = 0; c < C; ++c) b[q * C + c] = run[(n - 1) * C + c];
    uint8_t* out = j.dst + static_cast<ptrdiff_t>(y) * j.dstStep;
    if (narrow) {
      if (bw <= 8) {
        WindowDirect16<C>(b, win16.data(), m, bw);
      } else {
        Scan<C, uint16_t>(b, scan16.data(), padded * C);
        Differences16(scan16.data(), win16.data(), m, bw * C);
      }
      DivideToBytes16(win16.data(), out, m, static_cast<uint16_t>(area), static_cast<uint16_t>(area / 2), false);
    } else {
      Scan<C, uint32_t>(b, scan32.data(), padded * C);
      WindowMeans(scan32.data(), bw * C, out, m, area);
    }
    if (y + 1 < j.height) ColumnUpdate16(run, row(y + 1 - j.anchorY + j.boxH - 1), row(y - j.anchorY), n * C);
  }
}

template <class T>
void BoxDispatch(const BoxJob& j, const uint8_t* src) {
  if constexpr (std::is_same_v<T, uint8_t>) {
    if (j.boxH <= 257 && int64_t{j.boxW} * j.boxH * 255 + int64_t{j.boxW} * j.boxH / 2 < (int64_t{1} << 24)) {
      switch (j.channels) {
        case 1: BoxRun8<1>(j, src); return;
        case 2: BoxRun8<2>(j, src); return;
        case 3: BoxRun8<3>(j, src); return;
        default: BoxRun8<4>(j, src); return;
      }
    }
  }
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
