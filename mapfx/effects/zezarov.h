// ZezaRov (type 0, CFxZK): blurs the frame (box, fast or Gaussian), turns the
// blur into one of the styles, blends the source back and can restrict the
// result to where a vesker map, swept by progress, selects it.
#pragma once

#include "mapfx/effects/vesker_effect.h"

namespace fxeffects {

class CFxZK : public VeskerEffect {
 public:
  enum : int { kBlurKind = 1, kBlurAmount = 2, kStyle = 3, kStyleAmount = 4, kBlendMode = 5, kSourceAmount = 6,
               kVeskerEffect = 7, kFold = 8, kProgress = 9, kSoftness = 10, kInvertMixer = 11, kMixedChannel = 12,
               kMapBlur = 13, kName = 14, kFullPath = 15, kMixer = 24, kClip = 29 };
  CFxZK();
  int OnControlCommand(int command) override;

 protected:
  bool RenderWork(RenderImages& frame) override;

 private:
  void Style(RenderImages& frame, int style, float amount);
};

}  // namespace fxeffects
