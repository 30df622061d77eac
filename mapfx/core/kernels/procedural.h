// Bilinear samplers at 16.16 fixed-point positions, the procedural cell
// gradient and the 4,096-entry transfer curves of the vesker effects.
//
// Samplers take the largest valid column and row (width - 1, height - 1) and
// a stride in samples (pixels). The second column is xi + 1, or max x when xi
// is not below it; likewise the row. Unclamped samplers expect positions
// inside the map; Clamped ones bring the integer part into 0..max first.
#pragma once

#include <cstdint>

uint32_t SampleBilinear8(int maxX, int maxY, int32_t x, int32_t y, const uint8_t* map, int stride);
uint32_t SampleBilinear8Clamped(int maxX, int maxY, int32_t x, int32_t y, const uint8_t* map, int stride);
uint32_t SampleBilinear16(int maxX, int maxY, int32_t x, int32_t y, const uint16_t* map, int stride);
uint32_t SampleBilinear16Clamped(int maxX, int maxY, int32_t x, int32_t y, const uint16_t* map, int stride);
// Fraction reduced to 14 bits; arithmetic shifts keep the sign.
int32_t SampleBilinear16sClamped(int maxX, int maxY, int32_t x, int32_t y, const int16_t* map, int stride);
// Per channel with an 8-bit fraction (position bits 8-15), truncated after each axis.
uint32_t SampleBilinearARGB(int maxX, int maxY, int32_t x, int32_t y, const uint32_t* map, int stride);
uint64_t SampleBilinearARGB64(int maxX, int maxY, int32_t x, int32_t y, const uint64_t* map, int stride);

// Cell gradient of the given type (0..14) at (x, y), 0..255; the map repeats
// the W x H cell rx times across and ry times down. Types 0-7 read a byte of
// the W x H pixel images a (0-3) or b (4-7), which may be null for other
// types (a null image reads 0). A zero W or H gives 0.
double GradientValue(uint32_t x, uint32_t y, uint32_t w, uint32_t h, int type, uint32_t rx, uint32_t ry, bool mx,
                     bool my, bool inv, const uint32_t* a, const uint32_t* b);

constexpr int kCurveSize = 4096;
// Softness band swept by progress p (0..1); 4095 above the band, 0 below it.
void BuildSoftnessCurve(double p, double s1, double s2, uint16_t* curve);
// Sine burst of a band travelling through the levels, centred on 2048.
void BuildWaveCurve(double p, double frequency, double width, double peak, double rise, double fall,
                    uint16_t* curve);
