// iplCopy, iplSet, iplConvert.
#include <cstring>

#include "platform/imaging/ipl.h"
#include "platform/imaging/ipl_region.h"

using fxi::Region;

void iplCopy(IplImage* src, IplImage* dst) {
  Region s, d;
  if (!fxi::SameType(src, dst, s, d)) return;
  int cs, cd;
  if (!fxi::PairChannels(s, d, cs, cd)) return;
  // A negative cs selects whole pixels, copied as raw bytes: 10 pixels of 3 channels at 2 bytes
  // are 60 bytes a row. memmove allows the two rows to overlap.
  if (cs < 0) {
    const size_t n = static_cast<size_t>(d.width) * d.channels * d.bytes;
    for (int y = 0; y < d.height; ++y) std::memmove(d.Pixel(0, y), s.Pixel(0, y), n);
    return;
  }
  fxi::DispatchSample(s.type, [&](auto t) {
    using T = decltype(t);
    fxi::MapSamples<T, T>(s, d, [](T v) { return v; });
  });
}

// The value is saturated to the sample range.
void iplSet(IplImage* image, int fillValue) {
  Region d = fxi::RegionOf(image);
  if (!d.ok()) return;
  fxi::DispatchSample(d.type, [&](auto t) {
    using T = decltype(t);
    const T v = fxi::Saturate<T>(int64_t{fillValue});
    // coi counts from 1, with 0 for all channels: coi 2 gives the range [1, 2), leaving the other
    // channels untouched.
    const int c0 = d.coi ? d.coi - 1 : 0, c1 = d.coi ? d.coi : d.channels;
    for (int y = 0; y < d.height; ++y) {
      T* row = d.Row<T>(y);
      if (!d.coi) {
        for (int i = 0; i < d.width * d.channels; ++i) row[i] = v;
      } else {
        for (int x = 0; x < d.width; ++x)
          for (int c = c0; c < c1; ++c) row[x * d.channels + c] = v;
      }
    }
  });
}

void iplConvert(IplImage* src, IplImage* dst) {
  // The sample types may differ here, so each image is checked by itself rather than through
  // SameType.
  Region s = fxi::RegionOf(src), d = fxi::RegionOf(dst);
  if (!s.ok() || !d.ok()) return;
  fxi::Common(s, d);
  fxi::DispatchSample(s.type, [&](auto ts) {
    using S = decltype(ts);
    fxi::DispatchSample(d.type, [&](auto td) {
      using D = decltype(td);
      // Values are clamped, not rescaled: 1000 in 16 bits becomes 255 in 8. Going through int64_t
      // keeps unsigned 32-bit values above 2^31 positive.
      fxi::MapSamples<S, D>(s, d, [](S v) { return fxi::Saturate<D>(int64_t{v}); });
    });
  });
}
