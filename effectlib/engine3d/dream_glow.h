// Dream glow: a soft bloom of a frame's bright parts, then a brightness-
// dependent, slightly wavy whitening; both in place on a 4-byte image.
#pragma once

#include <cstdint>

#include "effectlib/engine3d/post_effect.h"

namespace effectlib {
class MemoryAllocator;
}  // namespace effectlib

namespace effectlib::engine3d {

class PRDreamGlowEffect : public PREffect {
 public:
  // Glow (when glowStrength > 0): the frame blurred by a triangle kernel of
  // radius + 1 taps (1 2 .. 2 1; edges replicated), its luma boosted by
  // S = trunc(380 x 1.5 sqrt(0.8 glowStrength)) / 256, lifts every pixel
  // darker than it by (Q - Y) 255 / 256 and raises alpha to Q. Tint (when
  // tint > 0): each colour byte becomes trunc(a c + 0.716292142868042 V)
  // with a = 1 - 0.6 tint and a wave V of the pixel's mean brightness.
  // A work image that cannot be allocated leaves the frame unchanged; a
  // padded image or the kernel skips the glow only. Negative radii read as 0.
  void Apply(ImageBuffer& image) override;

  int32_t radius = 0;
  float glowStrength = 0;
  float tint = 0;
  MemoryAllocator* allocator = nullptr;  // not owned

 private:
  // False when nothing could be allocated (the tint is then skipped too).
  bool Glow(ImageBuffer& image) const;
  void Tint(ImageBuffer& image) const;
};

// One row of the glow's lift: each of w pixels of f from itself and the
// blurred luma of its pixel in o, with the boost s. `fast` takes four pixels
// at a time where s allows (0 <= s < 32768); the plain loop gives the same bytes.
void LiftGlowRow(uint8_t* f, const uint8_t* o, int w, int s, bool fast);

}  // namespace effectlib::engine3d
