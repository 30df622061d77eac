// The glow: a blurred, brightened copy of the frame laid over it where it
// passes a luminance threshold, through a transfer mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dxtplugins/singlefx/image_buffer.h"

namespace singlefx {

// The stored property record: 40 bytes, little-endian, no padding.
struct tGLOWPROPS {
  double size;      // 0..100: blur size, also the softness below the threshold
  double amount;    // 0..100: brightening
  double clipping;  // 0..100: luminance threshold
  double blend;     // 0..100: opacity
  int32_t transfer;        // 0 normal, 1 darken, 2 lighten, 3 screen, 4 multiply, 5 difference, 6 additive
  int32_t renderSettings;  // 1 draws the settings overlay
};
static_assert(sizeof(tGLOWPROPS) == 40);
static_assert(offsetof(tGLOWPROPS, blend) == 24 && offsetof(tGLOWPROPS, renderSettings) == 36);

constexpr int kGlowPresetCount = 10;
extern const tGLOWPROPS kGlowPresets[kGlowPresetCount];
extern const char* const kGlowPresetNames[kGlowPresetCount];

void InterpolateGlow(tGLOWPROPS& out, const tGLOWPROPS& a, const tGLOWPROPS& b, double t);
// The doubles in 0..100, NaN and infinities as the default preset's.
tGLOWPROPS SanitizeGlow(const tGLOWPROPS& stored);
// Blur and brighten the frame loaded into `buffer`, then blend the glow into
// the frame itself.
void RenderGlow(CImageBuffer& buffer, const tGLOWPROPS& props, const fx::ByteView& frame);
// The blend alone: the glow in A over the frame (at least A's size), written into the frame.
void BlendGlow(const CImageBuffer& glow, const tGLOWPROPS& props, const fx::ByteView& frame);
std::string GlowSettingsText(const tGLOWPROPS& props);

}  // namespace singlefx
