// Checks and helpers every decoder shares.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/picture/picture.h"

namespace fx::picture::detail {

// Bad for a side below 1, OutOfMemory above kMaxSide or kMaxPixels, else Ok.
Result CheckSize(int64_t width, int64_t height);

// Checks the size, then sizes img as width x height BGRA with every pixel set
// to `fill` (B, G, R, A from the low byte up). OutOfMemory when allocation fails.
Result Allocate(Image& img, int64_t width, int64_t height, uint32_t fill = 0xFF000000u);

// Checks the size, then sets img's width and height and reserves its pixels
// without touching them: a decoder that produces rows in order appends them
// (AppendRow), so a file that claims a large picture and ends early costs
// little memory. OutOfMemory when the reservation fails.
Result Reserve(Image& img, int64_t width, int64_t height);
// Appends one row of width BGRA pixels (zero) to a reserved image; returns it.
uint8_t* AppendRow(Image& img);

inline void PutBgra(uint8_t* p, uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255) {
  p[0] = b;
  p[1] = g;
  p[2] = r;
  p[3] = a;
}

// Straight alpha from premultiplied: c * 255 / a rounded to nearest; a = 0 gives 0.
void Unpremultiply(Image& img);

}  // namespace fx::picture::detail

namespace fx::picture::detail {

// A 5-bit sample scaled to 8 bits, rounded: 0 -> 0, 31 -> 255.
inline uint8_t Expand5(unsigned v) { return static_cast<uint8_t>((v * 255 + 15) / 31); }

}  // namespace fx::picture::detail

namespace fx::picture::detail {

// Content tests for the formats without a signature at offset 0.
// TGA: the 18-byte header names a type, depth, map and descriptor DecodeTga accepts.
bool TgaHeaderPlausible(const uint8_t* data, size_t size);
// PICT: a version 1 or 2 header follows the 512-byte preamble and the picture's size and frame.
bool PictHeaderPresent(const uint8_t* data, size_t size);

}  // namespace fx::picture::detail
