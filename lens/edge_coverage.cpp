/*
 * Turns a bit mask of 4 x 4 subsamples per pixel into soft shape edges, and reports which 8 x 8
 * subsample blocks of that mask are already full. Masks are merged by OR and reduced to a 4-bit
 * coverage per pixel, which then mixes the drawn pixels with a copy of the source. The lookup
 * table must be built before the reduction. The probe answers from its last Refresh, so blocks
 * filled since then still count as open.
 */
#include "lens/edge_coverage.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>

namespace fx::lens {

// The mask is read in place, so it must stay alive for each Refresh. A failed allocation is not an
// error: the queries just give more cautious answers.
CoverageProbe::CoverageProbe(const uint8_t* mask, int maskRowBytes, int maskRows, long long offsetX,
                             long long offsetY, bool mapBlocks)
    : mask_(mask), rowBytes_(maskRowBytes), rows_(maskRows), offsetX_(offsetX), offsetY_(offsetY) {
  blockRows_ = (maskRows + 7) / 8;
  if (!mapBlocks) return;
  try {
    blocks_.assign((static_cast<size_t>(maskRowBytes) * blockRows_ + 7) / 8, 0);
  } catch (const std::bad_alloc&) {
    blocks_.clear();
  }
  try {
    if (!blocks_.empty()) counts_.assign((static_cast<size_t>(maskRowBytes) + 1) * (blockRows_ + 1), 0);
  } catch (const std::bad_alloc&) {
    counts_.clear();
  }
}

void CoverageProbe::Refresh() {
  if (blocks_.empty()) return;
  for (int by = 0; by < blockRows_; ++by) {
    const int y0 = by * 8, y1 = std::min(rows_, y0 + 8);
    for (int bx = 0; bx < rowBytes_; ++bx) {
      const size_t b = static_cast<size_t>(by) * rowBytes_ + bx;
      // A full block is not tested again, so its bit stays right only while mask bits are set and
      // never cleared.
      if (blocks_[b / 8] >> (b % 8) & 1) continue;
      uint8_t all = 0xFF;
      for (int y = y0; y < y1 && all == 0xFF; ++y) all &= mask_[static_cast<size_t>(y) * rowBytes_ + bx];
      if (all == 0xFF) blocks_[b / 8] |= static_cast<uint8_t>(1u << (b % 8));
    }
  }
  if (counts_.empty()) return;
  const size_t w = static_cast<size_t>(rowBytes_) + 1;
  for (int by = 0; by < blockRows_; ++by) {
    uint32_t row = 0;
    for (int bx = 0; bx < rowBytes_; ++bx) {
      const size_t b = static_cast<size_t>(by) * rowBytes_ + bx;
      row += blocks_[b / 8] >> (b % 8) & 1;
      // Running sums with an empty first row and column, so SetBlocks can count a rectangle from
      // four entries.
      counts_[(by + 1) * w + bx + 1] = counts_[by * w + bx + 1] + row;
    }
  }
}

long long CoverageProbe::SetBlocks(long long bx0, long long by0, long long bx1, long long by1) const {
  const size_t w = static_cast<size_t>(rowBytes_) + 1;
  return static_cast<long long>(counts_[by1 * w + bx1]) - counts_[by0 * w + bx1] - counts_[by1 * w + bx0] +
         counts_[by0 * w + bx0];
}

// Corners are inclusive subsample positions. Parts outside the mask are ignored, and a range
// wholly outside counts as settled.
bool CoverageProbe::BlocksSettled(long long x0, long long y0, long long x1, long long y1) const {
  x0 = std::max(x0 + offsetX_, 0LL);
  y0 = std::max(y0 + offsetY_, 0LL);
  x1 = std::min(x1 + offsetX_, rowBytes_ * 8LL - 1);
  y1 = std::min(y1 + offsetY_, rows_ - 1LL);
  if (x0 > x1 || y0 > y1) return true;
  // The ends become exclusive here: x 5 to 18 touches block columns 0 to 2, so bx0 = 0 and bx1 =
  // 3.
  const long long bx0 = x0 >> 3, by0 = y0 >> 3, bx1 = (x1 >> 3) + 1, by1 = (y1 >> 3) + 1;
  if (!counts_.empty()) return SetBlocks(bx0, by0, bx1, by1) == (bx1 - bx0) * (by1 - by0);
  // Without the sums each block is looked up singly, so a range of over 16 blocks is just reported
  // as open.
  if (blocks_.empty() || ((x1 >> 3) - (x0 >> 3) + 1) * ((y1 >> 3) - (y0 >> 3) + 1) > 16) return false;
  for (long long by = y0 >> 3; by <= y1 >> 3; ++by)
    for (long long bx = x0 >> 3; bx <= x1 >> 3; ++bx) {
      const size_t b = static_cast<size_t>(by) * rowBytes_ + static_cast<size_t>(bx);
      if (!(blocks_[b / 8] >> (b % 8) & 1)) return false;
    }
  return true;
}

bool CoverageProbe::AnyBlockSettled(long long x0, long long y0, long long x1, long long y1) const {
  // Without the sums the answer is unknown, and true is the cautious reply.
  if (counts_.empty()) return true;
  x0 = std::max(x0 + offsetX_, 0LL);
  y0 = std::max(y0 + offsetY_, 0LL);
  x1 = std::min(x1 + offsetX_, rowBytes_ * 8LL - 1);
  y1 = std::min(y1 + offsetY_, rows_ - 1LL);
  if (x0 > x1 || y0 > y1) return false;
  return SetBlocks(x0 >> 3, y0 >> 3, (x1 >> 3) + 1, (y1 >> 3) + 1) > 0;
}

void OrCoverageMask(uint8_t* dst, const uint8_t* src, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t a, b;
    std::memcpy(&a, dst + i, 8);
    std::memcpy(&b, src + i, 8);
    a |= b;
    std::memcpy(dst + i, &a, 8);
  }
  for (; i < n; ++i) dst[i] |= src[i];
}

// Counts the high nibble's bits in the high byte and the low nibble's in the low byte: 0xF1 gives
// 4 * 256 + 1 = 1025.
void BuildCoverageTable(uint16_t (&table)[256]) {
  for (unsigned b = 0; b < 256; ++b)
    table[b] = static_cast<uint16_t>(std::popcount(b >> 4) * 256 + std::popcount(b & 15u));
}

void ReduceCoverageMask(const uint16_t (&table)[256], int pixelWidth, int pixelRows, int maskRowBytes,
                        const uint8_t* mask, uint8_t* coverage) {
  const int pairs = (pixelWidth + 1) / 2;
  for (int r = 0; r < pixelRows; ++r) {
    const uint8_t* m0 = mask + static_cast<size_t>(4 * r) * maskRowBytes;
    const uint8_t* m1 = m0 + maskRowBytes;
    const uint8_t* m2 = m1 + maskRowBytes;
    const uint8_t* m3 = m2 + maskRowBytes;
    uint8_t* out = coverage + static_cast<size_t>(r) * maskRowBytes;
    for (int i = 0; i < pairs; ++i) {
      // One mask byte spans two pixels. Each half sums to 16 at most, so the low byte cannot carry
      // into the high one.
      const unsigned s = table[m0[i]] + table[m1[i]] + table[m2[i]] + table[m3[i]];
      unsigned right = s >> 8, left = s & 0xFF;
      // 16 does not fit a nibble, so 15 and 16 set subsamples both mean full coverage.
      if (right == 16) right = 15;
      if (left == 16) left = 15;
      out[i] = static_cast<uint8_t>(right * 16 + left);
    }
  }
}

void BlendEdgeCoverage(int boxX, int boxY, int width, int height, int boxWidth, int boxRows, int coverageStride,
                       int stride, int sourceStride, uint8_t* dst, const uint8_t* sourceCopy, const uint8_t* coverage,
                       bool alphaOnly) {
  const int pairs = (boxWidth + 1) / 2;
  for (int j = 0; j < boxRows; ++j) {
    const int y = boxY + j;
    if (y < 0 || y >= height) continue;
    for (int i = 0; i < pairs; ++i) {
      const int x = boxX + 2 * i;
      // A pair is drawn only when both of its pixels lie inside the row.
      if (x < 0 || x >= width - 1) continue;
      const uint8_t b = coverage[static_cast<size_t>(j) * coverageStride + i];
      // Times 17 stretches 0..15 to exactly 0..255.
      const int cover[2] = {(b & 15) * 17, (b >> 4) * 17};
      for (int k = 0; k < 2; ++k) {
        const int c = cover[k];
        if (c == 255) continue;
        uint8_t* d = dst + static_cast<size_t>(y) * stride + (x + k) * 4;
        const uint8_t* s = sourceCopy + static_cast<size_t>(y) * sourceStride + (x + k) * 4;
        if (c == 0) {
          if (alphaOnly) {
            d[0] = 0;
          } else {
            for (int ch = 0; ch < 4; ++ch) d[ch] = s[ch];
          }
        } else if (alphaOnly) {
          d[0] = static_cast<uint8_t>(c);
        } else {
          // Coverage 8 gives c = 136, so source 100 and drawn 200 mix to 153, truncated.
          const double alpha = c / 255.0;
          // Blue, red, green, then alpha.
          for (int ch : {3, 1, 2, 0}) d[ch] = static_cast<uint8_t>(s[ch] * (1 - alpha) + d[ch] * alpha);
        }
      }
    }
  }
}

}  // namespace fx::lens
