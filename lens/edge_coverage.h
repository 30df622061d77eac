// Edge smoothing of the lens rim: a 4 x 4 supersampled one-bit outline mask,
// reduced to a 4-bit coverage per pixel, blends the lens's box with the
// untouched background.
//
// Mask: bit (x mod 8) of byte (x / 8) of row y for subsample (x, y), least
// significant bit first, so a byte holds the subsamples of a pixel pair (low
// nibble the left pixel); four mask rows make a pixel row.
// Coverage: two pixels a byte (low nibble the even pixel), 0 to 15.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fx::lens {

// Sets subsample (x, y); outside the mask nothing happens.
inline void MarkCoverageSample(int x, int y, uint8_t* mask, int maskRowBytes, int maskRows) {
  if (x < 0 || y < 0 || x / 8 >= maskRowBytes || y >= maskRows) return;
  mask[static_cast<size_t>(y) * maskRowBytes + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
}

// True when setting subsample (x, y) would change nothing: it lies outside
// the mask or is set.
inline bool CoverageSampleSettled(int x, int y, const uint8_t* mask, int maskRowBytes, int maskRows) {
  if (x < 0 || y < 0 || x / 8 >= maskRowBytes || y >= maskRows) return true;
  return mask[static_cast<size_t>(y) * maskRowBytes + x / 8] >> (x % 8) & 1;
}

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
