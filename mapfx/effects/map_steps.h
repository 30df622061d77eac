// Steps the displacement effects of Vedazaz share on gray work images:
// copies, 4,096-level lookups, the Gaussian blur of a map scaled to the
// frame, the gradient vectors of a map, the band strength curve and the
// animated 8-bit noise texture with its contrast table.
#pragma once

#include <cstdint>

#include "mapfx/core/image/image.h"

namespace fxeffects {

// To = a copy of From (format and pixels).
void CopyOf(CFxImage& to, CFxImage& from);

// Image = table[image & 4095] in place, 16-bit samples (bias 0).
void LookUp(CFxImage& image, const uint16_t* table);

// Gaussian blur of rows by sx x soft / 3 and of columns by sy x soft / 3.
void BlurMap(CFxImage& image, double sx, double sy, double soft);

// X and Y (copies of one map) become its horizontal and vertical gradients,
// gains sx / 3 and sy / 3, one sample apart.
void GradientVectors(CFxImage& x, CFxImage& y, double sx, double sy);

// The strength of each of the 4,096 levels for a band swept by progress:
// 0 outside the band and where the softness curve is fully on, rising to
// 4095 where `ramp` places the peak, with the flank exponents rise x 1.5 +
// 0.25 and fall x 1.5 + 0.25.
void BuildStrengthCurve(uint16_t* curve, double progress, double spread, double ramp, double rise, double fall);

// T (gray 8-bit, w x rows) = uniform noise 0..255 that moves with the clip:
// n = frames x motion x 0.01 (halved on a field render), the fields of seeds
// 1234 x trunc(n) and 1234 x (trunc(n) + 1) crossfaded around 128 by the
// fraction of n. False when T cannot be made.
bool AnimatedNoise(CFxImage& t, int width, int rows, int frames, double motion, bool field);

// Table[j] of the contrast curve around the middle, exponent e (j / 255
// pushed toward 0 or 1), truncated to a byte.
void ContrastTable(uint8_t* table, double e);

// Table (256 entries) through Lookup8 on an 8-bit gray image, in place.
void LookUp8(CFxImage& image, const uint8_t* table);

}  // namespace fxeffects
