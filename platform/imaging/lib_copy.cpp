// Allocation, copies, the border-replicating copy, fills.
#include <cstring>
#include <type_traits>

#include "platform/imaging/alloc.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/lib_view.h"
#include "platform/imaging/simd.h"

namespace fxi {
namespace {

// Copies roi.height rows of roi.width * bpp bytes each. Both views are checked before the first
// write, so a false return leaves dst untouched, and bytes between the end of a row and the next
// step are not written.
bool CopyRows(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int bpp) {
  if (!ViewOk(src, srcStep, roi, bpp) || !ViewOk(dst, dstStep, roi, bpp)) return false;
  // Widened before the multiplication, so the byte count is not computed in int.
  const size_t n = static_cast<size_t>(roi.width) * bpp;
  for (int y = 0; y < roi.height; ++y) std::memmove(RowOf(dst, dstStep, y), RowOf(src, srcStep, y), n);
  return true;
}

template <int B>
bool ReplicateBorder(const uint8_t* src, int srcStep, Size s, uint8_t* dst, int dstStep, Size d, int top, int left) {
  // The block must fit in the destination at (left, top). The sums are made in 64 bits so that a
  // huge offset cannot wrap and pass.
  if (!ViewOk(src, srcStep, s, B) || !ViewOk(dst, dstStep, d, B) || top < 0 || left < 0 ||
      int64_t{top} + s.height > d.height || int64_t{left} + s.width > d.width)
    return false;
  // Rows of the block from the bottom up or the top down so that a block
  // inside the destination is never overwritten before it is read.
  const uint8_t* firstDst = RowOf(dst, dstStep, top) + left * B;
  // In place with top = 1, source row 0 lands on row 1, so row 1 has to be moved first: bottom up.
  // The memmove below covers overlap within a single row.
  const bool up = firstDst > src;
  const size_t n = static_cast<size_t>(s.width) * B;
  for (int k = 0; k < s.height; ++k) {
    const int y = up ? s.height - 1 - k : k;
    std::memmove(RowOf(dst, dstStep, top + y) + left * B, RowOf(src, srcStep, y), n);
  }
  // Left and right of the block, then whole rows above and below.
  for (int y = top; y < top + s.height; ++y) {
    // With left = 2, s.width = 3 and d.width = 7 the block fills columns 2 to 4; columns 0 and 1
    // repeat column 2, columns 5 and 6 repeat column 4.
    uint8_t* row = RowOf(dst, dstStep, y);
    for (int x = 0; x < left; ++x) std::memcpy(row + x * B, row + left * B, B);
    const uint8_t* last = row + (left + s.width - 1) * B;
    for (int x = left + s.width; x < d.width; ++x) std::memcpy(row + x * B, last, B);
  }
  const size_t all = static_cast<size_t>(d.width) * B;
  // Needs the side fill done first: whole rows are copied, so the corners come from the already
  // widened first and last block rows.
  for (int y = 0; y < top; ++y) std::memcpy(RowOf(dst, dstStep, y), RowOf(dst, dstStep, top), all);
  for (int y = top + s.height; y < d.height; ++y)
    std::memcpy(RowOf(dst, dstStep, y), RowOf(dst, dstStep, top + s.height - 1), all);
  return true;
}

void SetRow(uint8_t* row, int width, uint32_t v) {
  for (int x = 0; x < width; ++x) std::memcpy(row + 4 * x, &v, 4);
}

// Eight pixels per 32-byte store (AVX2), the rest by SetRow.
FXI_WIDE [[gnu::noinline]] void SetRowWide(uint8_t* row, int width, uint32_t v) {
  const __m256i all = _mm256_set1_epi32(static_cast<int32_t>(v));
  int x = 0;
  // A width of 19 takes two stores for pixels 0 to 15 and leaves 16 to 18 to SetRow, so nothing
  // past the row is written.
  for (; x + 8 <= width; x += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 4 * x), all);
  SetRow(row + 4 * x, width - x, v);
}

}  // namespace

uint8_t* Malloc_8u(int width, int height, int channels, int* step) {
  if (channels < 1 || channels > 4) {
    // A rejected channel count still gives the caller a defined step; step may be null here.
    if (step) *step = 0;
    return nullptr;
  }
  return AllocImage(width, height, channels, step);
}

void Free(void* p) { FreeImage(p); }

bool Copy_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  return CopyRows(src, srcStep, dst, dstStep, roi, 4);
}
bool Copy_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
  return CopyRows(src, srcStep, dst, dstStep, roi, 1);
}

bool CopyReplicateBorder_8u_C4R(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst, int dstStep, Size dstRoi,
                                int top, int left) {
  return ReplicateBorder<4>(src, srcStep, srcRoi, dst, dstStep, dstRoi, top, left);
}
bool CopyReplicateBorder_8u_C1R(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst, int dstStep, Size dstRoi,
                                int top, int left) {
  return ReplicateBorder<1>(src, srcStep, srcRoi, dst, dstStep, dstRoi, top, left);
}

bool Set_8u_C4R(const uint8_t value[4], uint8_t* dst, int dstStep, Size roi) {
  if (!value || !ViewOk(dst, dstStep, roi, 4)) return false;
  uint32_t v;
  // Copied as bytes, so the channels keep their order in memory on either endianness.
  std::memcpy(&v, value, 4);
  // SetRowWide holds AVX2 instructions and may run only when this is true.
  const bool wide = WideVectors();
  for (int y = 0; y < roi.height; ++y) {
    uint8_t* row = RowOf(dst, dstStep, y);
    if (wide) SetRowWide(row, roi.width, v);
    else SetRow(row, roi.width, v);
  }
  return true;
}

bool Set_8u_C4CR(uint8_t value, uint8_t* dst, int dstStep, Size roi) {
  // Only one byte in four is written, so a row of 5 pixels spans 17 bytes, not 20, and dst may
  // point at a later channel of the first pixel. A single row never uses its step, so it is not
  // checked.
  if (!dst || roi.width < 1 || roi.height < 1 || (roi.height > 1 && std::abs(dstStep) < 4 * (roi.width - 1) + 1))
    return false;
  for (int y = 0; y < roi.height; ++y) {
    uint8_t* row = RowOf(dst, dstStep, y);
    for (int x = 0; x < roi.width; ++x) row[4 * x] = value;
  }
  return true;
}

bool Set_8u_C1R(uint8_t value, uint8_t* dst, int dstStep, Size roi) {
  if (!ViewOk(dst, dstStep, roi, 1)) return false;
  for (int y = 0; y < roi.height; ++y) std::memset(RowOf(dst, dstStep, y), value, roi.width);
  return true;
}

}  // namespace fxi
