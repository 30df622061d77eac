// One row of the Laplacian blend (CFxImage::LaplacianBlend) on 8-bit
// four-channel pixels: from the spread g and the Laplacian l of channels
// 0..2, the weight w = clamp(((((g (|l| - (g >> 4) - (g >> 3))) >> 3) a) + c) >> 8, 0, 255);
// with weightsOnly the channel is w, else s where w is 0 and
// ((255 - w) s + w b) >> 8 elsewhere; channel 3 is s's. d is s or apart from it.
#pragma once

#include <cstdint>

namespace fxlaplace {

struct Row {
  const uint8_t* s;  // source
  const uint8_t* b;  // its blur
  const int8_t* l;   // its Laplacian
  const uint8_t* g;  // its spread
  uint8_t* d;
  int width;
};

// By the fast loop where a and c keep every sum in 32 bits.
void BlendRow(const Row& row, int64_t a, int64_t c, bool weightsOnly);

// The Laplacian of half of every sample of a four-channel 8-bit row:
// (4 c - u - d - l - r) >> 2 of the samples halved (v >> 1), c the sample,
// u and d the same sample in the rows above and below, l and r in the
// pixels beside it (the edge pixel repeated at either end): the 3 x 3
// kernel 0 -1 0 / -1 4 -1 / 0 -1 0 with a shift of 2, never saturating.
void LaplacianRow(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int8_t* out, int width);

// The spread of a four-channel 8-bit row: ((M - m) x 255) >> 8 of each
// sample, M and m the largest and smallest of the 3 x 3 samples around it
// (the same sample of the rows above and below and of the pixels beside,
// the edge pixel repeated at either end).
void SpreadRow(const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, int width);

namespace reference {
void BlendRow(const Row& row, int64_t a, int64_t c, bool weightsOnly);
void SpreadRow(const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, int width);
void LaplacianRow(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int8_t* out, int width);
}  // namespace reference

}  // namespace fxlaplace
