// The per-channel blur: red, green and blue each box-blurred by its own size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dxtplugins/singlefx/image_buffer.h"

namespace singlefx {

// The stored property record: 32 bytes, little-endian, no padding.
struct tBLURSIZEPROPS {
  double redSize;    // 0..100, 0 leaves the channel
  double greenSize;
  double blueSize;
  int32_t linked;          // the page moves the three together; no effect on the picture
  int32_t renderSettings;  // 1 draws the settings overlay
};
static_assert(sizeof(tBLURSIZEPROPS) == 32);
static_assert(offsetof(tBLURSIZEPROPS, blueSize) == 16 && offsetof(tBLURSIZEPROPS, renderSettings) == 28);

constexpr int kBlurPresetCount = 9;
extern const tBLURSIZEPROPS kBlurPresets[kBlurPresetCount];
extern const char* const kBlurPresetNames[kBlurPresetCount];

void InterpolateBlur(tBLURSIZEPROPS& out, const tBLURSIZEPROPS& a, const tBLURSIZEPROPS& b, double t);
// Sizes in 0..100, NaN and infinities as the default preset's.
tBLURSIZEPROPS SanitizeBlur(const tBLURSIZEPROPS& stored);
void RenderBlur(CImageBuffer& buffer, const tBLURSIZEPROPS& props);
std::string BlurSettingsText(const tBLURSIZEPROPS& props);

}  // namespace singlefx
