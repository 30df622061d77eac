// Internal: checks and row addressing of the library primitives' views.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "platform/imaging/lib.h"

namespace fxi {

// The step must span a row at every height: it is the extent of a row the
// caller vouches for, one-row views included.
inline bool ViewOk(const void* p, int step, Size roi, int bytesPerPixel) {
  if (!p || roi.width < 1 || roi.height < 1) return false;
  const int64_t row = int64_t{roi.width} * bytesPerPixel;
  return std::llabs(int64_t{step}) >= row;
}

template <class P>
inline P* RowOf(P* base, int step, int y) {
  return reinterpret_cast<P*>(reinterpret_cast<std::conditional_t<std::is_const_v<P>, const uint8_t, uint8_t>*>(base) +
                              static_cast<ptrdiff_t>(step) * y);
}

// First and last address of the bytes c0..c1 of rows r0..r1 of a view at p
// (either step sign), for overlap tests; nothing is read.
inline std::pair<uintptr_t, uintptr_t> ByteSpan(const void* p, ptrdiff_t step, int r0, int r1, int64_t c0, int64_t c1) {
  const auto base = reinterpret_cast<uintptr_t>(p);
  const uintptr_t a = base + static_cast<uintptr_t>(static_cast<intptr_t>(int64_t{step} * r0 + c0));
  const uintptr_t b = base + static_cast<uintptr_t>(static_cast<intptr_t>(int64_t{step} * r1 + c0));
  return {std::min(a, b), std::max(a, b) + static_cast<uintptr_t>(c1 - c0)};
}

inline bool SpansMeet(std::pair<uintptr_t, uintptr_t> a, std::pair<uintptr_t, uintptr_t> b) {
  return a.first <= b.second && b.first <= a.second;
}

}  // namespace fxi
