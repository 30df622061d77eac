// Sample types of the layer and a dispatcher that runs a generic kernel
// once per call (never per pixel) on the type an image's depth names.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "platform/base/saturate.h"

namespace fxi {

enum class Sample { None, U8, S8, U16, S16, U32, S32 };

template <class T>
constexpr T Saturate(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
  return static_cast<T>(v < lo ? lo : v > hi ? hi : v);
}

template <class T>
constexpr T Saturate(double v) {
  return fx::TruncSat<T>(v);
}

// Calls f(T{}) with T the sample type; false for Sample::None.
template <class F>
bool DispatchSample(Sample s, F&& f) {
  switch (s) {
    case Sample::U8: f(uint8_t{}); return true;
    case Sample::S8: f(int8_t{}); return true;
    case Sample::U16: f(uint16_t{}); return true;
    case Sample::S16: f(int16_t{}); return true;
    case Sample::U32: f(uint32_t{}); return true;
    case Sample::S32: f(int32_t{}); return true;
    default: return false;
  }
}

// As DispatchSample, for the 8- and 16-bit types only.
template <class F>
bool DispatchSample16(Sample s, F&& f) {
  if (s == Sample::U32 || s == Sample::S32) return false;
  return DispatchSample(s, f);
}

}  // namespace fxi
