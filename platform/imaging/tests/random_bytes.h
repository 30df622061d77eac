// Deterministic random test bytes.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace fxi::testing {

inline std::vector<uint8_t> Random(size_t n, uint32_t seed) {
  // The standard fixes this engine's sequence, so a seed gives the same bytes everywhere.
  std::mt19937 g(seed);
  std::vector<uint8_t> v(n);
  // One draw per byte, keeping its low 8 bits.
  for (auto& b : v) b = static_cast<uint8_t>(g());
  return v;
}

}  // namespace fxi::testing
