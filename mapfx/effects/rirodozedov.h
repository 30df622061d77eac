// RirodOzedov (type 2, CFxGD): a displacement texture. The vesker map,
// optionally mixed with the source's luminance and an animated noise
// texture, becomes a height field; a wave travels through its gray levels
// as progress runs, and the curved field displaces the source along its
// slopes, shades it under a light and lights it as a relief.
#pragma once

#include "mapfx/effects/vesker_effect.h"

namespace fxeffects {

class CFxGD : public VeskerEffect {
 public:
  enum : int { kProgress = 1, kHeight = 2, kSoftness = 3, kSpread = 4, kWaves = 5, kRamping = 6, kAttack = 7,
               kDecay = 8, kFactorX = 9, kFactorY = 10, kRotation = 11, kAntiAlias = 12, kShade = 13,
               kLightSoftness = 14, kLightAngle = 15, kRadius = 16, kExponent = 17, kLift = 18, kShadow = 19,
               kLightMode = 20, kIntensity = 21, kTexAmount = 22, kTexX = 23, kTexY = 24, kDensity = 25,
               kMotion = 26, kName = 27, kFullPath = 28, kMixer = 37, kInvertMixer = 38, kCCIR = 39, kOutput = 40,
               kClip = 43 };
  CFxGD();
  int LoadDefaultSettings(const int* ids, int n) override;

 protected:
  bool RenderWork(RenderImages& frame) override;
};

}  // namespace fxeffects
