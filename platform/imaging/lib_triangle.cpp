// The row and column filters' fast path for triangle kernels: running box
// sums in 32-bit unsigned arithmetic (differences of sums that wrap are
// still exact while every true sum stays below 2^32: kernels up to 4096
// taps), then the generic path's rounding, clamping and byte writing.
#include "platform/imaging/triangle.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/bands/bands.h"
#include "platform/imaging/divide.h"
#include "platform/imaging/lib_view.h"
#include "platform/imaging/simd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fxi {
namespace {

// Bytes of a column block at most: its three running sums stay in cache.
constexpr int kBlock = 2048;

#if defined(__i386__) || defined(__x86_64__)
// Sums to bytes for sums below 2^24 in eight lanes: the same single-precision
// quotient and correction as DivideToBytes, 32 sums a step; answers how many
// it wrote (a multiple of 32, so the fourth bytes keep their place).
FXI_WIDE inline __m256i QuotientsWide(const uint32_t* at, __m256 nv, __m256 inv, __m256i hv, __m256i lim) {
  const __m256i c = _mm256_min_epu32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), lim);
  const __m256i pos = _mm256_cmpgt_epi32(c, _mm256_setzero_si256());
  const __m256 fx = _mm256_cvtepi32_ps(_mm256_add_epi32(c, hv));
  __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(fx, inv));
  const __m256 r = _mm256_sub_ps(fx, _mm256_mul_ps(_mm256_cvtepi32_ps(q), nv));
  q = _mm256_sub_epi32(q, _mm256_castps_si256(_mm256_cmp_ps(r, nv, _CMP_GE_OQ)));
  q = _mm256_add_epi32(q, _mm256_castps_si256(_mm256_cmp_ps(r, _mm256_setzero_ps(), _CMP_LT_OQ)));
  return _mm256_and_si256(q, pos);
}
FXI_WIDE [[gnu::noinline]] int BytesWide(const uint32_t* __restrict sums, uint8_t* __restrict out, int n,
                                         uint32_t divisor, uint32_t half, uint32_t limit, bool keep) {
  const __m256 nv = _mm256_set1_ps(static_cast<float>(divisor)), inv = _mm256_set1_ps(1.0f / static_cast<float>(divisor));
  const __m256i hv = _mm256_set1_epi32(static_cast<int32_t>(half)), lim = _mm256_set1_epi32(static_cast<int32_t>(limit));
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
  int j = 0;
  for (; j + 32 <= n; j += 32) {
    const __m256i lo = _mm256_packs_epi32(QuotientsWide(sums + j, nv, inv, hv, lim),
                                          QuotientsWide(sums + j + 8, nv, inv, hv, lim));
    const __m256i hi = _mm256_packs_epi32(QuotientsWide(sums + j + 16, nv, inv, hv, lim),
                                          QuotientsWide(sums + j + 24, nv, inv, hv, lim));
    __m256i v = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(lo, hi), order);
    __m256i* o = reinterpret_cast<__m256i*>(out + j);
    if (keep) v = _mm256_blendv_epi8(v, _mm256_loadu_si256(o), alpha);
    _mm256_storeu_si256(o, v);
  }
  return j;
}
#else
int BytesWide(const uint32_t*, uint8_t*, int, uint32_t, uint32_t, uint32_t, bool) { return 0; }
#endif

// Sums to bytes exactly as the generic path: (s + divisor / 2) / divisor
// for s > 0, 0 for s = 0, at most 255; the fourth byte kept for AC4.
class Bytes {
 public:
  Bytes(int divisor, bool keepFourth, int n)
      : div_(static_cast<uint32_t>(divisor)), small_div_(static_cast<uint32_t>(divisor)),
        half_(static_cast<uint32_t>(divisor) / 2), keep_(keepFourth), tmp_(static_cast<size_t>(n)) {
    small_ = int64_t{255} * divisor + half_ < (int64_t{1} << 24) && divisor < (1 << 24);
    limit_ = small_ ? static_cast<uint32_t>(std::min<int64_t>(int64_t{256} * divisor, (int64_t{1} << 24) - 1 - half_))
                    : static_cast<uint32_t>(std::min<int64_t>(int64_t{256} * divisor,
                                                              int64_t{std::numeric_limits<uint32_t>::max()} - half_));
  }
  // `at`: where this call's piece of the scratch starts (bands write apart).
  void Write(const uint32_t* __restrict sums, uint8_t* out, int n, size_t at) {
    if (small_) {
      const int done = wide_ ? BytesWide(sums, out, n, small_div_.divisor(), half_, limit_, keep_) : 0;
      sums += done, out += done, n -= done;
      int32_t* __restrict t = tmp_.data() + at;
      for (int j = 0; j < n; ++j) t[j] = static_cast<int32_t>(std::min(sums[j], limit_));
      DivideToBytes(t, out, n, small_div_, static_cast<int32_t>(half_), static_cast<int32_t>(limit_), keep_);
      return;
    }
    for (int j = 0; j < n; ++j) {
      if (keep_ && (j & 3) == 3) continue;
      const uint32_t s = sums[j];
      const uint32_t q = s == 0 ? 0 : div_(std::min(s, limit_) + half_);
      out[j] = static_cast<uint8_t>(std::min<uint32_t>(q, 255));
    }
  }

 private:

  Divider div_;
  SmallDivider small_div_;
  uint32_t half_, limit_;
  bool keep_, small_ = false, wide_ = WideVectors();
  std::vector<int32_t> tmp_;
};

[[gnu::noinline]] void AddRow(uint32_t* __restrict acc, const uint8_t* __restrict in, int n) {
  for (int j = 0; j < n; ++j) acc[j] += in[j];
}
[[gnu::noinline]] void SlideRow(uint32_t* __restrict acc, const uint8_t* __restrict in, const uint8_t* __restrict out,
                                int n) {
  for (int j = 0; j < n; ++j) acc[j] += static_cast<uint32_t>(in[j]) - static_cast<uint32_t>(out[j]);
}
// One output row further down a column band: the leading box sum takes its
// next row, the total gains it and loses the trailing box sum, which then
// moves on by one row.
inline void SlideBoxesOf(uint32_t* __restrict total, uint32_t* __restrict lead, uint32_t* __restrict trail,
                         const uint8_t* __restrict lead_in, const uint8_t* __restrict lead_out,
                         const uint8_t* __restrict trail_in, const uint8_t* __restrict trail_out, int n) {
  for (int j = 0; j < n; ++j) {
    lead[j] += static_cast<uint32_t>(lead_in[j]) - static_cast<uint32_t>(lead_out[j]);
    total[j] += lead[j] - trail[j];
    trail[j] += static_cast<uint32_t>(trail_in[j]) - static_cast<uint32_t>(trail_out[j]);
  }
}
[[gnu::noinline]] void SlideBoxes(uint32_t* total, uint32_t* lead, uint32_t* trail, const uint8_t* lead_in,
                                  const uint8_t* lead_out, const uint8_t* trail_in, const uint8_t* trail_out, int n) {
  SlideBoxesOf(total, lead, trail, lead_in, lead_out, trail_in, trail_out, n);
}
FXI_WIDE [[gnu::noinline]] void SlideBoxesWide(uint32_t* total, uint32_t* lead, uint32_t* trail,
                                               const uint8_t* lead_in, const uint8_t* lead_out,
                                               const uint8_t* trail_in, const uint8_t* trail_out, int n) {
  SlideBoxesOf(total, lead, trail, lead_in, lead_out, trail_in, trail_out, n);
}

#if defined(__SSE2__)
// The row pass on four channels: a pixel's channels as the four lanes of
// one running sum (the same 32-bit sums, wrapping alike).
__m128i Widen(const uint8_t* pixel) {
  int32_t v;
  std::memcpy(&v, pixel, 4);
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
}

void TriangleRows4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int W, int y0, int y1, int l1, int l2,
                   int first, uint32_t* box_storage, uint32_t* sums_storage, Bytes& bytes, size_t at) {
  const int span = W + l2 - 1;  // box sums of l1 taps needed per row
  __m128i* box = reinterpret_cast<__m128i*>(box_storage);
  __m128i* sums = reinterpret_cast<__m128i*>(sums_storage);
  for (int y = y0; y < y1; ++y) {
    const uint8_t* in = RowOf(src, srcStep, y) + first * 4;
    __m128i b = _mm_setzero_si128();
    for (int v = 0; v < l1; ++v) b = _mm_add_epi32(b, Widen(in + v * 4));
    for (int j = 0; j + 1 < span; ++j) {
      _mm_storeu_si128(box + j, b);
      b = _mm_sub_epi32(_mm_add_epi32(b, Widen(in + (j + l1) * 4)), Widen(in + j * 4));
    }
    _mm_storeu_si128(box + span - 1, b);
    __m128i t = _mm_setzero_si128();
    for (int u = 0; u < l2; ++u) t = _mm_add_epi32(t, _mm_loadu_si128(box + u));
    for (int x = 0; x + 1 < W; ++x) {
      _mm_storeu_si128(sums + x, t);
      t = _mm_sub_epi32(_mm_add_epi32(t, _mm_loadu_si128(box + x + l2)), _mm_loadu_si128(box + x));
    }
    _mm_storeu_si128(sums + W - 1, t);
    bytes.Write(sums_storage, RowOf(dst, dstStep, y), W * 4, at);
  }
}
#endif

#if defined(__i386__) || defined(__x86_64__)
// The row pass on four channels, two rows at once: row y's channels in the
// low four lanes, row y + 1's in the high four, each lane the same running
// sums as TriangleRows4's. Scratch: twice TriangleRows4's.
FXI_WIDE inline __m256i WidenTwo(const uint8_t* a, const uint8_t* b) {
  int32_t u, v;
  std::memcpy(&u, a, 4);
  std::memcpy(&v, b, 4);
  return _mm256_cvtepu8_epi32(_mm_unpacklo_epi32(_mm_cvtsi32_si128(u), _mm_cvtsi32_si128(v)));
}

FXI_WIDE [[gnu::noinline]] void TriangleRowPairs4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int W,
                                                  int y0, int y1, int l1, int l2, int first, uint32_t* box_storage,
                                                  uint32_t* sums_storage, Bytes& bytes, size_t at) {
  const int span = W + l2 - 1;
  __m256i* box = reinterpret_cast<__m256i*>(box_storage);
  __m128i* upper = reinterpret_cast<__m128i*>(sums_storage);
  __m128i* lower = upper + W;
  for (int y = y0; y < y1; y += 2) {
    const uint8_t* a = RowOf(src, srcStep, y) + first * 4;
    const uint8_t* b = RowOf(src, srcStep, y + 1) + first * 4;
    __m256i s = _mm256_setzero_si256();
    for (int v = 0; v < l1; ++v) s = _mm256_add_epi32(s, WidenTwo(a + v * 4, b + v * 4));
    for (int j = 0; j + 1 < span; ++j) {
      _mm256_storeu_si256(box + j, s);
      s = _mm256_sub_epi32(_mm256_add_epi32(s, WidenTwo(a + (j + l1) * 4, b + (j + l1) * 4)),
                           WidenTwo(a + j * 4, b + j * 4));
    }
    _mm256_storeu_si256(box + span - 1, s);
    __m256i t = _mm256_setzero_si256();
    for (int u = 0; u < l2; ++u) t = _mm256_add_epi32(t, _mm256_loadu_si256(box + u));
    for (int x = 0; x < W; ++x) {
      _mm_storeu_si128(upper + x, _mm256_castsi256_si128(t));
      _mm_storeu_si128(lower + x, _mm256_extracti128_si256(t, 1));
      if (x + 1 < W) t = _mm256_sub_epi32(_mm256_add_epi32(t, _mm256_loadu_si256(box + x + l2)), _mm256_loadu_si256(box + x));
    }
    bytes.Write(sums_storage, RowOf(dst, dstStep, y), W * 4, at);
    bytes.Write(sums_storage + static_cast<size_t>(W) * 4, RowOf(dst, dstStep, y + 1), W * 4, at);
  }
}
#endif

// The row pass over rows y0 .. y1 - 1 of one band: the taps of output x
// read src pixels x + first .. x + first + n - 1 of its row. Four channels
// in pairs of rows where the wide vectors serve (`pairs`), then one at a time.
void RowsBand(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int W, int C, int y0, int y1, int l1,
              int l2, int first, bool pairs, uint32_t* box, uint32_t* sums, Bytes& bytes, size_t at) {
#if defined(__i386__) || defined(__x86_64__)
  if (pairs) {
    const int y2 = y0 + (y1 - y0) / 2 * 2;
    TriangleRowPairs4(src, srcStep, dst, dstStep, W, y0, y2, l1, l2, first, box, sums, bytes, at);
    y0 = y2;
  }
#else
  (void)pairs;
#endif
#if defined(__SSE2__)
  if (C == 4) {
    TriangleRows4(src, srcStep, dst, dstStep, W, y0, y1, l1, l2, first, box, sums, bytes, at);
    return;
  }
#endif
  const int span = W + l2 - 1, wb = W * C;  // box sums of l1 taps needed per row
  for (int y = y0; y < y1; ++y) {
    const uint8_t* in = RowOf(src, srcStep, y) + first * C;
    for (int c = 0; c < C; ++c) {
      uint32_t b = 0;
      for (int v = 0; v < l1; ++v) b += in[v * C + c];
      for (int j = 0; j < span; ++j) {
        box[static_cast<size_t>(j) * C + c] = b;
        if (j + 1 < span) b += static_cast<uint32_t>(in[(j + l1) * C + c]) - in[j * C + c];
      }
      uint32_t t = 0;
      for (int u = 0; u < l2; ++u) t += box[static_cast<size_t>(u) * C + c];
      for (int x = 0; x < W; ++x) {
        sums[static_cast<size_t>(x) * C + c] = t;
        if (x + 1 < W) t += box[static_cast<size_t>(x + l2) * C + c] - box[static_cast<size_t>(x) * C + c];
      }
    }
    bytes.Write(sums, RowOf(dst, dstStep, y), wb, at);
  }
}

// Scratch of the row pass for every band, taken before the bands start: a
// band allocates nothing. Each band takes the next slot (at most 8 bands).
class RowScratch {
 public:
  RowScratch(int W, int C, int l2, int divisor, bool keepFourth, bool banded)
      : slots_(banded ? 8 : 1), pairs_(C == 4 && WideVectors()),
        box_size_(static_cast<size_t>(W + l2 - 1) * C * (pairs_ ? 2 : 1)),
        sums_size_(static_cast<size_t>(W) * C * (pairs_ ? 2 : 1)), boxes_(box_size_ * slots_),
        sums_(sums_size_ * slots_), bytes_(divisor, keepFourth, static_cast<int>(sums_size_ * slots_)) {}
  int slots() const { return slots_; }
  bool pairs() const { return pairs_; }
  // The next band's slot.
  size_t Take() { return static_cast<size_t>(next_.fetch_add(1)); }
  void Run(size_t slot, const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int W, int C, int y0, int y1,
           int l1, int l2, int first) {
    RowsBand(src, srcStep, dst, dstStep, W, C, y0, y1, l1, l2, first, pairs_, boxes_.data() + slot * box_size_,
             sums_.data() + slot * sums_size_, bytes_, slot * sums_size_);
  }

 private:
  int slots_;
  bool pairs_;
  size_t box_size_, sums_size_;
  std::vector<uint32_t> boxes_, sums_;
  Bytes bytes_;
  std::atomic<int> next_{0};
};

// Column sums over nb bytes of a block for its first output row: the
// leading box sum at box row l2 - 1, the trailing one at box row 0 and their
// total over box rows 0 .. l2 - 1; row(j): source row j's bytes of the block.
template <class Row>
void StartColumnSums(uint32_t* total, uint32_t* lead, uint32_t* trail, const Row& row, int l1, int l2, int nb) {
  std::fill(total, total + nb, 0u);
  std::fill(lead, lead + nb, 0u);
  for (int v = 0; v < l1; ++v) AddRow(lead, row(v), nb);
  std::copy(lead, lead + nb, trail);
  for (int j = 0; j < l2; ++j) {
    for (int i = 0; i < nb; ++i) total[i] += lead[i];
    if (j + 1 < l2) SlideRow(lead, row(j + l1), row(j), nb);
  }
}

// The column sums of output row y - 1 moved on to row y.
template <class Row>
void NextColumnSums(uint32_t* total, uint32_t* lead, uint32_t* trail, const Row& row, int l1, int l2, int nb, int y,
                    bool wide) {
  const int j = y + l2 - 2;  // the leading box row, moving to j + 1
  (wide ? SlideBoxesWide : SlideBoxes)(total, lead, trail, row(j + l1), row(j), row(y - 1 + l1), row(y - 1), nb);
}

// Each page of a row's n bytes touched by a write that keeps its byte: a
// fresh page then faults in once, writable, where a read first would map
// the shared zero page and the write after it would copy that page and
// flush every worker's translations.
void TouchForWriting(uint8_t* row, int n) {
  for (int x = 0; x < n; x += 4096) __atomic_fetch_or(row + x, uint8_t{0}, __ATOMIC_RELAXED);
  __atomic_fetch_or(row + n - 1, uint8_t{0}, __ATOMIC_RELAXED);
}

// The column pass over wb bytes of every row: output row y totals source
// rows first + y .. first + y + n - 1, each row index taken into lo .. hi
// (rows outside repeat the nearest one inside). In bands of columns: each
// band slides down the whole height, so nothing is summed twice. Output row
// y totals the box sums of l1 source rows for box rows y .. y + l2 - 1; two
// box sums slide down, the one entering the total and the one leaving it.
void ColumnPass(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int wb, int H, int l1, int l2, int first,
                int lo, int hi, int divisor, bool keepFourth, bool banded) {
  // In bands: at least 8 blocks (the executor's least extent for bands),
  // multiples of 32 bytes (the wide byte writer's step).
  const int slots = banded ? 8 : 1;
  // (at least one step: a view under 8 bytes wide is one block).
  const int block = std::min({wb, kBlock, banded ? std::max(32, (wb / 8 + 31) / 32 * 32) : kBlock});
  const int blocks = (wb + block - 1) / block;
  const size_t size = static_cast<size_t>(block);
  std::vector<uint32_t> sums(3 * size * slots);
  Bytes bytes(divisor, keepFourth, static_cast<int>(size * slots));
  std::atomic<int> next{0};
  const bool wide = WideVectors();
  auto band = [&](int b0, int b1) {
    const size_t slot = static_cast<size_t>(next.fetch_add(1));
    uint32_t* total = sums.data() + 3 * size * slot;
    uint32_t* lead = total + size;
    uint32_t* trail = lead + size;
    for (int b = b0; b < b1; ++b) {
      const int x0 = b * block, nb = std::min(block, wb - x0);
      auto row = [&](int j) { return RowOf(src, srcStep, std::clamp(first + j, lo, hi)) + x0; };
      auto out = [&](int y) { return RowOf(dst, dstStep, y) + x0; };
      StartColumnSums(total, lead, trail, row, l1, l2, nb);
      bytes.Write(total, out(0), nb, slot * size);
      for (int y = 1; y < H; ++y) {
        NextColumnSums(total, lead, trail, row, l1, l2, nb, y, wide);
        bytes.Write(total, out(y), nb, slot * size);
      }
    }
  };
  if (banded) {
    // Bands of columns share the output's pages: the pages are touched first
    // in bands of rows, so fresh memory is not faulted in by every band at
    // once (the faults would queue on one page-table lock).
    fxbands::RunRowBands(H, [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y) TouchForWriting(RowOf(dst, dstStep, y), wb);
    });
    fxbands::RunRowBands(blocks, band);
  } else {
    band(0, blocks);
  }
}

// Pixels start .. start + count - 1 of a row of `width` pixels into `out`,
// those outside the row repeating its nearest end.
void PadRow(const uint8_t* row, int width, int C, int start, uint8_t* out, int count) {
  const int a = std::clamp(-start, 0, count);         // pixels before the row's first
  const int b = std::clamp(width - start, a, count);  // the end of those read as they are
  for (int i = 0; i < a; ++i) std::memcpy(out + static_cast<size_t>(i) * C, row, static_cast<size_t>(C));
  if (b > a) std::memcpy(out + static_cast<size_t>(a) * C, row + static_cast<size_t>(start + a) * C,
                         static_cast<size_t>(b - a) * C);
  const uint8_t* last = row + static_cast<size_t>(width - 1) * C;
  for (int i = b; i < count; ++i) std::memcpy(out + static_cast<size_t>(i) * C, last, static_cast<size_t>(C));
}

}  // namespace

bool IsTriangleKernel(const int32_t* kernel, int n) {
  if (kernel == nullptr || n < 1 || n > 4096) return false;
  for (int i = 0; i < n; ++i) {
    const int want = i < (n + 1) / 2 ? i + 1 : n - i;
    if (kernel[i] != want) return false;
  }
  return true;
}

void TriangleFilter(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels, int n,
                    int anchor, int divisor, bool rows) {
  const int C = channels == 1 ? 1 : 4, W = roi.width, H = roi.height;
  // The kernel as a box of l1 taps convolved with a box of l2 taps; the
  // taps of output x reach x + anchor - (n - 1) .. x + anchor.
  const int l1 = (n + 1) / 2, l2 = n - l1 + 1, first = anchor - (n - 1);
  const int wb = W * C;
  // Both passes run in bands of rows: each output is the same integer sum
  // wherever its band starts. A destination
  // over the source stays one band on this thread.
  const auto in = rows ? ByteSpan(src, srcStep, 0, H - 1, int64_t{first} * C, (int64_t{first} + W + n - 1) * C - 1)
                       : ByteSpan(src, srcStep, first, first + H + n - 2, 0, wb - 1);
  const bool banded = fxbands::FxWorkerCount.load() > 1 && !SpansMeet(in, ByteSpan(dst, dstStep, 0, H - 1, 0, wb - 1));
  if (!rows) {
    ColumnPass(src, srcStep, dst, dstStep, wb, H, l1, l2, first, std::numeric_limits<int>::min(),
               std::numeric_limits<int>::max(), divisor, channels == 3, banded);
    return;
  }
  RowScratch scratch(W, C, l2, divisor, channels == 3, banded);
  auto band = [&](int y0, int y1) {
    scratch.Run(scratch.Take(), src, srcStep, dst, dstStep, W, C, y0, y1, l1, l2, first);
  };
  if (banded) fxbands::RunRowBands(H, band);
  else band(0, H);
}

void TriangleFilterClamped(const uint8_t* src, int srcStep, Size size, int ox, int oy, uint8_t* dst, int dstStep,
                           Size roi, int channels, int n, int anchor, int divisor, bool rows) {
  const int C = channels == 1 ? 1 : 4, W = roi.width, H = roi.height, sw = size.width, sh = size.height;
  const int l1 = (n + 1) / 2, l2 = n - l1 + 1, first = anchor - (n - 1);
  const bool banded = fxbands::FxWorkerCount.load() > 1;  // source and output apart
  if (rows) {
    // Each row (two for the paired path) is first laid out with its repeated
    // ends, then filtered as a plain row.
    RowScratch scratch(W, C, l2, divisor, channels == 3, banded);
    const int span = W + n - 1;
    const size_t pad_step = (static_cast<size_t>(span) * C + 31) / 32 * 32;
    std::vector<uint8_t> pads(2 * pad_step * static_cast<size_t>(scratch.slots()));
    auto band = [&](int y0, int y1) {
      const size_t slot = scratch.Take();
      uint8_t* pad = pads.data() + 2 * pad_step * slot;
      for (int y = y0; y < y1;) {
        const int count = scratch.pairs() && y + 1 < y1 ? 2 : 1;
        for (int r = 0; r < count; ++r)
          PadRow(RowOf(src, srcStep, std::clamp(y + r - oy, 0, sh - 1)), sw, C, first - ox, pad + r * pad_step, span);
        scratch.Run(slot, pad, static_cast<int>(pad_step), RowOf(dst, dstStep, y), dstStep, W, C, 0, count, l1, l2, 0);
        y += count;
      }
    };
    if (banded) fxbands::RunRowBands(H, band);
    else band(0, H);
    return;
  }
  // Columns xa .. xb - 1 read source columns of their own; those left of
  // them repeat column xa, those right of them column xb - 1.
  const int xa = std::clamp(ox, 0, W - 1), xb = std::clamp(ox + sw, xa + 1, W);
  const int from = std::clamp(xa - ox, 0, sw - 1);
  ColumnPass(src + static_cast<size_t>(from) * C, srcStep, dst + static_cast<size_t>(xa) * C, dstStep, (xb - xa) * C,
             H, l1, l2, first - oy, 0, sh - 1, divisor, channels == 3, banded);
  if (xa == 0 && xb == W) return;
  const size_t bytes = static_cast<size_t>(channels == 3 ? 3 : C);
  auto edges = [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      uint8_t* d = RowOf(dst, dstStep, y);
      for (int x = 0; x < xa; ++x) std::memcpy(d + static_cast<size_t>(x) * C, d + static_cast<size_t>(xa) * C, bytes);
      for (int x = xb; x < W; ++x)
        std::memcpy(d + static_cast<size_t>(x) * C, d + static_cast<size_t>(xb - 1) * C, bytes);
    }
  };
  if (banded) fxbands::RunRowBands(H, edges);
  else edges(0, H);
}


void TriangleColumnsThenRows(const uint8_t* src, int srcStep, Size size, int ox, int oy, uint8_t* dst, int dstStep,
                             Size roi, int channels, int ny, int nx, int anchorY, int anchorX, int divisorY,
                             int divisorX) {
  const int C = channels == 1 ? 1 : 4, W = roi.width, H = roi.height, sw = size.width, sh = size.height;
  const int c1 = (ny + 1) / 2, c2 = ny - c1 + 1, cfirst = anchorY - (ny - 1);
  const int r1 = (nx + 1) / 2, r2 = nx - r1 + 1;
  // A padded row holds pixels start .. start + span - 1 of an intermediate
  // row: a .. b - 1 of them read as they are, the others repeat an end.
  const int span = W + nx - 1, start = anchorX - (nx - 1) - ox;
  const int a = std::clamp(-start, 0, span), b = std::clamp(sw - start, a, span);
  if (b <= a) {
    // No intermediate pixel is read as itself: the two passes apart.
    std::vector<uint8_t> mid(static_cast<size_t>(sw) * C * sh);
    TriangleFilterClamped(src, srcStep, size, 0, 0, mid.data(), sw * C, size, C, ny, anchorY, divisorY, false);
    TriangleFilterClamped(mid.data(), sw * C, size, ox, oy, dst, dstStep, roi, channels, nx, anchorX, divisorX, true);
    return;
  }
  const bool banded = fxbands::FxWorkerCount.load() > 1;  // source and output apart
  RowScratch scratch(W, C, r2, divisorX, channels == 3, banded);
  const int slots = scratch.slots(), nb = (b - a) * C, x0 = (start + a) * C;
  const size_t pad_step = (static_cast<size_t>(span) * C + 31) / 32 * 32, size3 = 3 * static_cast<size_t>(nb);
  std::vector<uint8_t> pads(2 * pad_step * static_cast<size_t>(slots));
  std::vector<uint32_t> sums(size3 * static_cast<size_t>(slots));
  Bytes column_bytes(divisorY, false, nb * slots);
  const bool wide = WideVectors();
  auto band = [&](int y0, int y1) {
    const size_t slot = scratch.Take();
    uint8_t* pad[2] = {pads.data() + 2 * pad_step * slot, pads.data() + 2 * pad_step * slot + pad_step};
    uint32_t* total = sums.data() + size3 * slot;
    uint32_t* lead = total + nb;
    uint32_t* trail = lead + nb;
    auto row = [&](int j) { return RowOf(src, srcStep, std::clamp(cfirst + j, 0, sh - 1)) + x0; };
    // The column sums of intermediate row `at`, `at` only moving down.
    int at = -1;
    auto make = [&](int t, uint8_t* out) {
      if (at < 0) {
        StartColumnSums(total, lead, trail, [&](int j) { return row(t + j); }, c1, c2, nb);
        at = t;
      }
      for (; at < t; ++at) NextColumnSums(total, lead, trail, row, c1, c2, nb, at + 1, wide);
      column_bytes.Write(total, out + static_cast<size_t>(a) * C, nb, slot * static_cast<size_t>(nb));
      for (int i = 0; i < a; ++i) std::memcpy(out + static_cast<size_t>(i) * C, out + static_cast<size_t>(a) * C, C);
      for (int i = b; i < span; ++i)
        std::memcpy(out + static_cast<size_t>(i) * C, out + static_cast<size_t>(b - 1) * C, C);
    };
    int held[2] = {-1, -1};  // the intermediate row each padded row holds
    for (int y = y0; y < y1;) {
      const int count = scratch.pairs() && y + 1 < y1 ? 2 : 1;
      for (int r = 0; r < count; ++r) {
        const int t = std::clamp(y + r - oy, 0, sh - 1);
        if (held[r] == t) continue;
        if (held[1 - r] == t) std::memcpy(pad[r], pad[1 - r], static_cast<size_t>(span) * C);
        else make(t, pad[r]);
        held[r] = t;
      }
      for (int r = 0; r < count; ++r) TouchForWriting(RowOf(dst, dstStep, y + r), W * C);
      scratch.Run(slot, pad[0], static_cast<int>(pad_step), RowOf(dst, dstStep, y), dstStep, W, C, 0, count, r1, r2,
                  0);
      y += count;
    }
  };
  if (banded) fxbands::RunRowBands(H, band);
  else band(0, H);
}

}  // namespace fxi
