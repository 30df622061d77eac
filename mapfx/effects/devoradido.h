// DevorAdido (type 1, CFxZV): a gain and an offset per colour channel with
// fold-over, optionally in another colour space, modulated or masked by a
// vesker map, with a blur, an edge refill and a blend with the source.
#pragma once

#include "mapfx/effects/vesker_effect.h"

namespace fxeffects {

class CFxZV : public VeskerEffect {
 public:
  enum : int { kWarpR = 1, kWarpG = 2, kWarpB = 3, kWarpMultiplier = 4, kShiftR = 5, kShiftG = 6, kShiftB = 7,
               kShiftMultiplier = 8, kBlur = 9, kInput = 10, kOutput = 11, kAnimate = 12, kFold = 13,
               kProgress = 14, kSoftness = 15, kBlurActive = 16, kName = 17, kFullPath = 18, kBlendAmount = 27,
               kBlendMode = 28, kMixer = 29, kInvertMixer = 30, kClip = 35 };
  CFxZV();
  int OnControlNotify(int code, int value) override;
  int OnControlCommand(int command) override;
  int HandlesParamChange(int id) override { return id == kInput; }
  const char* GetParamLabel(int id) override;
  void DeleteControls() override;

 protected:
  bool RenderWork(RenderImages& frame) override;

 private:
  // The colour space the input conversion names: 0 RGB, 1 HSV, 2 HLS, 3 YUV, 4 XYZ.
  int ColourSpace();
};

}  // namespace fxeffects
