// The library's random generator: a 32-bit linear congruential state.
//   s = s * 1103515245 + 12345 (mod 2^32), r = (s >> 16) & 0x7FFF
//   Next(a, b) = a + (r * (b - a)) / 32767 in unsigned 32-bit arithmetic, so b
//   comes only with r = 32767.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace effectlib::cinelka {

// Half away from zero.
inline double RoundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

struct FilmRandom {
  uint32_t state = 0;

  uint32_t Draw() {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFFu;
  }
  uint32_t Next(uint32_t a, uint32_t b) { return a + (Draw() * (b - a)) / 32767u; }
  // lo + Next(0, hi - lo) with lo, hi the smaller and larger bound.
  int32_t NextInRange(int32_t a, int32_t b) {
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    return static_cast<int32_t>(static_cast<uint32_t>(lo) + Next(0, static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo)));
  }
  // A value between a and b on a grid of 10^-n, clamped to [min, max].
  double NextFloat(double a, double b, int n) {
    double c = 1;
    for (int i = 0; i < n; ++i) c *= 10;
    const double lo = std::min(a, b), hi = std::max(a, b);
    const double v = NextInRange(static_cast<int32_t>(RoundHalfAway(c * lo)), static_cast<int32_t>(RoundHalfAway(c * hi))) / c;
    return std::clamp(v, lo, hi);
  }
};

}  // namespace effectlib::cinelka
