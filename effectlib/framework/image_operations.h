// Whole-image operations on ImageBuffers shared by the effect libraries.
// Every operation returns true on success; a null pixel pointer, an empty
// region or unsuitable pixel sizes give false and write nothing.
// Operations on two or three images work on the common region: the smallest
// width and height, rows from the top of each image.
// Pixels of 4-byte images are blue, green, red, alpha; the 3-byte
// intermediate holds red, green, blue.
#pragma once

#include <cstdint>

#include "effectlib/framework/image_buffer.h"

namespace effectlib {

// Copies the common region; both images must have 4 bytes per pixel.
bool CopyImage(const ImageBuffer& source, ImageBuffer& destination);
// Copies a w x h block of 4-byte pixels from (sx, sy) to (dx, dy). Negative
// positions shift the block inside both images; the size is cut to fit both.
bool CopyImageRect(const ImageBuffer& source, int sx, int sy, int w, int h, ImageBuffer& destination, int dx, int dy);
// Copies the source inset by bx columns and by rows on each side to (bx, by)
// of the destination and fills the rest of the destination from the nearest
// edge pixels of that block (corners from the corners). Both images 4 or both
// 1 bytes per pixel. The destination may be the source itself.
bool CopyReplicateBorder(const ImageBuffer& source, ImageBuffer& destination, int bx, int by);
// Sets byte `channel` (0..3) of every pixel of a 4-byte image.
bool SetChannel(ImageBuffer& image, int channel, uint8_t value);
// Per byte of the common region, alpha included: min(255, (a'A + b'B) >> 8)
// with a' = trunc(a * 255), b' = trunc(b * 255), each clamped to 0..255.
bool BlendImages(const ImageBuffer& a, const ImageBuffer& b, ImageBuffer& destination, float weight_a, float weight_b);
// Bytes 0-2 (byte 0 alone for tag 2) become t[v], t[i] = low 8 bits of
// trunc(factor * i + 0.5); byte 3 is never touched.
bool ScaleImageLevels(ImageBuffer& image, double factor);
// Sum of (30 b0 + 149 b1 + 76 b2) >> 8 (b0 alone for tag 2) over the rectangle
// clipped to the image, divided by w * h; 0 when empty or w or h is below 1.
uint8_t AverageLuma(const ImageBuffer& image, int x, int y, int w, int h);

// 4-byte pixels, byte 0 read as R and byte 2 as B, byte 3 untouched. Results
// are rounded to nearest, then clamped to 0..255.
bool RgbToYuv(const ImageBuffer& source, ImageBuffer& destination);
bool YuvToRgb(const ImageBuffer& source, ImageBuffer& destination);
// Packed 4:2:2 YCbCr (Y0 Cb Y1 Cr, studio range) <-> 3-byte R, G, B:
//   Y = 16 + (65.481 R + 128.553 G + 24.966 B) / 255
//   Cb = 128 + (-37.797 R - 74.203 G + 112 B) / 255
//   Cr = 128 + (112 R - 93.786 G - 18.214 B) / 255
//   R = 1.164 (Y - 16) + 1.596 (Cr - 128)
//   G = 1.164 (Y - 16) - 0.392 (Cb - 128) - 0.813 (Cr - 128)
//   B = 1.164 (Y - 16) + 2.017 (Cb - 128)
// rounded to nearest and clamped. The chroma of a pair is the mean of the two
// pixels' chroma. On an odd width the last pixel holds Y and its own Cb; it is
// decoded with the Cr of the pair before it (128 for a 1-pixel row).
bool Ycbcr422ToRgb(const ImageBuffer& source, ImageBuffer& destination);
bool RgbToYcbcr422(const ImageBuffer& source, ImageBuffer& destination);
// 3-byte R, G, B -> 4-byte B, G, R with the given alpha, and back.
bool Expand24To32(const ImageBuffer& source, ImageBuffer& destination, uint8_t alpha);
bool Pack32To24(const ImageBuffer& source, ImageBuffer& destination);

// Interpolation of ResizeImage.
enum class ResizeMode { kNearest, kLinear, kCubic };
// Resizes the whole 4-byte source into the whole 4-byte destination. Source
// coordinate of destination pixel x: (x + 0.5) / factor - 0.5 with factor =
// destination size / source size; nearest takes floor((x + 0.5) / factor);
// linear and cubic (cubic convolution, a = -0.5) clamp samples to the edge;
// results rounded to nearest and clamped.
bool ResizeImage(const ImageBuffer& source, ImageBuffer& destination, ResizeMode mode);

}  // namespace effectlib
