// Time windows of parts that move one after another: part i of n moves
// during its window, the windows overlapping more as the cohesion c rises
// (c = 0: one after another, c = 1: all together).
#pragma once

#include <cstdint>

namespace effectlib::engine3d {

// The window of part i of n: duration D = 1 / (c + n (1 - c)), start i (1 - c) D.
struct AnimationWindow {
  AnimationWindow(int32_t n, int32_t i, double cohesion);
  // -1 at or before the start, 1 at or after the end, else 0 with the local
  // time (p - start) / D in t.
  int Locate(double p, double& t) const;
  // The fraction done at p: 0 up to the start, 1 from the end, else the local time.
  double Progress(double p) const;
  double duration, start;
};

}  // namespace effectlib::engine3d
