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
#include "platform/bands/bands.h"

namespace effectlib {

// The w x h areas of two 4-byte images share no byte (a row-by-row step
// that reads other rows of `a` while writing `b` may then run in bands).
bool AreasApart(const ImageBuffer& a, const ImageBuffer& b, int w, int h);
// The w x h areas of `image` and `destination` are the same rows or lie apart.
bool OwnRowsOnly(const ImageBuffer& image, const ImageBuffer& destination, int w, int h);
// Runs rows(first, end) over 0..h-1 of a step whose destination pixels read
// only their own pixels of `image`: in bands when OwnRowsOnly holds, else as
// one band on this thread.
template <typename Rows>
void RunOwnRows(const ImageBuffer& image, const ImageBuffer& destination, int w, int h, const Rows& rows) {
  if (OwnRowsOnly(image, destination, w, h)) fxbands::RunRowBands(h, rows);
  else rows(0, h);
}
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
// The mix with constant weights d and o (each clamped to 0..255) over the
// common region, all four bytes: other = other x o / 255 and destination =
// destination x d / 255 (each the multiply-with-scale rule of
// fxi::MulCScale_8u), then destination = min(255, destination + other).
// `other` is changed too.
bool MixWithWeights(ImageBuffer& destination, int weight_d, ImageBuffer& other, int weight_o);
// Bytes 0-2 (byte 0 alone for tag 2) become t[v], t[i] = low 8 bits of
// trunc(factor * i + 0.5); byte 3 is never touched.
bool ScaleImageLevels(ImageBuffer& image, double factor);
// Sum of (30 b0 + 149 b1 + 76 b2) >> 8 (b0 alone for tag 2) over the rectangle
// clipped to the image, divided by w * h; 0 when empty or w or h is below 1.
uint8_t AverageLuma(const ImageBuffer& image, int x, int y, int w, int h);

// 4-byte pixels, byte 0 read as R and byte 2 as B, byte 3 untouched
// (Y = 0.299 R + 0.587 G + 0.114 B, U = 0.492 (B - Y) + 128,
// V = 0.877 (R - Y) + 128 and the inverse; rounding as fxi::RGBToYUV_8u_AC4R).
bool RgbToYuv(const ImageBuffer& source, ImageBuffer& destination);
bool YuvToRgb(const ImageBuffer& source, ImageBuffer& destination);
// Packed 4:2:2 YCbCr (2 bytes a pixel: Y0 Cb Y1 Cr, studio range) <-> 3-byte
// R, G, B over the common region, as fxi::YCbCr422ToRGB_8u_C2C3R states it.
// A packed row holds (width + 1) / 2 pairs: on an odd width its stride must
// leave room for the last pair, else false.
bool Ycbcr422ToRgb(const ImageBuffer& source, ImageBuffer& destination);
bool RgbToYcbcr422(const ImageBuffer& source, ImageBuffer& destination);
// 3-byte R, G, B -> 4-byte B, G, R with the given alpha, and back.
bool Expand24To32(const ImageBuffer& source, ImageBuffer& destination, uint8_t alpha);
bool Pack32To24(const ImageBuffer& source, ImageBuffer& destination);

// Resizes the whole 4-byte source into the whole 4-byte destination with
// factors destination size / source size: mode 0 nearest, 2 cubic, any other
// linear (pixel-centre convention and kernels as fxi::Resize_8u_C4R).
bool ResizeImage(const ImageBuffer& source, ImageBuffer& destination, int mode);

}  // namespace effectlib
