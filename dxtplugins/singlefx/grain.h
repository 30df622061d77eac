// Film grain: a Gaussian noise layer, new for each frame time, coarsened by
// an upscale, mixed in strongest in the mid-tones through a transfer mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dxtplugins/singlefx/image_buffer.h"

namespace singlefx {

// The stored property record: 32 bytes, little-endian.
struct tGRAINPROPS {
  double amount;  // 0..100
  double size;    // 0..100, 0 = one noise sample a pixel
  int32_t channel;   // 0 monochromatic, 1 red, 2 green, 3 blue, 4 RGB grain
  int32_t transfer;  // 0 normal .. 8 burn; others work as normal
  int32_t renderSettings;
  int32_t padding;
};
static_assert(sizeof(tGRAINPROPS) == 32);
static_assert(offsetof(tGRAINPROPS, channel) == 16 && offsetof(tGRAINPROPS, renderSettings) == 24);

constexpr int kGrainPresetCount = 10;
extern const tGRAINPROPS kGrainPresets[kGrainPresetCount];
extern const char* const kGrainPresetNames[kGrainPresetCount];

void InterpolateGrain(tGRAINPROPS& out, const tGRAINPROPS& a, const tGRAINPROPS& b, double t);
tGRAINPROPS SanitizeGrain(const tGRAINPROPS& stored);

// The grain layer in A: opaque black, noise over the top-left gw x gh
// (grey for channel 0), scaled up to width x height.
void SynthesizeGrain(CImageBuffer& buffer, int width, int height, int grain_width, int grain_height, int channel,
                     uint32_t seed);
// Each frame pixel with the layer pixel (the frame at least the layer's
// size); the result replaces the layer pixel.
void BlendGrain(const fx::ConstByteView& frame, CImageBuffer& layer, const tGRAINPROPS& props);
// One colour byte of every pixel from A into the frame: 0 red, 1 green, 2 blue.
void CopyChannel(const CImageBuffer& layer, const fx::ByteView& frame, int which);

// The grain step: false when the layer could not be had (the frame stays).
bool RenderGrain(CImageBuffer& buffer, const tGRAINPROPS& props, const fx::ByteView& frame, int64_t time_100ns);
std::string GrainSettingsText(const tGRAINPROPS& props, float progress);

}  // namespace singlefx
