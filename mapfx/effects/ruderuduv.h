// RudeRuduv (type 3, CFxNoise): a film grain of seeded uniform noise,
// crossfaded between two seeds as the integrated motion advances, shaped by
// a density curve, enlarged, softened, tinted per channel in one of five
// colour models and combined into the frame by location; optionally limited
// to where a vesker map selects it, with the source blended back.
#pragma once

#include <cstdint>
#include <memory>

#include "mapfx/core/image/image.h"
#include "mapfx/effects/vesker_effect.h"

namespace fxeffects {

class CFxNoise : public VeskerEffect {
 public:
  enum : int { kLocation = 1, kLiteAndDark = 2, kModel = 3, kStrength = 4, kInvert = 5, kSizeX = 6, kSizeY = 7,
               kSoftness = 8, kDensity = 9, kMotion = 10, kLevelR = 11, kLevelG = 12, kLevelB = 13, kAlpha = 14,
               kColour = 15, kVeskerEffect = 16, kSoftOnly = 17, kProgress = 18, kMaskSoftness = 19, kMapBlur = 20,
               kFullPath = 21, kName = 22, kMixer = 31, kInvertMixer = 32, kMixedChannel = 33, kBlendAmount = 34,
               kBlendMode = 35, kCcir = 36, kCompare = 37 };
  CFxNoise();
  int OnControlNotify(int code, int value) override;
  int OnControlCommand(int command) override;
  int HandlesParamChange(int id) override { return id == kModel; }
  const char* GetParamLabel(int id) override;

  // The seed of the noise pattern n: n x 56781234 + 77187722, wrapping.
  static uint32_t Seed(int64_t n) { return static_cast<uint32_t>(n) * 56781234u + 77187722u; }

 protected:
  bool RenderWork(RenderImages& frame) override;

 private:
  // Parameter 3 at progress 0, held to the five models.
  int Model();
  // The grain of this frame combined into the destination (read from the source).
  void Grain(RenderImages& frame, int placement, double amount);

  // Work images kept between frames: the grain, the next pattern, the gray
  // grain before its tint and the vesker mask.
  CFxImage grain_, next_, gray_, mask_;
  // The 16-bit colouring table (65,536 pixels of two words), made once.
  std::unique_ptr<int32_t[]> deepTable_;
};

}  // namespace fxeffects
