// The motion filters' own kit: 3 x 3 transforms and the affine warp, clear,
// weighted mix, tent blur, copy to an offset, two bilinear samplers, the sine
// table and the C run-time generator. Image operations take 4-byte images
// unless stated, work on the area common to the images (smallest width and
// height, rows from the top of each) and return true on success; a null or
// empty image writes nothing and gives false.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effectlib/framework/image_buffer.h"
#include "platform/base/crt_rand.h"

namespace effectlib {
class MemoryAllocator;
}

namespace effectlib::gaspeth {

using effectlib::ImageBuffer;

// Row-major m0..m8; a point is a row vector: x' = m0 x + m3 y + m6,
// y' = m1 x + m4 y + m7.
struct Mat3 {
  float m[9];
};
void Mat3Identity(Mat3& matrix);
// M = M x V.
void Mat3Multiply(const Mat3& v, Mat3& m);
Mat3 Translation(float tx, float ty);
Mat3 Rotation(float radians);  // m0 = cos, m1 = sin, m3 = -sin, m4 = cos
Mat3 Scaling(float s);
Mat3 Shearing(float sh, float sv);  // x' = x + sh y, y' = sv x + y
// A . B . C ...: from the identity, each factor multiplied on the right, so
// the first factor applies first.
template <class... F>
Mat3 Chain(const F&... factors) {
  Mat3 m;
  Mat3Identity(m);
  (Mat3Multiply(factors, m), ...);
  return m;
}

// Warps the source into the destination over their common size, bilinear;
// destination pixels the moved source rectangle does not cover keep their
// bytes. False for a singular matrix.
bool WarpAffine(const Mat3& m, ImageBuffer& destination, const ImageBuffer& source);
// Rows first.. of what WarpAffine(m, destination, source) draws over a w x h
// destination, into `rows` (those rows of it, at most w wide), reading the
// source's top-left w x h block. False for a singular matrix.
bool WarpAffineRows(const Mat3& m, ImageBuffer& rows, const ImageBuffer& source, int w, int h, int first);
// One smear step over the top-left w x h blocks: to = the mean (as
// AverageInto) of from and from warped by m, 0 where the warp writes
// nothing; `warped`, when given, gets that warped picture. What clearing a
// destination, warping into it and averaging it into from gives, with from's
// bytes in `to` instead. The blocks must lie apart (false, nothing written,
// when not); rows run in bands.
bool WarpMean(const Mat3& m, const ImageBuffer& from, ImageBuffer& to, ImageBuffer* warped, int w, int h);
// The point operations below run in bands of rows (a row of them reads only
// its own rows; one band where one image lies partly over another's rows).
// Zeroes every byte; 4- or 1-byte images only.
bool ClearImage(ImageBuffer& image);
// Weights clamped to 0..255. Unequal: other = other x o / 255 and
// destination = destination x d / 255 (the multiply-with-scale rule), then
// destination = min(255, destination + other); equal: destination = the
// halving add of both. Every byte, alpha included; `other` changes in the
// first case.
bool MixImages(ImageBuffer& destination, int weight_d, int weight_o, ImageBuffer& other);
// top = top over bottom, premultiplied, all four bytes:
// c = top + bottom (255 - top alpha) / 255, rounded to nearest.
bool AlphaOver(ImageBuffer& top, const ImageBuffer& bottom);
// target = (target + other) / 2 per byte, ties to even.
bool AverageInto(ImageBuffer& target, const ImageBuffer& other);
// Copies the source from its top-left pixel to (x, y) of the destination; the
// block is min(w, source width, destination width - x) by the like height.
bool CopyImageInto(ImageBuffer& destination, int h, int w, const ImageBuffer& source, int x, int y);
// Tent taps 1, 2, .. up to the middle and back down; returns their sum.
// n is at most 100.
int TentKernel(int32_t* taps, int n);
// Separable tent blur of the colour bytes (the destination's alpha stays).
// Sizes are cut to integers and capped at 100; a size below 1 copies the
// source. False when scratch images cannot be had (nothing written).
bool TentBlur(const ImageBuffer& source, ImageBuffer& destination, float size_x, float size_y,
              effectlib::MemoryAllocator* allocator);

// Bilinear sample of p, its right neighbour p + 4, the pixel below
// p + 4 stride and the one below right, with weights a = trunc(fx 255),
// b = trunc(fy 255): (x (255 - a) + y a) >> 8 per row, then per column.
// (Inline: they run once a pixel.)
inline int SampleWeight(float f) {
  const float w = f * 255.0f;
  return w >= 255.0f ? 255 : w > 0.0f ? static_cast<int>(w) : 0;
}
// The plain loop; SampleBilinear gives its bytes.
inline void SampleBilinearPlain(const uint8_t* p, int stride_pixels, uint8_t* out, float fx, float fy) {
  const int a = SampleWeight(fx), b = SampleWeight(fy);
  const uint8_t* below = p + 4 * static_cast<intptr_t>(stride_pixels);
  for (int c = 0; c < 4; ++c) {
    const int top = (p[c] * (255 - a) + p[c + 4] * a) >> 8;
    const int bottom = (below[c] * (255 - a) + below[c + 4] * a) >> 8;
    out[c] = static_cast<uint8_t>((top * (255 - b) + bottom * b) >> 8);
  }
}
inline void SampleBilinear(const uint8_t* p, int stride_pixels, uint8_t* out, float fx, float fy) {
#if defined(__SSE2__)
  // The four channels in 16-bit lanes: every sum is at most 255 x 255, so
  // nothing wraps.
  const int a = SampleWeight(fx), b = SampleWeight(fy);
  const uint8_t* below = p + 4 * static_cast<intptr_t>(stride_pixels);
  const __m128i zero = _mm_setzero_si128();
  const __m128i across = _mm_set_epi16(static_cast<int16_t>(a), static_cast<int16_t>(a), static_cast<int16_t>(a),
                                       static_cast<int16_t>(a), static_cast<int16_t>(255 - a),
                                       static_cast<int16_t>(255 - a), static_cast<int16_t>(255 - a),
                                       static_cast<int16_t>(255 - a));
  auto row = [&](const uint8_t* q) {
    const __m128i w = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)), zero),
                                      across);
    return _mm_srli_epi16(_mm_add_epi16(w, _mm_srli_si128(w, 8)), 8);
  };
  const __m128i mixed = _mm_add_epi16(_mm_mullo_epi16(row(p), _mm_set1_epi16(static_cast<int16_t>(255 - b))),
                                      _mm_mullo_epi16(row(below), _mm_set1_epi16(static_cast<int16_t>(b))));
  const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_srli_epi16(mixed, 8), zero));
  std::memcpy(out, &bytes, 4);
#else
  SampleBilinearPlain(p, stride_pixels, out, fx, fy);
#endif
}
// The same weights, every product shifted right by 8 before the sum.
inline void SampleBilinearPerTerm(const uint8_t* p, int stride_pixels, uint8_t* out, float fx, float fy) {
  const int a = SampleWeight(fx), b = SampleWeight(fy);
  const uint8_t* below = p + 4 * static_cast<intptr_t>(stride_pixels);
  for (int c = 0; c < 4; ++c) {
    const int top = ((p[c] * (255 - a)) >> 8) + ((p[c + 4] * a) >> 8);
    const int bottom = ((below[c] * (255 - a)) >> 8) + ((below[c + 4] * a) >> 8);
    out[c] = static_cast<uint8_t>(((top * (255 - b)) >> 8) + ((bottom * b) >> 8));
  }
}
inline float FloorFloat(float x) { return std::floor(x); }

// Warp's displacement of one row of a w x h picture: pixel j of `out`
// samples the source (SampleBilinearPerTerm) at (j, row) moved by its map
// pixel's bytes lifted to -1..1, (b - 128) x 0.007843138: x by (across +
// shared c) sx, y by (down + shared s) sy, kept to 0..w - 2 and 0..h - 2
// (ClampFloat). Map and source 4-byte, w and h at least 2.
struct Displacement {
  int shared, across, down;  // the map's channels, 0..3
  float c, s, sx, sy;
};
void DisplaceRowPlain(const Displacement& d, const uint8_t* map, const ImageBuffer& source, int row, int w, int h,
                      uint8_t* out);
// The same bytes, the coordinates four pixels at a time.
void DisplaceRow(const Displacement& d, const uint8_t* map, const ImageBuffer& source, int row, int w, int h,
                 uint8_t* out);

// RGB (byte 0 read as red) to HSV of the common area into the destination;
// alpha copied. The back conversion is in place.
bool ConvertToHsv(const ImageBuffer& source, ImageBuffer& destination);
bool ConvertToRgb(ImageBuffer& image);

// sin(2 pi i / 628), i = 0..628, looked up at trunc(a 100 + 0.5) for a in
// [0, 2 pi]; angles outside are first brought into it by whole turns.
constexpr float kTwoPi = 6.2831855f;
inline float WrapAngle(float angle) {
  if (angle >= 0.0f && angle <= kTwoPi) return angle;
  return angle - kTwoPi * FloorFloat(angle * 0.15915494f);
}
struct SineEntries {
  float v[629];
  SineEntries() {
    for (int i = 0; i <= 628; ++i) v[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / 628.0));
    v[628] = 0.0f;
  }
};
// Entry i (0..628).
inline float SineAt(int i) {
  static const SineEntries table;
  return table.v[i];
}
inline float SineTable(float angle) {
  const float a = WrapAngle(angle);
  // NaN and rounding at the ends land on the nearest end entry.
  const float at = a * 100.0f + 0.5f;
  const int i = at >= 628.0f ? 628 : at > 0.0f ? static_cast<int>(at) : 0;
  return SineAt(i);
}

// A double cut toward zero into an int, saturating; NaN gives 0.
int TruncToInt(double v);
// A float kept to lo..hi; NaN gives lo.
inline float ClampFloat(float v, float lo, float hi) { return !(v > lo) ? lo : v < hi ? v : hi; }

// The C run-time generator, one state per thread; seed before each sequence.
fx::CrtRand& ShakeRandom();

}  // namespace effectlib::gaspeth
