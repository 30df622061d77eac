// VadorOrode (type 8, CFxMB): the picture lags behind itself, lighter and
// darker changes followed at their own rates. With the host's frame-request
// callback a render first catches up over up to 31 earlier frames (steps of
// 2 for fields, one accumulator per field).
#pragma once

#include "mapfx/effects/lag_state.h"
#include "mapfx/effects/pattern_effect.h"

namespace fxeffects {

class CFxMB : public PatternEffect {
 public:
  enum : int { kDelayDark = 1, kDelayLight = 2, kReactionDark = 3, kReactionLight = 4, kCatchUpOff = 6,
               kFields = 7, kCcir = 8, kCompare = 9 };
  CFxMB();
  CFxFrame* Render(int fieldMode) override;
  // Its lag follows every source frame, so playing fetches each one.
  int NeedsSourceUpdate() override { return 1; }

  // The frames last rendered as a whole frame or first field, and as a second field; -1 none.
  int Mark(int kind) const { return marks_[kind]; }

 protected:
  // Render runs its own steps.
  bool RenderWork(RenderImages&) override { return false; }

 private:
  double Position(int frame) const;
  LagAmounts Amounts(int frame, bool catchUp);
  // One step at the current frame: an update advances the lag into the
  // destination (only the lag, when not `shown`: a later update writes it),
  // an output finishes the destination.
  CFxFrame* Step(int fieldMode, const LagAmounts& a, bool output, bool shown = true);
  CFxFrame* CatchUp(int fieldMode, int frame, bool catchUp);

  LagState lag_;  // the second accumulator holds the lag of second fields
  int marks_[2] = {-1, -1};
  int viewWidth_ = 0, viewHeight_ = 0;
  bool busy_ = false;
};

}  // namespace fxeffects
