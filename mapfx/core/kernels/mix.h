// Mixing kernels: point operations that combine two buffers of one size into
// a third, or pass a buffer through a table, in bands of rows (RunBands with
// the height as extent). A buffer's row y starts at base + y * stride in the
// unit the wrapper states; the destination may be A or B. Each answers the
// result of RunBands (0).
//
// Formats: ARGB one uint32 a pixel (blue bits 0-7 .. alpha 24-31); 64-bit
// four uint16 channels a pixel, channel 3 alpha; 8-bit and 16-bit one sample.
#pragma once

#include <cstdint>

// Overlay B on A by B's alpha a: 0 gives A, 255 gives B, else every channel
// (A*(256-w) + B*w) >> 8 with w = a + 1. Strides in pixels.
int CompositeARGB(int width, int height, const uint32_t* a, int aStride, const uint32_t* b, int bStride,
                  uint32_t* d, int dStride);
// As CompositeARGB, but 255 blends too and D keeps A's alpha.
int CompositeARGBFull(int width, int height, const uint32_t* a, int aStride, const uint32_t* b, int bStride,
                      uint32_t* d, int dStride);
// 64-bit: a = B's channel 3; 0 gives A; else colour (A*(65536-a) + B*a) >> 16, alpha A's. Strides in bytes.
int CompositeARGB64(int width, int height, const uint16_t* a, int aStride, const uint16_t* b, int bStride,
                    uint16_t* d, int dStride);
// Mask m is the weight of A: 0 gives B, 255 gives A, else (B*(256-w) + A*w) >> 8, w = m + 1.
// Strides in pixels, the mask's in bytes.
int MaskBlendARGB(int width, int height, const uint32_t* a, int aStride, const uint32_t* b, int bStride, uint32_t* d,
                  int dStride, const uint8_t* mask, int maskStride);
// 64-bit with a 16-bit mask: 0 gives B, 65535 gives A, else (B*(65536-w) + A*w) >> 16.
// Strides in pixels, the mask's in 16-bit words.
int MaskBlendARGB64(int width, int height, const uint16_t* a, int aStride, const uint16_t* b, int bStride,
                    uint16_t* d, int dStride, const uint16_t* mask, int maskStride);
// (A*(amount+1) + B*(255-amount)) >> 8; amount 0..255; strides in bytes.
int Crossfade8(int width, int height, const uint8_t* a, int aStride, const uint8_t* b, int bStride, uint8_t* d,
               int dStride, int amount);
// (A*(amount+1) + B*(65535-amount)) >> 16, unsigned; strides in bytes.
int Crossfade16(int width, int height, const uint16_t* a, int aStride, const uint16_t* b, int bStride, uint16_t* d,
                int dStride, uint16_t amount);
// Every channel (A*w + B*(256-w)) >> 8, w = amount + 1; strides in pixels.
int CrossfadeARGB(int width, int height, const uint32_t* a, int aStride, const uint32_t* b, int bStride, uint32_t* d,
                  int dStride, int amount);
// Every channel (A*w + B*(65536-w)) >> 16, w = amount + 1; strides in bytes.
int CrossfadeARGB64(int width, int height, const uint16_t* a, int aStride, const uint16_t* b, int bStride,
                    uint16_t* d, int dStride, int amount);
// The byte rows of Crossfade8 and CrossfadeARGB: d[k] = (a[k] wa + b[k] wb) >> 8
// for k < count, wa + wb = 256, wa >= 1; d is a, b or apart from both.
namespace fxmix {
void MixBytes(const uint8_t* a, const uint8_t* b, uint8_t* d, int count, uint32_t wa, uint32_t wb);
namespace reference {
void MixBytes(const uint8_t* a, const uint8_t* b, uint8_t* d, int count, uint32_t wa, uint32_t wb);
}  // namespace reference
}  // namespace fxmix

// (((A-pivot)*wA + (B-pivot)*wB) >> 8) + pivot, clamped to the sample range; strides in bytes.
int MixAroundPivot8(int width, int height, const uint8_t* a, int aStride, const uint8_t* b, int bStride, uint8_t* d,
                    int dStride, int weightA, int weightB, int pivot);
int MixAroundPivot16(int width, int height, const uint16_t* a, int aStride, const uint16_t* b, int bStride,
                     uint16_t* d, int dStride, int weightA, int weightB, int pivot);
// (((A-pivotA)*wA + (B-pivotB)*wB) >> 8) + pivotA clamped to 0..limit; A and D 16-bit, B 8-bit.
int MixAroundPivot16x8(int width, int height, const uint16_t* a, int aStride, const uint8_t* b, int bStride,
                       uint16_t* d, int dStride, int weightA, int weightB, int pivotB, int pivotA, int limit);
// base + (((B-pivotB)*(A-pivotA)) >> 8), folded up at the base when reflect is
// set (v < base gives 2*base - v), clamped to 0..limit.
int ModulateAroundPivot16x8(int width, int height, const uint16_t* a, int aStride, const uint8_t* b, int bStride,
                            uint16_t* d, int dStride, int reflect, int base, int pivotB, int pivotA, int limit);
// D = table[S]. Note: stride before pointer.
int Lookup8(int width, int height, int sStride, const uint8_t* s, int dStride, uint8_t* d, const uint8_t* table);
// i = (S + bias) & mask (all sign-extended from 16 bits); D = table[i] - bias in 16 bits.
// The mask is 2^k - 1 (k <= 15) and the table holds 2^k entries.
int WrapLookup16(int width, int height, int sStride, const uint16_t* s, int dStride, uint16_t* d,
                 const uint16_t* table, uint16_t bias, uint16_t mask);
