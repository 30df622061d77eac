// Separable Gaussian blurs of fractional radius in bands (RunBands): row
// members band the height, column members the width. Strides in bytes;
// source and destination may be one buffer. Each answers RunBands' result;
// a band whose scratch cannot be allocated is left untouched.
//
// Taps: R clamped to 0.01..63 (NaN gives 0.01), sigma R / 2 (16-bit
// members: R = size x extent, sigma = R / (2 x extent); an extent that is
// not a positive finite number acts as 1), N = max(trunc(R) + 1, 2) half
// taps Gaussian(i, sigma), the outermost scaled by R - trunc(R) when N > 2,
// normalised, 2N - 1 integer taps trunc(h x S), S = 65535 (32767 for the
// selective 64-bit members). Edge pixels repeat beyond the line.
//
// Plain: sum of taps x samples >> 16; 16-bit members signed, keeping the
// low 16 bits; colour members filter channels 0..2 and copy channel 3.
// Selective: only neighbours whose squared colour distance to the centre
// (over channels 0..2; 64-bit: of the differences >> 8) is at most
// trunc(threshold x 195075), threshold clamped to 0..1, each channel the
// tap-weighted mean of those, truncated; channel 3 copied.
#pragma once

#include <cstdint>

// e^(-x^2 / (2 sigma^2)) / (sqrt(2 pi) sigma) in extended precision.
long double Gaussian(long double x, long double sigma);

int GaussianRows16(int width, int height, const int16_t* src, int srcStride, int16_t* dst, int dstStride,
                   float size, float extent);
int GaussianColumns16(int width, int height, const int16_t* src, int srcStride, int16_t* dst, int dstStride,
                      float size, float extent);
// The four-radius members use radius0 for every channel.
int GaussianRowsARGB(int width, int height, const uint32_t* src, int srcStride, uint32_t* dst, int dstStride,
                     float radius0, float radius1, float radius2, float radius3);
int GaussianColumnsARGB(int width, int height, const uint32_t* src, int srcStride, uint32_t* dst, int dstStride,
                        float radius0, float radius1, float radius2, float radius3);
int GaussianRows64(int width, int height, const uint16_t* src, int srcStride, uint16_t* dst, int dstStride,
                   float radius0, float radius1, float radius2, float radius3);
int GaussianColumns64(int width, int height, const uint16_t* src, int srcStride, uint16_t* dst, int dstStride,
                      float radius0, float radius1, float radius2, float radius3);
int SelectiveGaussianRowsARGB(int width, int height, const uint32_t* src, int srcStride, uint32_t* dst,
                              int dstStride, float radius0, float radius1, float radius2, float radius3,
                              float threshold);
int SelectiveGaussianColumnsARGB(int width, int height, const uint32_t* src, int srcStride, uint32_t* dst,
                                 int dstStride, float radius0, float radius1, float radius2, float radius3,
                                 float threshold);
int SelectiveGaussianRows64(int width, int height, const uint16_t* src, int srcStride, uint16_t* dst,
                            int dstStride, float radius0, float radius1, float radius2, float radius3,
                            float threshold);
int SelectiveGaussianColumns64(int width, int height, const uint16_t* src, int srcStride, uint16_t* dst,
                               int dstStride, float radius0, float radius1, float radius2, float radius3,
                               float threshold);

// The plain members through the plain per-line loop the block loop is tested against.
namespace gaussref {
int GaussianRows16(int width, int height, const int16_t* src, int srcStride, int16_t* dst, int dstStride,
                   float size, float extent);
int GaussianColumns16(int width, int height, const int16_t* src, int srcStride, int16_t* dst, int dstStride,
                      float size, float extent);
int GaussianRowsARGB(int width, int height, const uint32_t* src, int srcStride, uint32_t* dst, int dstStride,
                     float radius);
int GaussianColumnsARGB(int width, int height, const uint32_t* src, int srcStride, uint32_t* dst, int dstStride,
                        float radius);
int GaussianRows64(int width, int height, const uint16_t* src, int srcStride, uint16_t* dst, int dstStride,
                   float radius);
int GaussianColumns64(int width, int height, const uint16_t* src, int srcStride, uint16_t* dst, int dstStride,
                      float radius);
}  // namespace gaussref
