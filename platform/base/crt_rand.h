// The C run-time's linear congruential generator as an explicit object, so
// results never depend on a shared run-time state or on which run-time it is.
#pragma once

#include <cstdint>

namespace fx {

class CrtRand {
 public:
  explicit CrtRand(uint32_t seed = 1) : state_(seed) {}
  void Seed(uint32_t seed) { state_ = seed; }
  // 0..32767: bits 16..30 of the advanced state.
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  static constexpr int kMax = 0x7FFF;

 private:
  uint32_t state_;
};

}  // namespace fx
