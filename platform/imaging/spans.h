// Whether two views' bytes can meet: for choosing between bands of rows and
// one pass when a destination may lie over its source.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace fxi {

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
