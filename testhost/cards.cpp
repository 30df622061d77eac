/*
 * Draws the two synthetic source pictures and resizes pictures by picking the nearest source
 * pixel. Pixels are four bytes, blue first, and both cards are fully opaque. Card A, with its
 * ordered bars and lopsided mark, shows flips and swapped channels, while card B is easy to tell
 * from it in a mix of two inputs. No state is kept, so equal sizes give equal cards.
 */
#include <algorithm>
#include <cmath>

#include "testhost/picture.h"

namespace fxhost {
namespace {

// Does no bounds check: callers keep x and y inside the picture.
void Put(Picture& p, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  uint8_t* px = p.row(y) + x * 4;
  px[0] = b;
  px[1] = g;
  px[2] = r;
  px[3] = 255;
}

}  // namespace

Picture MakeCardA(int width, int height) {
  Picture p(width, height);
  // Eight colour bars over the upper two thirds, a gray ramp below.
  static const uint8_t bars[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                     {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
  // At height 240 the ramp starts at row 160; the minimum of 1 gives a one-row card its bars.
  const int split = std::max(1, height * 2 / 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (y < split) {
        const uint8_t* c = bars[std::min(7, x * 8 / width)];
        Put(p, x, y, c[0], c[1], c[2]);
      } else {
        // At width 320 this runs from 0 at x 0 to 255 at x 319; a single column would divide by
        // zero, hence the fixed 128.
        const uint8_t v = static_cast<uint8_t>(width > 1 ? x * 255 / (width - 1) : 128);
        Put(p, x, y, v, v, v);
      }
    }
  }
  // An "F" near the top-left corner: nothing about it is symmetric.
  const int unit = std::max(1, std::min(width, height) / 24);
  const int x0 = unit * 2, y0 = unit * 2;
  // Takes cell units and clips at the right and bottom edges. At 320x240 a unit is 10 pixels, so
  // the stem covers rows 20 to 69.
  auto block = [&](int bx, int by, int bw, int bh) {
    for (int y = y0 + by * unit; y < std::min(height, y0 + (by + bh) * unit); ++y)
      for (int x = x0 + bx * unit; x < std::min(width, x0 + (bx + bw) * unit); ++x) Put(p, x, y, 200, 20, 120);
  };
  block(0, 0, 1, 5);  // stem
  block(1, 0, 3, 1);  // top arm
  block(1, 2, 2, 1);  // middle arm
  return p;
}

Picture MakeCardB(int width, int height) {
  Picture p(width, height);
  const int cell = std::max(1, std::min(width, height) / 8);
  const double cx = width * 0.5, cy = height * 0.5, radius = std::min(width, height) * 0.3;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Measured from pixel centres, which keeps the disc symmetric.
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= radius * radius)
        Put(p, x, y, 120, 230, 90);
      else if (((x / cell) + (y / cell)) % 2)
        Put(p, x, y, 30, 40, 140);
      else
        Put(p, x, y, 250, 150, 40);
    }
  }
  return p;
}

Picture ScaleTo(const Picture& src, int width, int height) {
  if (src.width == width && src.height == height) return src;
  Picture p(width, height);
  if (src.width <= 0 || src.height <= 0) return p;
  for (int y = 0; y < height; ++y) {
    // Maps the centre of each target row: shrinking 4 rows to 2 picks rows 1 and 3. The 64-bit
    // product can't overflow as an int one could.
    const int sy = static_cast<int>((2 * static_cast<int64_t>(y) + 1) * src.height / (2 * height));
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>((2 * static_cast<int64_t>(x) + 1) * src.width / (2 * width));
      std::copy_n(src.row(sy) + sx * 4, 4, p.row(y) + x * 4);
    }
  }
  return p;
}

}  // namespace fxhost
