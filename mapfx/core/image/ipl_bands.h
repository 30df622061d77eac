// IPL calls of the image operations in bands of rows. Each band's call sees
// the two headers with a region of interest of its own rows, so a filter
// still reads the image's real rows around the band and replicates only the
// image's own edges: the bands write what one call over the image writes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "mapfx/core/kernels/bands.h"
#include "platform/imaging/ipl.h"
#include "platform/imaging/spans.h"

namespace fxpix {

// True when no sample of one header's image lies within the other's block of rows.
inline bool PixelsApart(const IplImage& a, const IplImage& b) {
  if (a.height < 1 || b.height < 1) return true;
  const auto rows = [](const IplImage& m) {
    return fxi::ByteSpan(m.imageData, m.widthStep, 0, m.height - 1, 0, int64_t{m.widthStep} - 1);
  };
  return !fxi::SpansMeet(rows(a), rows(b));
}

// True when a call that reads each row only for that row of the
// destination may run in bands: one layout over the same rows, or apart.
inline bool SameRowsOrApart(const IplImage& a, const IplImage& b) {
  return (a.imageData == b.imageData && a.widthStep == b.widthStep) || PixelsApart(a, b);
}

// call(src, dst) over the rows both headers hold, in bands. A call that
// reads rows around its own (a filter) needs PixelsApart(src, dst), a
// point operation SameRowsOrApart(src, dst). Headers with a region of interest of their own take one call.
template <typename Call>
void IplRowBands(const IplImage& src, const IplImage& dst, const Call& call) {
  if (src.roi || dst.roi || !src.imageData || !dst.imageData) {
    IplImage s = src, d = dst;
    call(&s, &d);
    return;
  }
  RunRowBands(std::min(src.height, dst.height), [&](int first, int end) {
    IplImage s = src, d = dst;
    IplROI rs{0, 0, first, src.width, end - first}, rd{0, 0, first, dst.width, end - first};
    s.roi = &rs;
    d.roi = &rd;
    call(&s, &d);
  });
}

// A call that reads each sample only for the same sample of the
// destination: in bands unless the headers share pixels in different layouts.
template <typename Call>
void IplPointBands(const IplImage& src, const IplImage& dst, const Call& call) {
  if (SameRowsOrApart(src, dst)) {
    IplRowBands(src, dst, call);
  } else {
    IplImage s = src, d = dst;
    call(&s, &d);
  }
}

}  // namespace fxpix
