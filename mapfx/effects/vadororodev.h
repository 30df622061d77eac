// VadorOrodeV (type 11, CFxMBS): the picture lags behind itself, lighter
// and darker changes followed at their own rates; each render advances the
// lag by the one frame it renders.
#pragma once

#include "mapfx/effects/lag_state.h"
#include "mapfx/effects/pattern_effect.h"

namespace fxeffects {

class CFxMBS : public PatternEffect {
 public:
  enum : int { kDelayDark = 1, kDelayLight = 2, kReactionDark = 3, kReactionLight = 4, kFields = 7, kCcir = 8,
               kCompare = 9 };
  CFxMBS();

 protected:
  bool RenderWork(RenderImages& frame) override;

 private:
  LagState lag_;  // the second accumulator holds the lag while "Fields" is on
  int lastFields_ = -1;
};

}  // namespace fxeffects
