// Edge smoothing of the lens rim: a 4 x 4 supersampled one-bit outline mask,
// reduced to a 4-bit coverage per pixel, blends the lens's box with the
// untouched background.
//
// Mask: bit (x mod 8) of byte (x / 8) of row y for subsample (x, y), least
// significant bit first, so a byte holds the subsamples of a pixel pair (low
// nibble the left pixel); four mask rows make a pixel row.
// Coverage: two pixels a byte (low nibble the even pixel), 0 to 15.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fx::lens {

// Sets subsample (x, y); outside the mask nothing happens.
inline void MarkCoverageSample(int x, int y, uint8_t* mask, int maskRowBytes, int maskRows) {
  if (x < 0 || y < 0 || x / 8 >= maskRowBytes || y >= maskRows) return;
  mask[static_cast<size_t>(y) * maskRowBytes + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
}

// Sets subsamples x0 .. x1 of row y; those outside the mask stay as they are.
inline void MarkCoverageRun(long long x0, long long x1, long long y, uint8_t* mask, int maskRowBytes, int maskRows) {
  if (y < 0 || y >= maskRows) return;
  x0 = x0 < 0 ? 0 : x0;
  x1 = x1 >= maskRowBytes * 8LL ? maskRowBytes * 8LL - 1 : x1;
  if (x0 > x1) return;
  uint8_t* row = mask + static_cast<size_t>(y) * maskRowBytes;
  const long long b0 = x0 / 8, b1 = x1 / 8;
  const unsigned first = 0xFFu << (x0 % 8), last = 0xFFu >> (7 - x1 % 8);
  if (b0 == b1) {
    row[b0] |= static_cast<uint8_t>(first & last);
    return;
  }
  row[b0] |= static_cast<uint8_t>(first);
  for (long long b = b0 + 1; b < b1; ++b) row[b] = 0xFF;
  row[b1] |= static_cast<uint8_t>(last);
}

// True when setting subsample (x, y) would change nothing: it lies outside
// the mask or is set.
inline bool CoverageSampleSettled(int x, int y, const uint8_t* mask, int maskRowBytes, int maskRows) {
  if (x < 0 || y < 0 || x / 8 >= maskRowBytes || y >= maskRows) return true;
  return mask[static_cast<size_t>(y) * maskRowBytes + x / 8] >> (x % 8) & 1;
}

// A mask read back for plots offset by (offsetX, offsetY): a plot onto a
// settled subsample changes nothing. A map of the mask's 8 x 8 blocks found
// wholly set at its last refresh answers first: a bit a block, it stays in
// cache, and marks only accumulate; the blocks' running counts answer for a
// box of any size. Without room for the map every question goes to the mask.
class CoverageProbe {
 public:
  // Without `mapBlocks` only the mask itself answers (Settled, RowSettled).
  CoverageProbe(const uint8_t* mask, int maskRowBytes, int maskRows, long long offsetX, long long offsetY,
                bool mapBlocks = true);
  bool MapsBlocks() const { return !blocks_.empty(); }
  // Finds the blocks wholly set since the last refresh.
  void Refresh();
  // True when every plot in [x0, x1] x [y0, y1] falls outside the mask or in
  // a block found wholly set; without the counts false for a box of more
  // than 16 blocks.
  bool BlocksSettled(long long x0, long long y0, long long x1, long long y1) const;
  // False when no block of the mask in [x0, x1] x [y0, y1] was found wholly
  // set (so no smaller box in it can be found settled); true without the
  // counts.
  bool AnyBlockSettled(long long x0, long long y0, long long x1, long long y1) const;
  // True when no plot onto subsamples x0 .. x1 of row y would change the
  // mask as it is now, read a word of subsamples at a time.
  bool RowSettled(long long x0, long long x1, long long y) const {
    static_assert(std::endian::native == std::endian::little, "mask words are read least significant byte first");
    y += offsetY_;
    if (y < 0 || y >= rows_) return true;
    x0 = x0 + offsetX_ < 0 ? 0 : x0 + offsetX_;
    x1 = x1 + offsetX_ >= rowBytes_ * 8LL ? rowBytes_ * 8LL - 1 : x1 + offsetX_;
    const uint8_t* row = mask_ + static_cast<size_t>(y) * rowBytes_;
    if (x1 - x0 < 57 && (x0 >> 3) + 8 <= rowBytes_) {
      // The common run: within one word.
      if (x0 > x1) return true;
      uint64_t word;
      std::memcpy(&word, row + (x0 >> 3), 8);
      const uint64_t want = (1ULL << (x1 - x0 + 1)) - 1;
      return (word >> (x0 & 7) & want) == want;
    }
    for (long long x = x0; x <= x1;) {
      const long long byte = x >> 3;
      uint64_t word = 0;
      if (byte + 8 <= rowBytes_)
        std::memcpy(&word, row + byte, 8);
      else
        std::memcpy(&word, row + byte, static_cast<size_t>(rowBytes_ - byte));
      const int shift = static_cast<int>(x & 7);
      const long long n = x1 - x + 1 < 64 - shift ? x1 - x + 1 : 64 - shift;
      const uint64_t want = n == 64 ? ~0ULL : (1ULL << n) - 1;
      if ((word >> shift & want) != want) return false;
      x += n;
    }
    return true;
  }
  // True when every plot in [x0, x1] x [y0, y1] would change nothing.
  bool Settled(long long x0, long long y0, long long x1, long long y1) const {
    x0 += offsetX_;
    x1 += offsetX_;
    y0 += offsetY_;
    y1 += offsetY_;
    if (x0 >> 3 == x1 >> 3 && y0 >> 3 == y1 >> 3 && x0 >= 0 && y0 >= 0 && x1 < rowBytes_ * 8LL && y1 < rows_ &&
        !blocks_.empty()) {
      const size_t b = static_cast<size_t>(y0 >> 3) * rowBytes_ + static_cast<size_t>(x0 >> 3);
      if (blocks_[b / 8] >> (b % 8) & 1) return true;
    }
    for (long long y = y0; y <= y1; ++y)
      for (long long x = x0; x <= x1; ++x) {
        if (x < 0 || y < 0 || x >= rowBytes_ * 8LL || y >= rows_) continue;
        if (!CoverageSampleSettled(static_cast<int>(x), static_cast<int>(y), mask_, rowBytes_, rows_)) return false;
      }
    return true;
  }

 private:
  // The blocks found wholly set in block columns [bx0, bx1) and rows [by0, by1).
  long long SetBlocks(long long bx0, long long by0, long long bx1, long long by1) const;

  const uint8_t* mask_;
  int rowBytes_, rows_, blockRows_ = 0;
  long long offsetX_, offsetY_;
  std::vector<uint8_t> blocks_;  // bit b: block b (rows of rowBytes_ blocks) was wholly set
  // counts_[by * (rowBytes_ + 1) + bx]: the set blocks above and left of
  // block (bx, by); empty without room.
  std::vector<uint32_t> counts_;
};

// dst[i] |= src[i] for i = 0 .. n - 1 (masks merged from several markers).
void OrCoverageMask(uint8_t* dst, const uint8_t* src, size_t n);

// entry(b) = (set bits of the high nibble) x 256 + (set bits of the low nibble).
void BuildCoverageTable(uint16_t (&table)[256]);

// Coverage rows lie maskRowBytes apart, like the mask rows; only the first
// (pixelWidth + 1) / 2 bytes of a coverage row are written. A count of 16
// becomes 15.
void ReduceCoverageMask(const uint16_t (&table)[256], int pixelWidth, int pixelRows, int maskRowBytes,
                        const uint8_t* mask, uint8_t* coverage);

// Blends the box whose top-left frame pixel (boxX, boxY) is coverage pixel
// (0, 0): coverage 15 keeps dst, 0 takes sourceCopy (alphaOnly: alpha 0),
// between mixes by c x 17 / 255 (alphaOnly: alpha = c x 17). Pixel pairs
// outside the frame, or whose left pixel is the last column, are skipped.
void BlendEdgeCoverage(int boxX, int boxY, int width, int height, int boxWidth, int boxRows, int coverageStride,
                       int stride, int sourceStride, uint8_t* dst, const uint8_t* sourceCopy, const uint8_t* coverage,
                       bool alphaOnly);

}  // namespace fx::lens
