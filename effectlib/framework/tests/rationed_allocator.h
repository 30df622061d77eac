// A host allocator for tests: serves `budget` requests, then refuses, and
// counts the blocks still out.
#pragma once

#include <cstdlib>

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/protocol.h"

namespace effectlib::testing {

// Reference counts are fixed at 1, so Release never destroys the object and its creator must keep
// it alive. Plain blocks and images draw on one budget: with 2, the third request of either sort
// gets null.
class RationedAllocator final : public IVideoAllocator {
 public:
  explicit RationedAllocator(int budget) : budget_(budget) {}
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    return QueryOwnInterface(this, kIidVideoAllocator, iid, out);
  }
  ULONG FXLIB_COM AddRef() override { return 1; }
  ULONG FXLIB_COM Release() override { return 1; }
  bool FXLIB_MEMBER Allocate(void** out, int size) override {
    *out = budget_-- > 0 ? std::malloc(static_cast<size_t>(size)) : nullptr;
    return Count(*out);
  }
  void FXLIB_MEMBER Free(void* memory) override { live -= memory != nullptr, std::free(memory); }
  // The stride is written even when the request is refused; width 5 at 3 bytes with 4 of padding
  // gives 19.
  bool FXLIB_MEMBER AllocateImage(ImageBuffer* image, int width, int height, int bpp, int* stride) override {
    *stride = width * bpp + pad_;
    image->pixels = budget_-- > 0 ? static_cast<uint8_t*>(std::malloc(static_cast<size_t>(*stride) * height)) : nullptr;
    return Count(image->pixels);
  }
  void FXLIB_MEMBER FreeImage(void* pixels) override { Free(pixels); }
  // Rows `bytes` longer than the pixels need.
  void PadRows(int bytes) { pad_ = bytes; }
  int live = 0;

 private:
  // Counts only requests that got memory, matching Free, which ignores null, so live returns to 0
  // once every block is back.
  bool Count(void* p) { return live += p != nullptr, p != nullptr; }
  int budget_;
  int pad_ = 0;
};

}  // namespace effectlib::testing
