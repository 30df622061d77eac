#include "effectlib/framework/memory_allocator.h"

#include <cstdlib>
#include <new>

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
  image->pixels = nullptr;
  if (host_allocator_ != nullptr) {
    host_allocator_->AllocateImage(image, width, height, bytes_per_pixel, stride);
  } else if (bytes_per_pixel <= 4) {
    image->pixels = AllocateAlignedImage(width, height, bytes_per_pixel, stride);
  }
  return image->pixels != nullptr;
}

bool AllocateWith(void** out, int size, MemoryAllocator* allocator) {
  if (allocator != nullptr) return allocator->Allocate(out, size);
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
    FreeAlignedImage(pixels);
  }
}

namespace {
constexpr size_t kRowAlign = 32;
}

uint8_t* AllocateAlignedImage(int width, int height, int channels, int* stride) {
  if (width < 1 || height < 1 || channels < 1 || channels > 4 || stride == nullptr) return nullptr;
  const int64_t row = (static_cast<int64_t>(width) * channels + kRowAlign - 1) / kRowAlign * kRowAlign;
  const int64_t total = row * height;
  if (row > INT32_MAX || total > INT32_MAX) return nullptr;
  void* p = ::operator new(static_cast<size_t>(total), std::align_val_t(kRowAlign), std::nothrow);
  if (p == nullptr) return nullptr;
  *stride = static_cast<int>(row);
  return static_cast<uint8_t*>(p);
}

void FreeAlignedImage(void* pixels) {
  if (pixels != nullptr) ::operator delete(pixels, std::align_val_t(kRowAlign), std::nothrow);
}

}  // namespace effectlib
