// Hand Drawn's per-pixel steps, each beside its plain loop.
#pragma once

#include <cstdint>

namespace effectlib::pictova {

// The colour step on one row of w pixels (blue, green, red bytes; the
// destination's fourth bytes kept): saturation pulled towards `colour` by the
// steep curve (`colour` in 0.001..0.999), the value taken from `values` by
// the largest byte.
// The plain loop, one pixel at a time.
void PosteriseRowPlain(const uint8_t* s, uint8_t* d, int w, float colour, const float* values);
// Four pixels at a time with the same single-precision steps in each lane
// (tenth powers too small to count taken as 0): the same bytes (tested).
void PosteriseRow(const uint8_t* s, uint8_t* d, int w, float colour, const float* values);

// The pencil layer's grey byte of a pixel (blue, green, red): the weighted
// sum in extended precision, over 255 and times 255, cut.
uint8_t PencilGreyPlain(const uint8_t* s);
// The same byte from the exact sum in integers (tested on every colour).
uint8_t PencilGrey(const uint8_t* s);

}  // namespace effectlib::pictova
