// Aligned image rows for every allocator of this layer.
// Row steps are multiples of 32 bytes and at least width × bytes per pixel;
// the block starts on a 32-byte boundary. Sizes are checked in 64 bits:
// a width or height below 1, or a block above kMaxImageBytes, gives null.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fxi {

constexpr int kRowAlign = 32;
constexpr int64_t kMaxImageBytes = int64_t{1} << 30;

// Row step of `width` pixels of `bytesPerPixel`, or 0 when out of range.
int AlignedStep(int width, int bytesPerPixel);
// Block of height rows of *step bytes (uninitialised); *step is set, also on failure (0).
uint8_t* AllocImage(int width, int height, int bytesPerPixel, int* step);
void FreeImage(void* block);

}  // namespace fxi
