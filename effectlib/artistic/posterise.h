// Hand Drawn's colour step on one row of w pixels (blue, green, red bytes;
// the destination's fourth bytes kept): saturation pulled towards `colour`
// by the steep curve, the value taken from `values` by the largest byte.
#pragma once

#include <cstdint>

namespace effectlib::pictova {

// The plain loop, one pixel at a time.
void PosteriseRowPlain(const uint8_t* s, uint8_t* d, int w, float colour, const float* values);
// Four pixels at a time with the same single-precision steps in each lane:
// the same bytes (tested).
void PosteriseRow(const uint8_t* s, uint8_t* d, int w, float colour, const float* values);

}  // namespace effectlib::pictova
