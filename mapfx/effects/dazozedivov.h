// DazozeDivov (type 6, CFxGW): a spatter. A soft-edged mask is cut from the
// vesker map where progress places it, an animated grain is modulated by
// the mask, and the source is displaced along vectors of the map with the
// grained mask as strength: the picture breaks into grains along the edge.
#pragma once

#include "mapfx/effects/vesker_effect.h"

namespace fxeffects {

class CFxGW : public VeskerEffect {
 public:
  enum : int { kProgress = 1, kName = 2, kFullPath = 3, kMixer = 12, kInvertMixer = 13, kGrainMode = 14,
               kAmount = 15, kBaseSoftness = 16, kMaskSoftness = 17, kFrequency = 18, kRamping = 19, kRise = 20,
               kFall = 21, kVectorMode = 22, kFactorX = 23, kFactorY = 24, kAngle = 25, kTextureAmount = 26,
               kGrainX = 27, kGrainY = 28, kDensity = 29, kMotion = 30, kGrainSoftness = 31, kHard = 32,
               kMaskMode = 33, kSoftOnly = 34, kCCIR = 35, kOutput = 36, kTabState = 37, kClip = 39 };
  CFxGW();
  int OnControlCommand(int command) override;
  int LoadDefaultSettings(const int* ids, int n) override;

 protected:
  bool RenderWork(RenderImages& frame) override;

 private:
  // Q, the 16-bit mask, modulated by the grain around 2047.
  void Grain(const RenderImages& frame, CFxImage& q);
};

}  // namespace fxeffects
