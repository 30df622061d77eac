// DizaRozir (type 12, CFxJQ): rebuilds the four edges of the frame by
// mirroring, tinted with a border colour or faded to transparent.
#pragma once

#include "mapfx/effects/pattern_effect.h"

namespace fxeffects {

class CFxJQ : public PatternEffect {
 public:
  enum : int { kLeft = 1, kTop = 2, kRight = 3, kBottom = 4, kLink = 5, kSmooth = 6, kColour = 7, kAmount = 8,
               kLower = 9, kMirror = 10 };
  CFxJQ();
  int OnControlCommand(int command) override;
  int HandlesParamChange(int id) override { return id >= 1 && id <= 5; }
  int InterpolateSpecial(int id, double t, const void* value0, uint32_t word0, const void* value1, uint32_t word1,
                         void* out) override;

 protected:
  bool RenderWork(RenderImages& frame) override;
};

}  // namespace fxeffects
