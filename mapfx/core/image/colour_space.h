// HSV to RGB on three-channel 8- or 16-bit unsigned images of one size:
// sector i = trunc(h x 6 / M) (h >= M counts as 0), f its fraction x M,
// p = ((M - s) v) >> n, q = ((M - ((f s) >> n)) v) >> n,
// t = ((M - (((M - f) s) >> n)) v) >> n, n = 8 or 16. Other images: nothing.
#pragma once

#include <cstdint>

#include "platform/imaging/ipl.h"

void HsvToRgb(const IplImage* hsv, IplImage* rgb);

// Rows of 8-bit four-channel pixels converted where they stand: bytes 2, 1, 0
// of a pixel are the three samples in order, byte 3 is copied. `in` and `out`
// are the same row or apart. RgbToHsvRow8 gives what iplRGB2HSV gives on the
// samples in that order, HsvToRgbRow8 what HsvToRgb gives.
namespace fxhsv {
#if defined(__SSE2__)
void RgbToHsvRow8(const uint8_t* in, uint8_t* out, int width);
#endif
void HsvToRgbRow8(const uint8_t* in, uint8_t* out, int width);
}  // namespace fxhsv
