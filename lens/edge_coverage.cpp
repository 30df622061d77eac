#include "lens/edge_coverage.h"

#include <bit>
#include <cstddef>
#include <initializer_list>

namespace fx::lens {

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
      const unsigned s = table[m0[i]] + table[m1[i]] + table[m2[i]] + table[m3[i]];
      unsigned right = s >> 8, left = s & 0xFF;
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
      if (x < 0 || x >= width - 1) continue;
      const uint8_t b = coverage[static_cast<size_t>(j) * coverageStride + i];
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
          const double alpha = c / 255.0;
          // Blue, red, green, then alpha.
          for (int ch : {3, 1, 2, 0}) d[ch] = static_cast<uint8_t>(s[ch] * (1 - alpha) + d[ch] * alpha);
        }
      }
    }
  }
}

}  // namespace fx::lens
