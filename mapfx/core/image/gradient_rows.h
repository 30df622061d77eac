// One row of the directional gradient (CFxImage::DirectionalGradient) of a
// signed 16-bit gray image: the clamped bilinear sample at P - H less the one
// at P + H, times g, >> 8, kept to 16 bits.
#pragma once

#include <cstdint>

#include "platform/imaging/ipl.h"

namespace fxgradient {

struct Gray16 {
  const IplImage* src;  // signed 16-bit gray, never the destination's pixels
  int width, rows;      // sampled over them
  int64_t hx, hy, g;    // H in 16.16
};

// Row i into out (width samples), by the fast loop where g keeps the products in 32 bits.
void Gray16Row(const Gray16& job, int i, uint16_t* out);

namespace reference {
void Gray16Row(const Gray16& job, int i, uint16_t* out);
}  // namespace reference

}  // namespace fxgradient
