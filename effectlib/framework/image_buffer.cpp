/*
 * Keeps one pixel block, borrowed or owned, behind a single record. Attach and Allocate both begin
 * with Free, so pixels owned from an earlier use are released before the record is refilled, and a
 * failed call leaves pixels null. Only the owned flag decides whether Free hands memory back.
 */
#include "effectlib/framework/image_buffer.h"

#include "effectlib/framework/memory_allocator.h"

namespace effectlib {

void ImageBuffer::Free() {
  if (owned && pixels != nullptr) FreeImageWith(pixels, allocator);
  pixels = nullptr;
  owned = false;
}

bool ImageBuffer::Attach(uint8_t* data, int32_t w, int32_t h, int32_t row_stride, int32_t bpp, int32_t layout) {
  Free();
  if (bpp < 1) return false;
  // A negative stride means data points at the row with the highest address. With stride -16 and h
  // 3 the pointer moves back 32 bytes and the stride becomes 16.
  if (row_stride < 0) {
    if (data != nullptr && h > 1) data += static_cast<intptr_t>(row_stride) * (h - 1);
    row_stride = -row_stride;
  }
  pixels = data;
  width = w;
  height = h;
  stride = row_stride;
  bytes_per_pixel = bpp;
  tag = layout;
  stride_pixels = row_stride / bpp;
  return true;
}

bool ImageBuffer::AttachFrame(const VideoFrame& frame) {
  return Attach(frame.data, frame.width, frame.height, frame.stride, frame.bytes_per_pixel, frame.tag);
}

bool ImageBuffer::Allocate(int32_t w, int32_t h, int32_t bpp, MemoryAllocator* with, int32_t layout) {
  Free();
  width = w;
  height = h;
  bytes_per_pixel = bpp;
  allocator = with;
  owned = true;
  int row_stride = 0;
  AllocateImageWith(this, w, h, bpp, &row_stride, with);
  if (pixels == nullptr) return false;
  stride = row_stride;
  tag = layout;
  stride_pixels = bpp > 0 ? row_stride / bpp : 0;
  return true;
}

uint8_t* ImageBuffer::PixelAt(int x, int y, int channel) const {
  if (pixels == nullptr) return nullptr;
  return pixels + static_cast<intptr_t>(y) * stride + static_cast<intptr_t>(x) * bytes_per_pixel + channel;
}

}  // namespace effectlib
