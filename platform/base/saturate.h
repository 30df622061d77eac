// Conversion of a floating value read from outside (a stored parameter, a
// host's progress or time) to an integer: truncation toward zero, saturated
// to the target's range, NaN giving the lower limit. A plain cast of NaN or
// of a value beyond the range is undefined.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

namespace fx {

template <class Int = int>
constexpr Int TruncSat(double v, Int lo = std::numeric_limits<Int>::min(), Int hi = std::numeric_limits<Int>::max()) {
  static_assert(std::is_integral_v<Int>);
  if (!(v >= static_cast<double>(lo))) return lo;  // also NaN
  if (v >= static_cast<double>(hi)) return hi;
  return static_cast<Int>(v);
}

}  // namespace fx
