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

}  // namespace

bool DilateMask_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const uint8_t* mask,
                       Size maskSize, int anchorX, int anchorY) {
  if (!ViewOk(src, srcStep, roi, 4) || !ViewOk(dst, dstStep, roi, 4) || !MaskOk(mask, maskSize, anchorX, anchorY))
    return false;
  const int mw = maskSize.width, mh = maskSize.height, W = roi.width, H = roi.height;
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

  // Padded row: pixel j is source column clamp(j - anchorX); level k at j is
  // the maximum of padded pixels j .. j + 2^k - 1.
  const int padded = W + mw - 1;
  const size_t levelBytes = static_cast<size_t>(padded) * 4;
  const size_t rowBytes = levelBytes * static_cast<size_t>(levels);
  const size_t ringBytes = rowBytes * static_cast<size_t>(mh);
  // Each band holds its own ring of prepared rows (in bands while the rings
  // take 32 MB at most); a ring that cannot be had is std::bad_alloc on the
  // calling thread, once every band is over.
  std::atomic<bool> ok{true};
  auto band = [&](int first, int end) {
    std::unique_ptr<uint8_t[]> ring(new (std::nothrow) uint8_t[ringBytes]);
    std::unique_ptr<int[]> held(new (std::nothrow) int[static_cast<size_t>(mh)]);  // padded row in each slot
    std::unique_ptr<const uint8_t*[]> rows(new (std::nothrow) const uint8_t*[static_cast<size_t>(mh)]);
    if (!ring || !held || !rows) {
      ok = false;
      return;
    }
    std::fill(held.get(), held.get() + mh, -1);
    auto Prepare = [&](int i) -> const uint8_t* {
      const size_t slot = static_cast<size_t>(i % mh);
      uint8_t* base = ring.get() + slot * rowBytes;
      if (held[slot] == i) return base;
      held[slot] = i;
      const uint8_t* row = RowOf(src, srcStep, std::clamp(i - anchorY, 0, H - 1));
      // Edge pixels replicated left of the row and right of it, the row between.
      for (int j = 0; j < anchorX; ++j) std::memcpy(base + j * 4, row, 4);
      std::memcpy(base + anchorX * 4, row, static_cast<size_t>(W) * 4);
      for (int j = anchorX + W; j < padded; ++j) std::memcpy(base + j * 4, row + (W - 1) * 4, 4);
      for (int k = 1; k < levels; ++k) {
        const int span = 1 << (k - 1), count = padded - (1 << k) + 1;
        if (count < 1) break;
        uint8_t* prev = base + levelBytes * static_cast<size_t>(k - 1);
        Max2(base + levelBytes * static_cast<size_t>(k), prev, prev + span * 4, count * 4);
      }
      return base;
    };
    for (int y = first; y < end; ++y) {
      std::fill(rows.get(), rows.get() + mh, nullptr);
      uint8_t* out = RowOf(dst, dstStep, y);
      bool firstRun = true;
      for (const Run& r : runs) {
        const uint8_t*& base = rows[static_cast<size_t>(r.v)];
        if (base == nullptr) base = Prepare(y + r.v);
        const uint8_t* level = base + levelBytes * static_cast<size_t>(r.level);
        const uint8_t* a = level + static_cast<size_t>(r.u0) * 4;
        const uint8_t* b = level + static_cast<size_t>(r.u0 + r.length - (1 << r.level)) * 4;
        if (firstRun) Max2(out, a, b, W * 4);
        else Max3(out, a, b, W * 4);
        firstRun = false;
      }
    }
  };
  if (ringBytes <= (size_t{32} << 20) / static_cast<size_t>(std::clamp(fxbands::FxWorkerCount.load(), 1, 8)))
    fxbands::RunRowBands(H, band);
  else band(0, H);
  if (!ok) throw std::bad_alloc();
  return true;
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
