// Pieces the Pictova filters share: frame attachment, parameter reads, the
// glow combine and the brightness-banded shine.
#pragma once

#include <cstdint>

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/image_filters.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/param_reading.h"

namespace effectlib::pictova {

using effectlib::ImageBuffer;
using effectlib::MemoryAllocator;

// Source and destination attached as 4-byte images; w, h = their common size.
struct FramePair {
  ImageBuffer source, out;
  int w = 0, h = 0;
};
// False when a frame or its pixels is missing, or a frame is not 4 bytes a pixel.
bool AttachFrames(const effectlib::VideoFrame* source, effectlib::VideoFrame* destination, FramePair& frames);

// The same pixels seen as a w x h image (never owning them).
ImageBuffer Region(const ImageBuffer& image, int w, int h);

// A colour cell 0x00BBGGRR read over `preload` (the top byte dropped).
uint32_t ReadColour(effectlib::IVideoHost* host, int index, uint32_t preload);
// The same over the parameter's default.
uint32_t ReadColour(effectlib::IVideoHost* host, const effectlib::EffectTable& table, int index);
struct Rgb {
  int r, g, b;
};
inline Rgb SplitColour(uint32_t cell) {
  return Rgb{static_cast<int>(cell & 0xFF), static_cast<int>((cell >> 8) & 0xFF), static_cast<int>((cell >> 16) & 0xFF)};
}

// Integer luminance of a blue, green, red pixel.
inline int Luma(const uint8_t* p) { return (30 * p[0] + 149 * p[1] + 76 * p[2]) >> 8; }

// Float to int, cut toward zero, kept to lo..hi (NaN gives lo).
int CutTo(double v, int lo, int hi);

// The triangular blur and the edge filter are the framework's
// (effectlib/framework/image_filters.h).
using effectlib::BlurResult;
using effectlib::EdgeFilter;
using effectlib::TriangleBlur;

// Where the blur in `glow` (luminance x gain / 256) is brighter than the
// picture, the picture is lifted by the difference tinted by `cap`; every
// channel is capped by `cap`; alpha = max(picture alpha, min(255, blur luma)).
// Written into `glow` over w x h.
void GlowCombine(const ImageBuffer& picture, ImageBuffer& glow, int w, int h, int gain, Rgb cap);

// Per-pixel shine with picture weight a, shine gain b, band count c, band
// amplitude d, phase e and colour factors k (red, green, blue):
//   v = (R + G + B) / 768,
//   T = (v + (1 + d sin(6.283 ((6c + 1) v + e))) / 2) x b x 256,
//   channel = min(255, trunc(a x channel + k x T)); alpha copied.
struct ShineParams {
  double a, b, c, d, e;
  double kr, kg, kb;
};
void Shine(const ImageBuffer& source, ImageBuffer& destination, int w, int h, const ShineParams& p);

}  // namespace effectlib::pictova
