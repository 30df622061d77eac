/*
 * Hands out plain blocks and image pixels from the host's allocator when the host offers one,
 * otherwise from malloc and the imaging layer. The constructor makes that choice once, and the
 * free helpers repeat it by looking at host_allocator(). Memory must therefore go back with the
 * allocator it came from, while that object still lives.
 */
#include "effectlib/framework/memory_allocator.h"

#include <cstdlib>

#include "platform/imaging/alloc.h"

namespace effectlib {

MemoryAllocator::MemoryAllocator(IVideoHost* host) {
  if (host == nullptr) return;
  void* answer = nullptr;
  if (host->QueryInterface(kIidVideoAllocator, &answer) >= 0) host_allocator_ = static_cast<IVideoAllocator*>(answer);
}

MemoryAllocator::~MemoryAllocator() {
  if (host_allocator_ != nullptr) host_allocator_->Release();
  host_allocator_ = nullptr;
}

bool MemoryAllocator::Allocate(void** out, int size) {
  if (out == nullptr || size < 1) return false;
  *out = nullptr;
  if (host_allocator_ != nullptr) {
    host_allocator_->Allocate(out, size);
    return *out != nullptr;
  }
  *out = std::malloc(static_cast<size_t>(size));
  return *out != nullptr;
}

bool MemoryAllocator::AllocateImage(ImageBuffer* image, int width, int height, int bytes_per_pixel, int* stride) {
  if (image == nullptr || stride == nullptr || width < 1 || height < 1 || bytes_per_pixel < 1) return false;
  // Cleared first because the return tests this field alone: a pointer left from earlier use would
  // otherwise pass for success.
  image->pixels = nullptr;
  if (host_allocator_ != nullptr) {
    host_allocator_->AllocateImage(image, width, height, bytes_per_pixel, stride);
  } else if (bytes_per_pixel <= 4) {
    image->pixels = fxi::AllocImage(width, height, bytes_per_pixel, stride);
  }
  return image->pixels != nullptr;
}

bool AllocateWith(void** out, int size, MemoryAllocator* allocator) {
  if (allocator != nullptr) return allocator->Allocate(out, size);
  // With no host the temporary takes the malloc path and holds nothing to release, so the block
  // outlives it; FreeWith with a null allocator then passes it to std::free.
  MemoryAllocator fallback(nullptr);
  return fallback.Allocate(out, size);
}

void FreeWith(void* memory, MemoryAllocator* allocator) {
  if (memory == nullptr) return;
  if (allocator != nullptr && allocator->host_allocator() != nullptr) {
    allocator->host_allocator()->Free(memory);
  } else {
    std::free(memory);
  }
}

bool AllocateImageWith(ImageBuffer* image, int width, int height, int bytes_per_pixel, int* stride,
                       MemoryAllocator* allocator) {
  if (allocator != nullptr) return allocator->AllocateImage(image, width, height, bytes_per_pixel, stride);
  MemoryAllocator fallback(nullptr);
  return fallback.AllocateImage(image, width, height, bytes_per_pixel, stride);
}

void FreeImageWith(void* pixels, MemoryAllocator* allocator) {
  if (pixels == nullptr) return;
  if (allocator != nullptr && allocator->host_allocator() != nullptr) {
    allocator->host_allocator()->FreeImage(pixels);
  } else {
    // Image pixels have their own release, so they must not go through FreeWith, which would hand
    // them to std::free.
    fxi::FreeImage(pixels);
  }
}

}  // namespace effectlib
