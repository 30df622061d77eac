// The rows of the temporal lag (CFxImage::UpdateLag): each sample follows
// its own state, so rows run in bands. 8-bit rows whose rates keep every
// product within 32 bits take a fast loop; both loops give the same bits.
#pragma once

#include <cstdint>

namespace fxlag {

struct Rates {
  int r[4][4];  // per channel: rise1, fall1, rise2, fall2 (256 = 1)
};

// Samples 0..n-1 of an 8-bit row (4 channels a pixel, n a multiple of 4):
// the state (value x 256) follows the input, the output follows the state.
// A null `out`: only the state advances.
void FollowRow8(const uint8_t* in, uint8_t* out, uint16_t* state, int n, const Rates& rates);
// The same for a 16-bit row with a 32-bit state (value x 128, low 23 bits).
void FollowRow16(const uint16_t* in, uint16_t* out, int32_t* state, int n, const Rates& rates);

namespace reference {
// FollowRow8 by the plain per-sample loop.
void FollowRow8(const uint8_t* in, uint8_t* out, uint16_t* state, int n, const Rates& rates);
}  // namespace reference

}  // namespace fxlag
