// Time windows of pieces that move one after another.
#pragma once

#include <cstdint>

namespace effectlib::kaboral {

// The window of face i of n when cohesion c sets how much the faces'
// animations overlap: duration D = 1 / (c + n (1 - c)), start i (1 - c) D.
struct AnimationWindow {
  AnimationWindow(int32_t n, int32_t i, double cohesion);
  // -1 at or before the start, 1 at or after the end, else 0 with the local
  // time (p - start) / D in t.
  int Locate(double p, double& t) const;
  double duration, start;
};

}  // namespace effectlib::kaboral
