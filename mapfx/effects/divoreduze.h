// DivorEduze (type 4, CFxGB): an organic blur. A band of gray levels sweeps
// through the vesker map as progress runs; where it passes, the source is
// smeared along vectors drawn from the map.
#pragma once

#include "mapfx/effects/vesker_effect.h"

namespace fxeffects {

class CFxGB : public VeskerEffect {
 public:
  enum : int { kProgress = 1, kName = 2, kFullPath = 3, kMixer = 12, kInvertMixer = 13, kType = 14, kAmount = 15,
               kSoftness = 16, kSpread = 17, kMultiplier = 18, kRamping = 19, kRise = 20, kFall = 21, kLite = 22,
               kFactorX = 23, kFactorY = 24, kAngle = 25, kCCIR = 26, kOutput = 27, kClip = 30 };
  CFxGB();
  int LoadDefaultSettings(const int* ids, int n) override;

 protected:
  bool RenderWork(RenderImages& frame) override;
};

}  // namespace fxeffects
