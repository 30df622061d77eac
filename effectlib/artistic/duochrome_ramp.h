// Duochrome's per-pixel ramp: the plain loop in extended precision, and a
// double-precision twin that keeps a byte only where it provably equals the
// plain loop's, else asks the plain loop.
#pragma once

#include <cstdint>

#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_buffer.h"

namespace effectlib::pictova {

// What the ramp needs of the colours and the blend, once a frame.
struct DuochromeRamp {
  bool invert;           // paper darker than ink: the luminance turned over
  float e;               // the bright colour's luminance, in single precision
  long double dk;        // the dark colour's luminance
  long double hi[3], lo[3];  // bright and dark colour, blue, green, red
  float m;               // "Blend"
};
DuochromeRamp MakeDuochromeRamp(const Rgb& paper, const Rgb& ink, float m);

// Rows [first, end) of w pixels of `source` into `out` (both 4 bytes a pixel).
void DuochromeRowsPlain(const DuochromeRamp& ramp, const ImageBuffer& source, ImageBuffer& out, int w, int first,
                        int end);
// The same bytes (tested against the plain loop).
void DuochromeRows(const DuochromeRamp& ramp, const ImageBuffer& source, ImageBuffer& out, int w, int first, int end);

}  // namespace effectlib::pictova
