// The libraries' one image record: wraps a host frame (never freeing it) or
// owns pixels it allocated through an allocator. Row 0 is the row at the
// lowest address and the stride is always positive, so a bottom-up frame is
// seen upside down and code that draws into it draws in memory order.
#pragma once

#include <cstdint>

#include "effectlib/framework/protocol.h"

namespace effectlib {

class MemoryAllocator;

// Crosses the boundary through IVideoAllocator::AllocateImage.
struct ImageBuffer {
  uint8_t* pixels = nullptr;  // first pixel of row 0; null when empty
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;            // bytes from one row to the next
  int32_t stride_pixels = 0;     // stride / bytes_per_pixel
  int32_t bytes_per_pixel = 0;   // 1..4
  bool owned = false;            // pixels were allocated by this buffer
  int32_t tag = 0;               // 0 ordinary pixels, 2 YUV with the luma in byte 0
  MemoryAllocator* allocator = nullptr;  // the allocator that made owned pixels; null: the fallback

  ImageBuffer() = default;
  ~ImageBuffer() { Free(); }
  // Copies the record, owned flag included: only wrapped frames are copied.
  ImageBuffer(const ImageBuffer&) = default;
  ImageBuffer& operator=(const ImageBuffer&) = default;

  // Frees owned pixels through the recorded allocator; the geometry stays.
  void Free();
  // Wraps foreign pixels; a negative stride moves to the last row in memory.
  bool Attach(uint8_t* data, int32_t width, int32_t height, int32_t stride, int32_t bytes_per_pixel, int32_t tag);
  bool AttachFrame(const VideoFrame& frame);
  // Owned pixels through AllocateImageWith; false (pixels null) on failure.
  bool Allocate(int32_t width, int32_t height, int32_t bytes_per_pixel, MemoryAllocator* allocator, int32_t tag);
  // No bounds check; null when empty.
  uint8_t* PixelAt(int x, int y, int channel) const;
  uint8_t* Row(int y) const { return pixels + static_cast<intptr_t>(y) * stride; }
};
static_assert(sizeof(void*) != 4 || sizeof(ImageBuffer) == 36);
static_assert(sizeof(void*) != 4 || (offsetof(ImageBuffer, stride) == 12 && offsetof(ImageBuffer, owned) == 24 &&
                                     offsetof(ImageBuffer, tag) == 28 && offsetof(ImageBuffer, allocator) == 32));

}  // namespace effectlib
