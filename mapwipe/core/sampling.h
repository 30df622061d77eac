// Samplers, map transforms and softness curves of the wipe.
//
// Positions are 16.16 fixed point (65536 = one pixel) unless the name says
// Q12 (4096 = one pixel). A sampler takes the largest column and row (mx, my),
// the position, the plane and its row step in samples; the right neighbour
// is ix + 1, or ix at mx, the lower one likewise. The unclamped 12-bit
// sampler and the 8-bit ones of the offset transform are the core's
// (mapfx/core/kernels/procedural.h), as is the offset-and-zoom transform.
#pragma once

#include <cstdint>

namespace mapwipe {

// ix = 0 for x < 0, else min(x >> 12, mx); weights (x >> 4) & 0xFF, taken
// from the coordinate's bits also where the position was clamped.
uint32_t SampleBilinear8Q12(int mx, int my, int32_t x, int32_t y, const uint8_t* plane, int step);
uint32_t SampleBilinearARGBQ12(int mx, int my, int32_t x, int32_t y, const uint32_t* plane, int step);
// Signed samples: ix = x / 65536 toward zero, 0 when negative, at most mx;
// 16-bit weights, arithmetic shifts.
int32_t SampleBilinear16S(int mx, int my, int32_t x, int32_t y, const int16_t* plane, int step);

// The vesker map turned by `angle` degrees about the frame's centre, zoomed
// to cover the frame (fit: by the diagonal, whatever the angle) and slid by
// the offsets (-1..1), mirrored (flags bit 0 across, bit 1 down), into the
// output. The cover factor uses the truncated halves W / 2, H / 2 of the
// map. 8-bit: `invert` nonzero gives 255 - v; 12-bit: every sample XORed
// with `xorValue`. Band kernels over the output rows.
int RotateMap8(int w, int h, int step, const uint8_t* map, int ow, int oh, int ostep, uint8_t* out, double ox,
               double oy, double angle, int fit, int flags, int invert);
int RotateMap12(int w, int h, int step, const uint16_t* map, int ow, int oh, int ostep, uint16_t* out, double ox,
                double oy, double angle, int fit, int flags, uint16_t xorValue);
// The offset-and-zoom transform of 12-bit maps (the core's PlaceMap16).
int OffsetZoomMap12(int w, int h, int step, const uint16_t* map, int ow, int oh, int ostep, uint16_t* out, float ox,
                    float oy, int flags, uint16_t xorValue);

// Transition tables: with p = progress held in 0..1, m = max(s1, s2) and
// h = p (m + 1), entry x (i / 255 or i / 4095) is 255 above the band
// (x >= h), 0 below it (x <= h - m), and inside it a ramp s1 wide ending
// (s2 - s1) / 2 before h: 0 up to its start q, 255 from its end, else
// trunc((x - q) / s1 x 255); p = 0 gives 255 everywhere, p = 1 zero, a
// band of m <= 0.001 zero. Nothing happens without a table.
void BuildSoftnessCurve8(double progress, double s1, double s2, uint8_t* table256);
void BuildSoftnessCurve12to8(double progress, double s1, double s2, uint8_t* table4096);

}  // namespace mapwipe
