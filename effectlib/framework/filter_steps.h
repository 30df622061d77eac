// Per-pixel steps and small helpers that filters and transitions of the
// second-generation libraries share: views, colour cells, the integer
// luminance, the glow combine, the brightness-banded shine and ink on paper.
#pragma once

#include <cstdint>

#include "effectlib/framework/effect_table.h"
#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/protocol.h"

namespace effectlib {

// The same pixels seen as a w x h image (never owning them).
ImageBuffer Region(const ImageBuffer& image, int w, int h);
// Rows first..end-1 of the image seen as an image of their own (never owning
// them), for running a row-by-row operation in bands.
ImageBuffer RowSlice(const ImageBuffer& image, int first, int end);

// A colour cell 0x00BBGGRR read over `preload` (the top byte dropped).
uint32_t ReadColour(IVideoHost* host, int index, uint32_t preload);
// The same over the parameter's default.
uint32_t ReadColour(IVideoHost* host, const EffectTable& table, int index);
struct Rgb {
  int r, g, b;
};
inline Rgb SplitColour(uint32_t cell) {
  return Rgb{static_cast<int>(cell & 0xFF), static_cast<int>((cell >> 8) & 0xFF), static_cast<int>((cell >> 16) & 0xFF)};
}

// Integer luminance of a blue, green, red pixel: (76 R + 149 G + 30 B) >> 8.
inline int Luma(const uint8_t* p) { return (30 * p[0] + 149 * p[1] + 76 * p[2]) >> 8; }

// Float to int, cut toward zero, kept to lo..hi (NaN gives lo).
int CutTo(double v, int lo, int hi);

// Where the blur in `glow` (luminance x gain / 256) is brighter than the
// picture, the picture is lifted by the difference tinted by `cap`; every
// channel is capped by `cap`; alpha = max(picture alpha, min(255, blur luma)).
// Written into `glow` over w x h.
void GlowCombine(const ImageBuffer& picture, ImageBuffer& glow, int w, int h, int gain, Rgb cap);

// In place through HSV and back, in bands of rows: the conversions cover
// the cw x ch area, and over the w x h area within it each saturation byte
// s becomes saturation[s] and each value byte v becomes value[v].
void MapInHsv(ImageBuffer& image, int w, int h, int cw, int ch, const uint8_t* saturation, const uint8_t* value);

// Over w x h, written into `layer`: where the layer's luminance x gain / 256
// is above the picture's by d, the picture's four bytes plus d (at most 255);
// elsewhere the smaller of both per byte.
void MeltInto(const ImageBuffer& picture, ImageBuffer& layer, int w, int h, int gain);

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

// Over w x h, with `edges` holding an edge response: where its blue, green
// and red sum to 400 or more the colour bytes become a x picture + (1 - a) x
// ink, elsewhere the same with paper (cut toward zero, 0..255); alpha is the
// picture's. Written into `edges` (which may be the destination).
void InkOrPaper(const ImageBuffer& picture, ImageBuffer& edges, int w, int h, float a, Rgb paper, Rgb ink);

// The one-pixel ring of the w x h area repeats the pixels next to it
// (nothing changes for an area without an interior).
void ReplicateRing(ImageBuffer& image, int w, int h);

}  // namespace effectlib
