// Small helpers shared by the kernels and the image operations: row
// addressing through an IPL header, clamping and saturating float conversion.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/base/saturate.h"
#include "platform/imaging/ipl.h"

namespace fxpix {

template <typename T>
inline T* RowAt(const IplImage& h, int y) {
  return reinterpret_cast<T*>(h.imageData + static_cast<ptrdiff_t>(y) * h.widthStep);
}

inline int SampleBytes(int depth) { return iplBytesPerSample(depth); }
inline int SampleBytes(const IplImage& h) { return iplBytesPerSample(h.depth); }

// True when the header holds at least width x rows pixels of `channels` samples.
inline bool Covers(const IplImage& h, int width, int rows, int channels) {
  return h.imageData && h.width >= width && h.height >= rows && h.nChannels == channels;
}

inline int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// trunc(v) toward zero, saturated to lo..hi; NaN gives lo.
inline int TruncSat(double v, int lo, int hi) { return fx::TruncSat<int>(v, lo, hi); }

// Bound for amounts, gains and offsets turned into integers: products with
// 16-bit samples stay inside 64 bits with room to spare.
constexpr int kAmountLimit = 1 << 24;

inline int TruncAmount(double v) { return TruncSat(v, -kAmountLimit, kAmountLimit); }

// Copies the source header's pixels into the destination's: row by row,
// the pixel bytes of a destination row (never beyond either row step, so a
// field view leaves the other field alone). False, nothing copied, when
// the sizes differ.
inline bool CopyHeaderPixels(const IplImage& s, const IplImage& d) {
  if (!s.imageData || !d.imageData) return false;
  if (s.imageData == d.imageData) return true;
  bool sameBlock = int64_t{s.widthStep} * s.height == int64_t{d.widthStep} * d.height;
  if (!sameBlock && (s.width != d.width || s.height != d.height)) return false;
  int rows = std::min(s.height, d.height);
  int64_t rowBytes = int64_t{d.width} * d.nChannels * iplBytesPerSample(d.depth);
  int64_t n = std::min<int64_t>({int64_t{s.widthStep}, int64_t{d.widthStep}, rowBytes});
  if (sameBlock && s.widthStep != d.widthStep) {
    // Equal blocks of different layouts: byte for byte, as one block.
    int64_t srcBytes = int64_t{s.width} * s.nChannels * iplBytesPerSample(s.depth);
    int64_t total = std::min<int64_t>(int64_t{d.widthStep} * (d.height - 1) + rowBytes,
                                      int64_t{s.widthStep} * (s.height - 1) + srcBytes);
    std::memmove(d.imageData, s.imageData, static_cast<size_t>(std::max<int64_t>(total, 0)));
    return true;
  }
  for (int y = 0; y < rows; ++y) std::memmove(RowAt<uint8_t>(d, y), RowAt<const uint8_t>(s, y), static_cast<size_t>(n));
  return true;
}

}  // namespace fxpix
