// A host for framework tests: answers GetParam from nothing, and offers an
// IVideoAllocator that counts what passes through it when asked to.
#pragma once

#include <cstdlib>
#include <set>

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/protocol.h"

namespace effectlib::testing {

// Backs allocations with malloc and records them in `live`, so a test can see both leaks (entries
// left over) and balance (allocations equal to frees). Plain blocks and images share the same set
// and counters.
class CountingAllocator final : public IVideoAllocator {
 public:
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    return QueryOwnInterface(this, kIidVideoAllocator, iid, out);
  }
  // The count starts at zero and nothing is deleted when it returns there: the object is a member
  // of FakeHost, and refs exists for tests to compare.
  ULONG FXLIB_COM AddRef() override { return ++refs; }
  ULONG FXLIB_COM Release() override { return --refs; }
  bool FXLIB_MEMBER Allocate(void** out, int size) override {
    *out = std::malloc(static_cast<size_t>(size));
    live.insert(*out);
    ++allocations;
    return true;
  }
  void FXLIB_MEMBER Free(void* memory) override {
    live.erase(memory);
    std::free(memory);
    ++frees;
  }
  // Sets the pixels and the stride; the image's other fields are left to the caller. Ten pixels of
  // 4 bytes give a stride of 52, so code that assumes packed rows goes wrong visibly.
  bool FXLIB_MEMBER AllocateImage(ImageBuffer* image, int width, int height, int bpp, int* stride) override {
    *stride = width * bpp + 12;  // deliberately not width * bpp
    image->pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(*stride) * height));
    live.insert(image->pixels);
    ++allocations;
    return true;
  }
  void FXLIB_MEMBER FreeImage(void* pixels) override {
    live.erase(pixels);
    std::free(pixels);
    ++frees;
  }

  ULONG refs = 0;
  int allocations = 0;
  int frees = 0;
  std::set<void*> live;
};

class FakeHost final : public IVideoHost {
 public:
  explicit FakeHost(bool offer_allocator) : offer_(offer_allocator) {}
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    // Without the offer, or with a null `out`, the query falls through to the host's own
    // interface.
    if (offer_ && out != nullptr && fx::SameGuid(iid, kIidVideoAllocator)) {
      *out = &allocator;
      allocator.AddRef();
      return S_OK;
    }
    return QueryOwnInterface(this, kIidVideoHost, iid, out);
  }
  // A constant, because the test owns the host and its lifetime does not follow references.
  ULONG FXLIB_COM AddRef() override { return 1; }
  ULONG FXLIB_COM Release() override { return 1; }
  bool FXLIB_MEMBER GetParam(int, void*, int) override { return false; }
  bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
  int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 0; }
  bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
  void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}

  // Lives as long as the host, so memory taken from it has to be given back before the host is
  // destroyed.
  CountingAllocator allocator;

 private:
  bool offer_;
};

}  // namespace effectlib::testing
