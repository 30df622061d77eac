// Primitives behind the effect libraries' image operations (8-bit samples).
//
// Views: a pointer to the first pixel of the region, a row step in bytes
// (negative for bottom-up rows) and a size. Each call returns false, having
// written nothing, for a null pointer, a width or height below 1, or a row
// step shorter than the region's row. Pixels are 4 bytes (C4, AC4: the
// fourth byte is left alone by AC4) or 1 byte (C1).
//
// Decisions where the operations leave details open:
// - RGBToYUV / YUVToRGB (byte 0 = R, byte 2 = B, byte 3 untouched): the
//   formulas expanded per channel in 16.16 fixed point, rounded to nearest
//   before the clamp:
//     Y = (19595 R + 38470 G + 7471 B) / 65536
//     U = (−9641 R − 18927 G + 28568 B) / 65536 + 128     (0.492 (B − Y))
//     V = (40290 R − 33738 G − 6552 B) / 65536 + 128      (0.877 (R − Y))
//     R = Y + 74711 (V − 128) / 65536, G = Y − (25822 (U − 128) + 38076 (V − 128)) / 65536,
//     B = Y + 133169 (U − 128) / 65536
// - 4:2:2 (Y0 Cb Y1 Cr, studio range) to and from 3-byte R, G, B, also in
//   16.16 fixed point, rounded to nearest, clamped to 0..255:
//     Y = 16 + (16829 R + 33039 G + 6416 B) / 65536
//     Cb = 128 + (−9714 R − 19071 G + 28785 B) / 65536
//     Cr = 128 + (28785 R − 24104 G − 4681 B) / 65536
//     R = (76284 (Y − 16) + 104595 (Cr − 128)) / 65536
//     G = (76284 (Y − 16) − 25690 (Cb − 128) − 53281 (Cr − 128)) / 65536
//     B = (76284 (Y − 16) + 132186 (Cb − 128)) / 65536
//   A pair's chroma is the rounded mean of its two pixels' unrounded chroma;
//   both pixels of a pair decode with it. An odd width's last pixel pairs
//   with itself (its Y written twice); a 4:2:2 row holds (width + 1) / 2 pairs.
// - Resize: destination pixel x samples the source at (x + 0.5) / factor − 0.5;
//   nearest takes floor((x + 0.5) / factor); linear and cubic clamp sample
//   positions to the source rectangle; cubic is cubic convolution with
//   a = −0.5. Weights in single precision, the result rounded to nearest and
//   clamped. The same cubic serves Rotate.
// - FilterRow / FilterColumn: dst(x) = Σ kernel[i] × src(x + anchor − i),
//   i = 0..n−1 (a convolution: the kernel read from its last entry to its
//   first as the source runs forward), then (sum + divisor/2) / divisor for
//   sums > 0, 0 for sums ≤ 0, clamped to 255. Sources are read outside the
//   region (callers give borders). Kernel length or divisor below 1: false.
//   Triangle kernels (1, 2, .., a, (a,) .., 2, 1) of 8 taps and more are two
//   running box sums: the same sums at a cost independent of the length.
// - Filter32f: k × k float kernel, dst(x, y) = Σ kernel[j][i] ×
//   src(x + anchor − i, y + anchor − j) (the kernel turned 180°), all four
//   channels, positive sums + 0.5 then cut, clamped to 0..255.
// - FilterLowpass5x5_8u_C1R: (sum of the 5 × 5 window centred on the pixel + 13) / 25.
// - RGBToHSV (byte 0 = R, byte 2 = B, alpha untouched): V = max, Δ = V − min,
//   S = Δ / V × 255, H = sector formula × 255 / 6 (+255 when negative), both
//   + 0.499999 then cut, in double precision; the maximum is looked for in the
//   order blue, green, red. HSVToRGB: h' = H × 6 / 255, i = floor(h')
//   (6 → 0), f = h' − i, s' = S / 255, p = V(1 − s'), q = V(1 − s' f),
//   t = V(1 − s'(1 − f)) rounded to nearest; S = 0 gives (V, V, V).
// - MulCScale: (x·v + (x·v >> 8) + 1) >> 8.
// - AddScale: factor 0 min(255, a + b); factor 1 (a + b) / 2 rounded half to even.
// - AlphaOver (premultiplied, all four bytes): c = A + B × (255 − αA) / 255
//   rounded to nearest, saturated.
// - Dilate: maximum over an m × n mask with anchor, edges of the image
//   replicated, by van Herk / Gil-Werman: cost independent of the mask size.
// - DilateMask: maximum over the set elements of any mask, edges replicated;
//   two byte-wise maxima per run of set elements in a mask row.
// - WarpAffine: destination pixel centres are mapped back through the
//   inverse of x′ = m0 x + m3 y + m6, y′ = m1 x + m4 y + m7; a destination
//   pixel is written only when its source point lies inside [0, w−1] × [0, h−1];
//   bilinear, rounded to nearest. A singular matrix: false.
#pragma once

#include <cstdint>

namespace fxi {

struct Size {
  int width;
  int height;
};

struct Rect {
  int x, y, width, height;
};

enum Interpolation { kNearest = 0, kLinear = 1, kCubic = 2 };

uint8_t* Malloc_8u(int width, int height, int channels, int* step);
void Free(void* p);

bool Copy_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
bool Copy_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
// The source block (srcRoi) lands at (left, top) of the destination region
// (dstRoi); every other destination pixel repeats the nearest pixel of the
// block. The source may lie inside the destination (in place). False unless
// the block fits at (left, top).
bool CopyReplicateBorder_8u_C4R(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst, int dstStep, Size dstRoi,
                                int top, int left);
bool CopyReplicateBorder_8u_C1R(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst, int dstStep, Size dstRoi,
                                int top, int left);

bool Set_8u_C4R(const uint8_t value[4], uint8_t* dst, int dstStep, Size roi);
// dst points at the channel byte of the first pixel.
bool Set_8u_C4CR(uint8_t value, uint8_t* dst, int dstStep, Size roi);
bool Set_8u_C1R(uint8_t value, uint8_t* dst, int dstStep, Size roi);

bool RGBToYUV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
bool YUVToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
bool YCbCr422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
bool RGBToYCbCr422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
bool RGBToHSV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
bool HSVToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);

// Source rectangle of an image of srcSize, scaled by the factors into dstSize
// pixels at dst. Interpolation other than 0, 1, 2: linear.
bool Resize_8u_C4R(const uint8_t* src, Size srcSize, int srcStep, Rect srcRect, uint8_t* dst, int dstStep,
                   Size dstSize, double xFactor, double yFactor, int interpolation);

// channels: 4 (C4), 3 (AC4: fourth byte not written) or 1 (C1).
bool FilterRow_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels,
                  const int32_t* kernel, int kernelSize, int anchor, int divisor);
bool FilterColumn_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels,
                     const int32_t* kernel, int kernelSize, int anchor, int divisor);
// kernel: size × size, row by row.
bool Filter32f_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const float* kernel,
                      int size, int anchor);
// The same filter on one-byte pixels.
bool Filter32f_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const float* kernel,
                      int size, int anchor);
bool FilterLowpass5x5_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
// Grey dilation over a maskW × maskH box whose anchor sits on the pixel;
// reads only the image (roi is the whole image), edges replicated.
bool Dilate_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int maskW, int maskH,
                   int anchorX, int anchorY);
bool Erode_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int maskW, int maskH,
                  int anchorX, int anchorY);
// Grey dilation over the nonzero elements of a maskSize mask (row by row, one
// byte an element) anchored at (anchorX, anchorY): dst(x, y) = the maximum of
// src(x − anchorX + u, y − anchorY + v) over the set (u, v), each of the four
// bytes alone, positions outside the image taken from its nearest edge pixel.
// Source and destination must not overlap. False for a mask without a set
// element or an anchor outside the mask.
bool DilateMask_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const uint8_t* mask,
                       Size maskSize, int anchorX, int anchorY);
// The same dilation of the dstRoi picture that CopyReplicateBorder_8u_C4R
// makes from the srcRoi block placed at (left, top), without making it.
bool DilateMaskBordered_8u_C4R(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst, int dstStep, Size dstRoi,
                               int top, int left, const uint8_t* mask, Size maskSize, int anchorX, int anchorY);

// Every byte (channels 1..4 as given).
bool MulCScale_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels, uint8_t value);
bool AddScale_8u(const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst, int dstStep, Size roi,
                 int channels, int scaleFactor);
bool AlphaOver_8u_AC4R(const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst, int dstStep, Size roi);

// m = {m0, m1, m3, m4, m6, m7} as in the comment above.
bool WarpAffine_8u_C4R(const uint8_t* src, Size srcSize, int srcStep, uint8_t* dst, int dstStep, Size dstSize,
                       const double m[6]);
// Destination rows firstRow .. firstRow + dstSize.height - 1 of that warp
// drawn into dst (its row 0 is destination row firstRow), on the caller's
// thread: the same bytes as the whole warp gives those rows.
bool WarpAffineRows_8u_C4R(const uint8_t* src, Size srcSize, int srcStep, uint8_t* dst, int dstStep, Size dstSize,
                           int firstRow, const double m[6]);
// Those rows of the warp of src over a cleared destination, each averaged
// (AddScale_8u, scale 1) with src's own row of that number: one pass where
// clearing, WarpAffineRows_8u_C4R and AddScale_8u take three. False, with
// nothing written, unless dst lies apart from src, no wider than it, with
// its rows within src's.
bool WarpAffineMeanRows_8u_C4R(const uint8_t* src, Size srcSize, int srcStep, uint8_t* dst, int dstStep,
                               Size dstSize, int firstRow, const double m[6]);

// Plain reference loops the fast paths are tested against.
namespace reference {
bool Filter32f_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const float* kernel,
                      int size, int anchor);
bool Filter32f_8u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const float* kernel,
                      int size, int anchor);
// The tap loop, whatever the kernel.
bool FilterRow_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels,
                  const int32_t* kernel, int kernelSize, int anchor, int divisor);
bool FilterColumn_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels,
                     const int32_t* kernel, int kernelSize, int anchor, int divisor);
bool DilateMask_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, const uint8_t* mask,
                       Size maskSize, int anchorX, int anchorY);
bool Dilate_8u_C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int maskW, int maskH,
                   int anchorX, int anchorY);
bool RGBToYUV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
bool Resize_8u_C4R(const uint8_t* src, Size srcSize, int srcStep, Rect srcRect, uint8_t* dst, int dstStep,
                   Size dstSize, double xFactor, double yFactor, int interpolation);
bool RGBToHSV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
bool HSVToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi);
bool AddScale_8u(const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst, int dstStep, Size roi,
                 int channels, int scaleFactor);
}  // namespace reference

}  // namespace fxi
