/*
 * Computes padded row steps and allocates image blocks with them; a zero step from AlignedStep
 * becomes a null block, and blocks must go back through FreeImage because aligned new needs the
 * matching aligned delete.
 */
#include "platform/imaging/alloc.h"

#include <cstdlib>
#include <new>

namespace fxi {

int AlignedStep(int width, int bytesPerPixel) {
  if (width < 1 || bytesPerPixel < 1) return 0;
  int64_t row = int64_t{width} * bytesPerPixel;
  // A row of 33 bytes becomes (33 + 31) / 32 × 32 = 64.
  row = (row + kRowAlign - 1) / kRowAlign * kRowAlign;
  return row > kMaxImageBytes ? 0 : static_cast<int>(row);
}

uint8_t* AllocImage(int width, int height, int bytesPerPixel, int* step) {
  int s = AlignedStep(width, bytesPerPixel);
  if (step) *step = 0;
  if (s == 0 || height < 1 || int64_t{s} * height > kMaxImageBytes) return nullptr;
  void* p = ::operator new(static_cast<size_t>(s) * height, std::align_val_t(kRowAlign), std::nothrow);
  if (p && step) *step = s;
  return static_cast<uint8_t*>(p);
}

void FreeImage(void* block) {
  if (block) ::operator delete(block, std::align_val_t(kRowAlign));
}

}  // namespace fxi
