// Small helpers shared by the image operations: row addressing through a
// header or an argument image, clamping and saturating float conversion.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "mapfx/core/image.h"
#include "platform/imaging/ipl.h"

namespace fxpix {

template <typename T>
inline T* RowAt(const IplImage& h, int y) {
  return reinterpret_cast<T*>(h.imageData + static_cast<ptrdiff_t>(y) * h.widthStep);
}

// Row y of an argument image, by its first row and destination row step.
template <typename T>
inline T* ArgRow(const CFxImage& img, int y) {
  return reinterpret_cast<T*>(img.GetFirstRow() + static_cast<ptrdiff_t>(y) * img.GetDestRowStep());
}

inline int SampleBytes(int depth) { return iplBytesPerSample(depth); }
inline int SampleBytes(const IplImage& h) { return iplBytesPerSample(h.depth); }

// True when the header holds at least width x rows pixels of `channels` samples.
inline bool Covers(const IplImage& h, int width, int rows, int channels) {
  return h.imageData && h.width >= width && h.height >= rows && h.nChannels == channels;
}

// True when an argument image has pixels for width x rows of the given kind.
inline bool ArgCovers(const CFxImage* img, int width, int rows, int kind) {
  return img && img->GetFirstRow() && img->GetKind() == kind && img->GetWidth() >= width &&
         img->GetRows() >= rows && iplBytesPerSample(img->GetDepth()) != 0;
}

inline int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// trunc(v) toward zero, saturated to lo..hi; NaN gives lo.
inline int TruncSat(double v, int lo, int hi) {
  if (!(v >= lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int>(v);
}

// Bound for amounts, gains and offsets turned into integers: products with
// 16-bit samples stay inside 64 bits with room to spare.
constexpr int kAmountLimit = 1 << 24;

inline int TruncAmount(double v) { return TruncSat(v, -kAmountLimit, kAmountLimit); }

}  // namespace fxpix
