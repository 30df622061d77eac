// Grey dilation of 4-byte pixels over an arbitrary mask.
//
// Each mask row is split into runs of set elements. A run of length L is the
// maximum of two windows of 2^k pixels (2^k <= L < 2^(k+1)) that cover it, so
// every source row is prepared once as a table of window maxima for
// k = 0..K (each level from the one before), and an output row is then two
// byte-wise maxima per run, whatever the run lengths are. Bands of rows keep
// rings of their own.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/bands/bands.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/simd.h"
#include "platform/imaging/lib_view.h"

namespace fxi {
namespace {

struct Run {
  int v, u0, length, level;
};

int FloorLog2(int n) {
  int k = 0;
  while ((2 << k) <= n) ++k;
  return k;
}

bool MaskOk(const uint8_t* mask, Size maskSize, int ax, int ay) {
  return mask != nullptr && maskSize.width >= 1 && maskSize.height >= 1 && maskSize.width <= 1 << 14 &&
         maskSize.height <= 1 << 14 && ax >= 0 && ax < maskSize.width && ay >= 0 && ay < maskSize.height;
}

[[gnu::always_inline]] inline void Max2Of(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b, int n) {
  for (int i = 0; i < n; ++i) out[i] = a[i] > b[i] ? a[i] : b[i];
}

[[gnu::always_inline]] inline void Max3Of(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b, int n) {
  for (int i = 0; i < n; ++i) {
    const uint8_t m = a[i] > b[i] ? a[i] : b[i];
    out[i] = out[i] > m ? out[i] : m;
  }
}

// The same loops compiled for AVX2.
FXI_WIDE [[gnu::noinline]] void Max2Wide(uint8_t* __restrict out, const uint8_t* __restrict a,
                                         const uint8_t* __restrict b, int n) {
  Max2Of(out, a, b, n);
}

FXI_WIDE [[gnu::noinline]] void Max3Wide(uint8_t* __restrict out, const uint8_t* __restrict a,
                                         const uint8_t* __restrict b, int n) {
  Max3Of(out, a, b, n);
}

[[gnu::noinline]] void Max2(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b, int n) {
  if (WideVectors()) Max2Wide(out, a, b, n);
  else Max2Of(out, a, b, n);
}

[[gnu::noinline]] void Max3(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b, int n) {
  if (WideVectors()) Max3Wide(out, a, b, n);
  else Max3Of(out, a, b, n);
}

#if defined(__SSE2__)
// The larger of two windows' 16 bytes from byte i.
inline __m128i Pair(const uint8_t* a, const uint8_t* b, int i) {
  return _mm_max_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
}

// An output piece as the maximum of every run's two windows at once, the
// piece held in registers while the runs pass: out[t] = max over r of
// a[r][off + t], b[r][off + t]. Returns how many bytes (a multiple of 16) it wrote.
[[gnu::noinline]] int MaxOfRunsSse2(uint8_t* out, const uint8_t* const* a, const uint8_t* const* b, int runs, int off,
                                    int n) {
  int t = 0;
  for (; t + 64 <= n; t += 64) {
    const int i = off + t;
    __m128i m0 = Pair(a[0], b[0], i), m1 = Pair(a[0], b[0], i + 16);
    __m128i m2 = Pair(a[0], b[0], i + 32), m3 = Pair(a[0], b[0], i + 48);
    for (int r = 1; r < runs; ++r) {
      m0 = _mm_max_epu8(m0, Pair(a[r], b[r], i));
      m1 = _mm_max_epu8(m1, Pair(a[r], b[r], i + 16));
      m2 = _mm_max_epu8(m2, Pair(a[r], b[r], i + 32));
      m3 = _mm_max_epu8(m3, Pair(a[r], b[r], i + 48));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t), m0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t + 16), m1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t + 32), m2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t + 48), m3);
  }
  for (; t + 16 <= n; t += 16) {
    __m128i m = Pair(a[0], b[0], off + t);
    for (int r = 1; r < runs; ++r) m = _mm_max_epu8(m, Pair(a[r], b[r], off + t));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t), m);
  }
  return t;
}

// The larger of two windows' 32 bytes from byte i.
FXI_WIDE [[gnu::always_inline]] inline __m256i PairWide(const uint8_t* a, const uint8_t* b, int i) {
  return _mm256_max_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i)),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)));
}

// The same in 256-bit registers (a multiple of 32 bytes).
FXI_WIDE [[gnu::noinline]] int MaxOfRunsAvx2(uint8_t* out, const uint8_t* const* a, const uint8_t* const* b, int runs,
                                             int off, int n) {
  int t = 0;
  for (; t + 128 <= n; t += 128) {
    const int i = off + t;
    __m256i m0 = PairWide(a[0], b[0], i), m1 = PairWide(a[0], b[0], i + 32);
    __m256i m2 = PairWide(a[0], b[0], i + 64), m3 = PairWide(a[0], b[0], i + 96);
    for (int r = 1; r < runs; ++r) {
      m0 = _mm256_max_epu8(m0, PairWide(a[r], b[r], i));
      m1 = _mm256_max_epu8(m1, PairWide(a[r], b[r], i + 32));
      m2 = _mm256_max_epu8(m2, PairWide(a[r], b[r], i + 64));
      m3 = _mm256_max_epu8(m3, PairWide(a[r], b[r], i + 96));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + t), m0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + t + 32), m1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + t + 64), m2);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + t + 96), m3);
  }
  for (; t + 32 <= n; t += 32) {
    __m256i m = PairWide(a[0], b[0], off + t);
    for (int r = 1; r < runs; ++r) m = _mm256_max_epu8(m, PairWide(a[r], b[r], off + t));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + t), m);
  }
  return t;
}
#endif

// The first bytes of an output piece through the vector kernels above; the
// rest is left to the run-by-run loop. Returns how many.
int MaxOfRuns(uint8_t* out, const uint8_t* const* a, const uint8_t* const* b, int runs, int off, int n) {
#if defined(__SSE2__)
  const int t = WideVectors() ? MaxOfRunsAvx2(out, a, b, runs, off, n) : 0;
  return t + MaxOfRunsSse2(out + t, a, b, runs, off + t, n - t);
#else
  return 0;
#endif
}

}  // namespace

bool DilateMaskBordered_8u_C4R(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst, int dstStep, Size roi,
                               int top, int left, const uint8_t* mask, Size maskSize, int anchorX, int anchorY) {
  if (!ViewOk(src, srcStep, srcRoi, 4) || !ViewOk(dst, dstStep, roi, 4) || !MaskOk(mask, maskSize, anchorX, anchorY) ||
      top < 0 || left < 0 || int64_t{top} + srcRoi.height > roi.height || int64_t{left} + srcRoi.width > roi.width)
    return false;
  const int mw = maskSize.width, mh = maskSize.height, W = roi.width, H = roi.height;
  const int sw = srcRoi.width, sh = srcRoi.height;
  std::vector<Run> runs;
  int levels = 1;
  for (int v = 0; v < mh; ++v) {
    const uint8_t* m = mask + static_cast<size_t>(v) * mw;
    for (int u = 0; u < mw;) {
      if (m[u] == 0) {
        ++u;
        continue;
      }
      int e = u;
      while (e < mw && m[e] != 0) ++e;
      const int k = FloorLog2(e - u);
      runs.push_back({v, u, e - u, k});
      levels = std::max(levels, k + 1);
      u = e;
    }
  }
  if (runs.empty()) return false;

  // Padded row: pixel j is bordered column clamp(j - anchorX); level k at j is
  // the maximum of padded pixels j .. j + 2^k - 1.
  const int padded = W + mw - 1;
  const size_t levelBytes = static_cast<size_t>(padded) * 4;
  const size_t rowBytes = levelBytes * static_cast<size_t>(levels);
  // Each band holds its own ring of prepared rows (in bands while the rings
  // take 32 MB at most); a ring that cannot be had is std::bad_alloc on the
  // calling thread, once every band is over.
  std::atomic<bool> ok{true};
  // Output rows in blocks of kBlock, each block in pieces of kPiece bytes
  // across its rows, so that the prepared rows' pieces stay in the cache
  // while the block's rows read them; the ring holds every row a block reads.
  constexpr int kBlock = 8, kPiece = 1024;
  const int slots = mh + kBlock - 1;
  const size_t ringBytes = rowBytes * static_cast<size_t>(slots);
  const size_t count = runs.size();
  auto band = [&](int first, int end) {
    std::unique_ptr<uint8_t[]> ring(new (std::nothrow) uint8_t[ringBytes]);
    std::unique_ptr<int[]> held(new (std::nothrow) int[static_cast<size_t>(slots)]);  // padded row in each slot
    std::unique_ptr<const uint8_t*[]> sides(new (std::nothrow) const uint8_t*[2 * count * kBlock]);
    if (!ring || !held || !sides) {
      ok = false;
      return;
    }
    std::fill(held.get(), held.get() + slots, -1);
    auto Prepare = [&](int i) -> const uint8_t* {
      const size_t slot = static_cast<size_t>(i % slots);
      uint8_t* base = ring.get() + slot * rowBytes;
      if (held[slot] == i) return base;
      held[slot] = i;
      // Row i - anchorY of the bordered picture: the block's row, its edge
      // pixels replicated left of it and right of it.
      const uint8_t* row = RowOf(src, srcStep, std::clamp(i - anchorY, top, top + sh - 1) - top);
      const int x0 = anchorX + left;
      for (int j = 0; j < x0; ++j) std::memcpy(base + j * 4, row, 4);
      std::memcpy(base + x0 * 4, row, static_cast<size_t>(sw) * 4);
      for (int j = x0 + sw; j < padded; ++j) std::memcpy(base + j * 4, row + (sw - 1) * 4, 4);
      for (int k = 1; k < levels; ++k) {
        const int span = 1 << (k - 1), count = padded - (1 << k) + 1;
        if (count < 1) break;
        uint8_t* prev = base + levelBytes * static_cast<size_t>(k - 1);
        Max2(base + levelBytes * static_cast<size_t>(k), prev, prev + span * 4, count * 4);
      }
      return base;
    };
    const int n = W * 4;
    for (int y0 = first; y0 < end; y0 += kBlock) {
      const int y1 = std::min(end, y0 + kBlock);
      // Each row's two windows of each run.
      for (int y = y0; y < y1; ++y) {
        const uint8_t** a = sides.get() + 2 * count * static_cast<size_t>(y - y0);
        const uint8_t** b = a + count;
        for (size_t j = 0; j < count; ++j) {
          const Run& r = runs[j];
          const uint8_t* level = Prepare(y + r.v) + levelBytes * static_cast<size_t>(r.level);
          a[j] = level + static_cast<size_t>(r.u0) * 4;
          b[j] = level + static_cast<size_t>(r.u0 + r.length - (1 << r.level)) * 4;
        }
      }
      for (int t0 = 0; t0 < n; t0 += kPiece) {
        const int m = std::min(kPiece, n - t0);
        for (int y = y0; y < y1; ++y) {
          const uint8_t** a = sides.get() + 2 * count * static_cast<size_t>(y - y0);
          const uint8_t** b = a + count;
          uint8_t* out = RowOf(dst, dstStep, y) + t0;
          const int t = MaxOfRuns(out, a, b, static_cast<int>(count), t0, m);
          // The piece's last bytes run by run.
          for (size_t j = 0; j < count; ++j) {
            if (j == 0) Max2(out + t, a[j] + t0 + t, b[j] + t0 + t, m - t);
            else Max3(out + t, a[j] + t0 + t, b[j] + t0 + t, m - t);
          }
        }
      }
    }
  };
  if (ringBytes <= (size_t{32} << 20) / static_cast<size_t>(std::clamp(fxbands::FxWorkerCount.load(), 1, 8)))
    fxbands::RunRowBands(H, band);
  else band(0, H);
  if (!ok) throw std::bad_alloc();
  return true;
}

bool DilateMask_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const uint8_t* mask,
                       Size maskSize, int anchorX, int anchorY) {
  return DilateMaskBordered_8u_C4R(src, srcStep, roi, dst, dstStep, roi, 0, 0, mask, maskSize, anchorX, anchorY);
}

namespace reference {
bool DilateMask_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const uint8_t* mask,
                       Size maskSize, int ax, int ay) {
  if (!ViewOk(src, srcStep, roi, 4) || !ViewOk(dst, dstStep, roi, 4) || !MaskOk(mask, maskSize, ax, ay)) return false;
  if (std::none_of(mask, mask + static_cast<size_t>(maskSize.width) * maskSize.height, [](uint8_t m) { return m; }))
    return false;
  std::vector<uint8_t> out(static_cast<size_t>(roi.width) * roi.height * 4);
  for (int y = 0; y < roi.height; ++y)
    for (int x = 0; x < roi.width; ++x)
      for (int c = 0; c < 4; ++c) {
        uint8_t m = 0;
        for (int v = 0; v < maskSize.height; ++v)
          for (int u = 0; u < maskSize.width; ++u)
            if (mask[static_cast<size_t>(v) * maskSize.width + u] != 0)
              m = std::max(m, RowOf(src, srcStep, std::clamp(y - ay + v, 0, roi.height - 1))
                                  [std::clamp(x - ax + u, 0, roi.width - 1) * 4 + c]);
        out[(static_cast<size_t>(y) * roi.width + x) * 4 + c] = m;
      }
  for (int y = 0; y < roi.height; ++y)
    std::copy_n(out.data() + static_cast<size_t>(y) * roi.width * 4, roi.width * 4, RowOf(dst, dstStep, y));
  return true;
}
}  // namespace reference

}  // namespace fxi
