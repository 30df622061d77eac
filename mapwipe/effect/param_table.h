// The wipe's 57 parameters in definition order: the order of the effect's
// parameter list, of the key blocks in every parameter block and of the
// settings files.
#pragma once

#include <cstdint>

namespace mapwipe {

struct WipeParamRow {
  int id, group, control;
  const char* name;
  const char* label;
  int type, size;  // size: the value size of types 11 and 12
  int blockFlags, defFlags;
  double value;  // default of types 1 and 5
  // Clamp range and second range (numeric parameters), limits, view (when
  // it differs from the limits).
  double clampLow, clampHigh, low2, high2;
  double limitLow, limitHigh;
  double viewLow, viewHigh;
};

constexpr int kWipeParamCount = 57;
extern const WipeParamRow kWipeParams[kWipeParamCount];

// The two graph colours of a parameter.
void WipeGraphColours(int id, uint32_t& first, uint32_t& second);

// Parameter 16's default: five stops of {float position; colour word}.
constexpr int kEdgeGradientBytes = 40;
void WipeEdgeGradientDefault(uint8_t out[kEdgeGradientBytes]);

// Parameter ids by name.
enum WipeParam : int {
  kCompletion = 1, kOpacity = 2, kSoftness = 3, kMaskSoftness = 4, kVesker = 5, kVeskerX = 6, kVeskerY = 7,
  kRotation = 8, kFlipH = 9, kFlipV = 10, kInvert = 11, kSize1 = 12, kSize2 = 13, kEdgeWidth = 14,
  kEdgeSoftness = 15, kEdgeColors = 16, kEdgeLight = 17, kMode = 18, kMaskX = 19, kMaskY = 20, kMaskScale = 21,
  kSwap = 22, kLite = 23, kAngle = 24, kBevelSoftness = 25, kBevelType = 26, kShift = 27, kRipple = 28,
  kGlowType = 29, kGlowTransparency = 30, kGlowSoftness = 31, kGlowX = 32, kGlowY = 33, kGlowColor = 34,
  kNoiseAmount = 35, kNoiseWidth = 36, kNoiseHeight = 37, kNoiseContrast = 38, kNoiseSpeed = 39,
  kImageScale = 40, kImageX = 41, kImageY = 42, kFields = 43, kCcir = 44, kSubpixel = 45, kOutput = 46,
  kAlpha = 47, kInvertAlpha = 48, kAlphaSource = 49, kFieldResolution = 50, kFieldsVesker = 51, kUIState = 52,
  kContractAlpha = 53, kVeskerFull = 54, kRaw = 55, kRawInvert = 56, kWidescreen = 57
};

}  // namespace mapwipe
