// HSV to RGB on three-channel 8- or 16-bit unsigned images of one size:
// sector i = trunc(h x 6 / M) (h >= M counts as 0), f its fraction x M,
// p = ((M - s) v) >> n, q = ((M - ((f s) >> n)) v) >> n,
// t = ((M - (((M - f) s) >> n)) v) >> n, n = 8 or 16. Other images: nothing.
#pragma once

#include "platform/imaging/ipl.h"

void HsvToRgb(const IplImage* hsv, IplImage* rgb);
