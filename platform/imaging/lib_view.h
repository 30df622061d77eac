// Internal: checks and row addressing of the library primitives' views.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "platform/imaging/lib.h"
#include "platform/imaging/spans.h"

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

}  // namespace fxi
