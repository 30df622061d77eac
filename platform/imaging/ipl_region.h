// Internal: the window of an IplImage that a call works on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/imaging/ipl.h"
#include "platform/imaging/sample.h"

namespace fxi {

struct Region {
  uint8_t* data = nullptr;  // first sample of the window's first row
  ptrdiff_t step = 0;
  int width = 0, height = 0;
  int channels = 0;  // channels of a pixel
  int bytes = 0;     // bytes per sample
  int coi = 0;       // 0 all channels, else 1-based
  Sample type = Sample::None;
  // Whole image the window lies in, for edge replication.
  int x = 0, y = 0, imageWidth = 0, imageHeight = 0;
  bool ok() const { return data != nullptr; }
  template <class T>
  T* Row(int r) const { return reinterpret_cast<T*>(data + r * step); }
  uint8_t* Pixel(int col, int row) const { return data + row * step + static_cast<ptrdiff_t>(col) * channels * bytes; }
};

Sample SampleOf(int depth);
// A valid window of a valid image, or a region with data == nullptr.
Region RegionOf(const IplImage* image);

// Window common to two regions (both cut to the smaller size).
inline void Common(Region& a, Region& b) {
  a.width = b.width = std::min(a.width, b.width);
  a.height = b.height = std::min(a.height, b.height);
}

}  // namespace fxi

namespace fxi {

// Channel a side works on: −1 all channels, else 0-based; −2 when the two
// sides cannot be paired (different channel counts without a channel of interest).
inline bool PairChannels(const Region& a, const Region& b, int& ca, int& cb) {
  if (!a.coi && !b.coi) {
    ca = cb = -1;
    return a.channels == b.channels;
  }
  auto pick = [](const Region& r) { return r.coi ? r.coi - 1 : r.channels == 1 ? 0 : -2; };
  ca = pick(a), cb = pick(b);
  return ca >= 0 && cb >= 0;
}

// out = f(in) for every sample of the window (or the channel of interest).
template <class S, class D, class F>
bool MapSamples(const Region& s, const Region& d, F f) {
  int cs, cd;
  if (!PairChannels(s, d, cs, cd)) return false;
  for (int y = 0; y < d.height; ++y) {
    const S* in = s.Row<const S>(y);
    D* out = d.Row<D>(y);
    if (cs < 0) {
      const int n = d.width * d.channels;
      for (int i = 0; i < n; ++i) out[i] = f(in[i]);
    } else {
      for (int x = 0; x < d.width; ++x) out[x * d.channels + cd] = f(in[x * s.channels + cs]);
    }
  }
  return true;
}

// out = f(a, b) for every sample; all three regions of one sample type.
template <class T, class F>
bool MapSamples2(const Region& a, const Region& b, const Region& d, F f) {
  int ca, cb, cd, cd2;
  if (!PairChannels(a, d, ca, cd) || !PairChannels(b, d, cb, cd2) || cd != cd2) return false;
  for (int y = 0; y < d.height; ++y) {
    const T* pa = a.Row<const T>(y);
    const T* pb = b.Row<const T>(y);
    T* out = d.Row<T>(y);
    if (cd < 0) {
      const int n = d.width * d.channels;
      for (int i = 0; i < n; ++i) out[i] = f(pa[i], pb[i]);
    } else {
      for (int x = 0; x < d.width; ++x) out[x * d.channels + cd] = f(pa[x * a.channels + ca], pb[x * b.channels + cb]);
    }
  }
  return true;
}

// Source and destination windows of one sample type, cut to their common size.
inline bool SameType(const IplImage* src, const IplImage* dst, Region& s, Region& d) {
  s = RegionOf(src);
  d = RegionOf(dst);
  if (!s.ok() || !d.ok() || s.type != d.type) return false;
  Common(s, d);
  return true;
}

}  // namespace fxi
