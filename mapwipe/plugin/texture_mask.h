// The built-in mask picture, "TEXTURE" 395: an uncompressed 8-bit BMP of
// 240 x 180 pixels (14-byte file header, 40-byte info header, 256-entry gray
// palette, rows bottom-up from byte 1078; 44,278 bytes), every pixel 0 or
// 255: a five-pointed star on black.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mapwipe {

constexpr int kMaskWidth = 240, kMaskHeight = 180;
constexpr size_t kMaskPixelsOffset = 1078;
constexpr size_t kMaskFileSize = kMaskPixelsOffset + size_t{kMaskWidth} * kMaskHeight;

const uint8_t* TextureMaskFile();

}  // namespace mapwipe
