// Per-frame allocator wrapper: the host's IVideoAllocator when the host offers
// one, otherwise the heap and the imaging layer's aligned image allocation
// (rows a multiple of 32 bytes). Lives on the stack of one Process call.
#pragma once

#include <cstdint>

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/protocol.h"

namespace effectlib {

class MemoryAllocator {
 public:
  // Asks a non-null host for IVideoAllocator and keeps the answer (one reference).
  explicit MemoryAllocator(IVideoHost* host);
  virtual ~MemoryAllocator();
  MemoryAllocator(const MemoryAllocator&) = delete;
  MemoryAllocator& operator=(const MemoryAllocator&) = delete;

  // False for a null out pointer or a size below 1.
  bool Allocate(void** out, int size);
  // False for null arguments, a side or bytes per pixel below 1, or more than
  // 4 bytes per pixel; true when image->pixels is set.
  bool AllocateImage(ImageBuffer* image, int width, int height, int bytes_per_pixel, int* stride);

  IVideoAllocator* host_allocator() const { return host_allocator_; }

 private:
  IVideoAllocator* host_allocator_ = nullptr;
  int32_t reserved_[6] = {};
};

// Helpers over an allocator that may be null (a temporary one without a host
// allocator then serves).
bool AllocateWith(void** out, int size, MemoryAllocator* allocator);
void FreeWith(void* memory, MemoryAllocator* allocator);
bool AllocateImageWith(ImageBuffer* image, int width, int height, int bytes_per_pixel, int* stride,
                       MemoryAllocator* allocator);
void FreeImageWith(void* pixels, MemoryAllocator* allocator);

// A block from AllocateWith, given back through FreeWith when it goes out of
// scope, also when an exception passes; null when it could not be had.
class AllocatedBlock {
 public:
  AllocatedBlock(int size, MemoryAllocator* allocator) : allocator_(allocator) {
    AllocateWith(&memory_, size, allocator);
  }
  ~AllocatedBlock() { FreeWith(memory_, allocator_); }
  AllocatedBlock(const AllocatedBlock&) = delete;
  AllocatedBlock& operator=(const AllocatedBlock&) = delete;
  void* get() const { return memory_; }

 private:
  void* memory_ = nullptr;
  MemoryAllocator* allocator_;
};

}  // namespace effectlib
