// The lag two effects keep between frames: an accumulator for whole frames
// or first fields, one for the field lag, and the reset that makes the next
// step start from the source.
#pragma once

#include "mapfx/core/image/image.h"
#include "mapfx/effects/render_images.h"

namespace fxeffects {

// Delays 0..1 of the accumulator (dark, light) and the reactions -1..1 of the output.
struct LagAmounts {
  double delayDark = 0, delayLight = 0, reactionDark = 0, reactionLight = 0;
};

class LagState {
 public:
  // Which accumulator a step uses: the first (the second freed), the first
  // (the second kept), or the second.
  enum Use { kFirstOnly, kFirst, kSecond };

  // Both delays below 0.01: the destination copies the source and the next
  // step restarts; true when that happened.
  bool PassThrough(RenderImages& frame, const LagAmounts& a);
  // Fits the accumulators to the frame (a remade one restarts the lag).
  CFxImage& Prepare(const RenderImages& frame, Use use);
  // The destination takes the lagged picture and the accumulator advances,
  // `passes` times; after a restart the amounts are 0. Without `shown` only
  // the accumulator advances, unless the destination shares bytes with the
  // source (a later step reads it then).
  void Update(RenderImages& frame, CFxImage& acc, LagAmounts a, int passes, bool shown = true);

  bool reset = true;

 private:
  bool Fit(CFxImage& acc, const RenderImages& frame);

  CFxImage first_, second_;
};

// A delay or reaction as read; a value that is not a number counts as 0.
double LagValue(double v);

}  // namespace fxeffects
