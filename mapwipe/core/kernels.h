// Band kernels of the wipe: integer pixel work in bands of rows (RunBands
// with the row count as extent). Every kernel takes the width in pixels and
// the number of rows, then each plane as (first row, row step). Row steps of
// 32-bit images are in pixels; of 8-bit and 16-bit planes in bytes (a 16-bit
// step is halved, truncated, to words). Each answers RunBands' result.
//
// Pixels: alpha bits 24..31, red 16..23, green 8..15, blue 0..7, straight
// alpha. M is the transition mask (0 selects the second image B, 255 the
// first image A, both without arithmetic), E the edge mask, C a colour.
// Per channel, integer arithmetic:
//   mix(x, y, m)  = (x*(255 - m) + y*(m + 1)) >> 8, all four channels
//   tint(x, e)    = x when e = 0, else mix(x, C made opaque, e)
//   add(x, y, m)  = (y + ((x*(255 - m)) >> 8)) mod 256: it wraps, as stated
//   sub(x, y, m)  = colour 255 - ((((255-x)(255-m) + (255-y)*250) >> 8) mod 256),
//                   alpha ((xA(255-m) + yA*250) >> 8) mod 256: B weighs 250, not 256
//   over(a, b)    = 255a / (a + (((255 - a) b 258) >> 16)), a > 0
//   union(a, b)   = b + (((255 - b) a 258) >> 16)
//   scale(a, m)   = (a m 258) >> 16
// The three-mode kernels (ComposeEdgeColor and the three *EdgeARGB) write
// nothing for a mode other than 0, 1, 2; ModulateSigned12,
// ModulateVectorPair and MultiplyMasks8 use the two low bits of the mode.
#pragma once

#include <cstdint>

namespace mapwipe {

// Mode 0 image over colour, 1 colour over image (both scaled by M), 2 colour over the masked image.
int ComposeEdgeColor(int width, int rows, const uint32_t* img, int imgStep, uint32_t* out, int outStep,
                     const uint8_t* m, int mStep, const uint8_t* e, int eStep, uint32_t colour, int mode);
int CompositeARGBMaxAlpha(int width, int rows, const uint32_t* base, int baseStep, const uint32_t* over,
                          int overStep, uint32_t* out, int outStep);
int CompositeARGBOver(int width, int rows, const uint32_t* base, int baseStep, const uint32_t* over, int overStep,
                      uint32_t* out, int outStep);
int ScaleAlphaByMask(int width, int rows, const uint32_t* src, int srcStep, uint32_t* out, int outStep,
                     const uint8_t* m, int mStep);
// The target's alpha is raised to at least (source alpha x M) >> 8, in place.
int RaiseAlphaByMask(int width, int rows, const uint32_t* src, int srcStep, uint32_t* target, int targetStep,
                     const uint8_t* m, int mStep);
int MaskBlendEdgeARGB(int width, int rows, const uint32_t* a, int aStep, const uint32_t* b, int bStep, uint32_t* out,
                      int outStep, const uint8_t* m, int mStep, const uint8_t* e, int eStep, uint32_t colour,
                      int mode);
int MaskAddEdgeARGB(int width, int rows, const uint32_t* a, int aStep, const uint32_t* b, int bStep, uint32_t* out,
                    int outStep, const uint8_t* m, int mStep, const uint8_t* e, int eStep, uint32_t colour, int mode);
int MaskSubtractEdgeARGB(int width, int rows, const uint32_t* a, int aStep, const uint32_t* b, int bStep,
                         uint32_t* out, int outStep, const uint8_t* m, int mStep, const uint8_t* e, int eStep,
                         uint32_t colour, int mode);
// In place: every channel (I*(M + 1) + C*(255 - M)) >> 8.
int TintByMask(int width, int rows, uint32_t colour, uint32_t* img, int imgStep, const uint8_t* m, int mStep);
int MaskAddARGB(int width, int rows, const uint32_t* a, int aStep, const uint32_t* b, int bStep, uint32_t* out,
                int outStep, const uint8_t* m, int mStep);
int MaskSubtractARGB(int width, int rows, const uint32_t* a, int aStep, const uint32_t* b, int bStep, uint32_t* out,
                     int outStep, const uint8_t* m, int mStep);
// D = table[S & 0xFFF]. Note: step before pointer.
int Lookup12to8(int width, int rows, int srcStep, const uint16_t* src, int dstStep, uint8_t* dst,
                const uint8_t* table);
// In place on a signed plane p with map value q, G = trunc(gain x 255):
// 0 ((4096 - p) q G) >> 15, 1 (q p G) >> 15, 2 (q G) >> 4, 3 ((2048 - p) q G) >> 15,
// each held within -2048..2048. Products are taken in 64 bits (see the .cpp).
int ModulateSigned12(int width, int rows, const int16_t* map, int mapStep, int16_t* plane, int planeStep,
                     double gain, int mode);
// In place on the pair (x, y) with map value m: 0 scaled by -(4095 - m) / 2048,
// 1 by m / 2048, 2 unchanged, 3 each component negated where m - 2048 >= it.
int ModulateVectorPair(int width, int rows, int16_t* x, int xStep, int16_t* y, int yStep, const uint16_t* map,
                       int mapStep, int mode);
// With clamp8(d) = 0 below 0, d >> 8 below 65536, else 255:
// 0 (b a) >> 8, 1 clamp8(b (e - a)), 2 clamp8(a (f - b)), 3 clamp8((f - b)(e - a)).
int MultiplyMasks8(int width, int rows, const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* out,
                   int outStep, int e, int f, int mode);
// Two-way exponential smoothing of colour rows, per channel rate (already x 255;
// blue, green, red, alpha); steps in bytes. A band that cannot get its row
// buffer leaves its rows as they were.
int SmoothRowsARGB(int width, int rows, const uint32_t* src, int srcStep, uint32_t* dst, int dstStep, float rate0,
                   float rate1, float rate2, float rate3);

}  // namespace mapwipe
