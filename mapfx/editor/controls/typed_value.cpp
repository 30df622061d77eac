/*
 * Moves single values between untyped storage and C++ numbers, choosing width and signedness from
 * a type number. The read functions load the raw bytes and widen or convert them. The write
 * functions reduce the value to the target's bits or range and then store just that many bytes;
 * the integer writers share StoreInteger, while the double writer saturates first. A null pointer
 * reads as 0 and is ignored on writing.
 */
#include "mapfx/editor/controls/typed_value.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace fxeditor {
namespace {

template <typename T>
T Load(const void* p) {
  // Copying through memcpy lets p be unaligned and avoids reading the storage through a pointer of
  // the wrong type.
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
void Store(void* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// trunc(v) held to lo..hi; NaN gives lo.
template <typename T>
T TruncSaturate(double v) {
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
  // The negated test also catches NaN, whose cast to an integer would be undefined.
  if (!(v > lo)) return std::numeric_limits<T>::min();
  // For int64_t, hi rounds up to 2^63, which does not fit, so >= must catch it before the cast.
  if (v >= hi) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

// Stores an integer already reduced to the target's bits; `wide` is the
// value for the 32-bit and boolean types, `asDouble` for the two floating ones.
void StoreInteger(void* p, int type, int64_t wide, double asDouble) {
  switch (type) {
    case 0: Store<int32_t>(p, wide != 0); break;
    case 1: case 2: Store<uint8_t>(p, static_cast<uint8_t>(wide & 0xFF)); break;
    case 3: case 4: case 5: case 6: Store<uint32_t>(p, static_cast<uint32_t>(wide & 0xFFFFFFFF)); break;
    case 7: Store<float>(p, static_cast<float>(asDouble)); break;
    case 8: Store<double>(p, asDouble); break;
    default: break;
  }
}

}  // namespace

double ReadTypedValue(const void* p, int type) {
  if (!p) return 0;
  switch (type) {
    case 1: return Load<uint8_t>(p);
    case 2: return Load<int8_t>(p);
    case 3: case 5: return Load<uint32_t>(p);
    case 4: case 6: return Load<int32_t>(p);
    case 7: return Load<float>(p);
    case 8: return Load<double>(p);
    default: return 0;
  }
}

int ReadTypedInt(const void* p, int type) {
  if (!p) return 0;
  switch (type) {
    case 1: return Load<uint8_t>(p);
    case 2: return Load<int8_t>(p);
    case 3: case 4: case 5: case 6: return Load<int32_t>(p);
    case 7: return TruncSaturate<int32_t>(Load<float>(p));
    case 8: return TruncSaturate<int32_t>(Load<double>(p));
    default: return 0;
  }
}

void WriteTypedInt(void* p, int type, int value) {
  if (p) StoreInteger(p, type, value, value);
}

void WriteTypedUnsigned(void* p, int type, unsigned value) {
  // Widening unsigned to int64_t keeps large values positive: 4294967295 reaches a double as
  // 4294967295, not -1.
  if (p) StoreInteger(p, type, value, value);
}

void WriteTypedDouble(void* p, int type, double value) {
  if (!p) return;
  switch (type) {
    case 0: Store<int32_t>(p, value != 0.0); break;
    case 1: case 2: StoreInteger(p, type, TruncSaturate<int64_t>(value), 0); break;
    case 3: case 5: Store<uint32_t>(p, TruncSaturate<uint32_t>(value)); break;
    case 4: case 6: Store<int32_t>(p, TruncSaturate<int32_t>(value)); break;
    case 7: case 8: StoreInteger(p, type, 0, value); break;
    default: break;
  }
}

}  // namespace fxeditor
