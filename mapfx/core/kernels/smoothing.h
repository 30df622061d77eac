// Two-way exponential smoothing in bands (RunBands): every row, or every
// column, filtered forward and backward with f += ((x*s - f)*k) >> 8,
// k = trunc(256 - rate), and the two passes averaged. Rate 0 keeps the
// input, 255 smooths most; rates are clamped to 0..256. State scale s is 256,
// 128 for the 64-bit members. Strides in bytes; source and destination may
// be one buffer. Formats: 8-bit, signed 16-bit, ARGB (rate i for bits
// 8i..8i+7), 64-bit (four unsigned 16-bit channels). Each answers RunBands'
// result; a band whose scratch cannot be allocated is left untouched.
#pragma once

#include <cstdint>

int SmoothRows8(int width, int height, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, float rate);
int SmoothColumns8(int width, int height, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride,
                   float rate);
int SmoothRows16(int width, int height, const int16_t* src, int srcStride, int16_t* dst, int dstStride, float rate);
int SmoothColumns16(int width, int height, const int16_t* src, int srcStride, int16_t* dst, int dstStride,
                    float rate);
int SmoothRowsARGB(int width, int height, const uint32_t* src, int srcStride, uint32_t* dst, int dstStride,
                   float rate0, float rate1, float rate2, float rate3);
int SmoothColumnsARGB(int width, int height, const uint32_t* src, int srcStride, uint32_t* dst, int dstStride,
                      float rate0, float rate1, float rate2, float rate3);
int SmoothRows64(int width, int height, const uint16_t* src, int srcStride, uint16_t* dst, int dstStride,
                 float rate0, float rate1, float rate2, float rate3);
int SmoothColumns64(int width, int height, const uint16_t* src, int srcStride, uint16_t* dst, int dstStride,
                    float rate0, float rate1, float rate2, float rate3);

// The column members through the plain per-line loop the strip loop is tested against (rates: four).
namespace smoothref {
int SmoothColumns8(int width, int height, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride,
                   float rate);
int SmoothColumns16(int width, int height, const int16_t* src, int srcStride, int16_t* dst, int dstStride,
                    float rate);
int SmoothColumnsARGB(int width, int height, const uint32_t* src, int srcStride, uint32_t* dst, int dstStride,
                      const float* rates);
int SmoothColumns64(int width, int height, const uint16_t* src, int srcStride, uint16_t* dst, int dstStride,
                    const float* rates);
}  // namespace smoothref
