// VezozUvev (type 5, CFxXY): one channel of the picture as a height field,
// lit as a relief by a shine and a second light and displaced along its
// slopes, optionally masked by the alpha channel.
#pragma once

#include "mapfx/effects/pattern_effect.h"

namespace fxeffects {

class CFxXY : public PatternEffect {
 public:
  enum : int { kDepth = 1, kDisplaceBlur = 2, kChannel = 3, kFactorX = 4, kFactorY = 5, kRotation = 6,
               kSmoothing = 7, kIntensity = 8, kShineBlur = 9, kLight = 10, kGloss = 11, kHeight = 12,
               kAmbient = 13, kShadow = 14, kCombine = 15, kLight2 = 16, kInvert2 = 17, kAlphaMask = 18,
               kCcir = 19, kCompare = 20, kTrim = 23 };
  CFxXY();

 protected:
  bool RenderWork(RenderImages& frame) override;
};

}  // namespace fxeffects
