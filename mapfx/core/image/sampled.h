// One bilinear sample of an image header as separate channels: 8-bit gray
// (clamped), 16-bit gray (plain or clamped), ARGB and 64-bit colour (the
// colour samplers clamp by themselves). Positions 16.16; max = size - 1.
#pragma once

#include <cstdint>

#include "mapfx/core/kernels/procedural.h"
#include "platform/imaging/ipl.h"

namespace fxpix {

enum class GraySampler { Plain, Clamped };

inline void SamplePixel(const IplImage& h, int maxX, int maxY, int32_t x, int32_t y, int64_t* px,
                        GraySampler gray = GraySampler::Clamped) {
  const int bytes = iplBytesPerSample(h.depth);
  if (h.nChannels == 1 && bytes == 1) {
    px[0] = gray == GraySampler::Plain ? SampleBilinear8(maxX, maxY, x, y, h.imageData, h.widthStep)
                                       : SampleBilinear8Clamped(maxX, maxY, x, y, h.imageData, h.widthStep);
  } else if (h.nChannels == 1) {
    auto m = reinterpret_cast<const uint16_t*>(h.imageData);
    px[0] = gray == GraySampler::Plain ? SampleBilinear16(maxX, maxY, x, y, m, h.widthStep / 2)
                                       : SampleBilinear16Clamped(maxX, maxY, x, y, m, h.widthStep / 2);
  } else if (bytes == 1) {
    uint32_t v = SampleBilinearARGB(maxX, maxY, x, y, reinterpret_cast<const uint32_t*>(h.imageData), h.widthStep / 4);
    for (int c = 0; c < 4; ++c) px[c] = (v >> (8 * c)) & 0xFF;
  } else {
    uint64_t v =
        SampleBilinearARGB64(maxX, maxY, x, y, reinterpret_cast<const uint64_t*>(h.imageData), h.widthStep / 8);
    for (int c = 0; c < 4; ++c) px[c] = static_cast<int64_t>((v >> (16 * c)) & 0xFFFF);
  }
}

}  // namespace fxpix
