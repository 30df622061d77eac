// RGB <-> YUV on 4-byte pixels, packed 4:2:2 YCbCr <-> 3-byte RGB, 3 <-> 4 byte repacking.
#include <algorithm>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/pixel_loops.h"
#include "platform/imaging/lib.h"

namespace effectlib {

namespace {

using detail::Usable;

// The common region when both images are usable and have the given pixel sizes.
bool Common(const ImageBuffer& a, int a_bpp, const ImageBuffer& b, int b_bpp, fxi::Size& region) {
  // Runs before region is written: on false the caller's size is not filled in, and the && chains
  // in the callers stop before passing it on.
  if (!Usable(a) || !Usable(b) || a.bytes_per_pixel != a_bpp || b.bytes_per_pixel != b_bpp) return false;
  // Frames of different sizes are not an error: 640 x 480 against 320 x 600 gives a region of 320
  // x 480.
  region = fxi::Size{std::min(a.width, b.width), std::min(a.height, b.height)};
  return true;
}

// A packed row of w pixels holds (w + 1) / 2 four-byte pairs.
bool PackedRowsFit(const ImageBuffer& packed, int w) { return int64_t{packed.stride} >= int64_t{(w + 1) / 2} * 4; }

}  // namespace

bool RgbToYuv(const ImageBuffer& source, ImageBuffer& destination) {
  fxi::Size r;
  return Common(source, 4, destination, 4, r) &&
         fxi::RGBToYUV_8u_AC4R(source.pixels, source.stride, destination.pixels, destination.stride, r);
}

bool YuvToRgb(const ImageBuffer& source, ImageBuffer& destination) {
  fxi::Size r;
  return Common(source, 4, destination, 4, r) &&
         fxi::YUVToRGB_8u_AC4R(source.pixels, source.stride, destination.pixels, destination.stride, r);
}

bool Ycbcr422ToRgb(const ImageBuffer& source, ImageBuffer& destination) {
  fxi::Size r;
  // Two bytes per pixel understates an odd row, because the last pixel still takes a whole pair:
  // width 5 needs 3 pairs, 12 bytes, not 10. A shorter stride is refused before any pixel is
  // converted.
  return Common(source, 2, destination, 3, r) && PackedRowsFit(source, r.width) &&
         fxi::YCbCr422ToRGB_8u_C2C3R(source.pixels, source.stride, destination.pixels, destination.stride, r);
}

bool RgbToYcbcr422(const ImageBuffer& source, ImageBuffer& destination) {
  fxi::Size r;
  // Here the packed image is the one written, so the stride test keeps the last pair of an odd row
  // from running into the next row.
  return Common(source, 3, destination, 2, r) && PackedRowsFit(destination, r.width) &&
         fxi::RGBToYCbCr422_8u_C3C2R(source.pixels, source.stride, destination.pixels, destination.stride, r);
}

// The colour bytes swap ends between the two layouts: 10, 20, 30 becomes 30, 20, 10, alpha. The
// same alpha goes to the whole image.
bool Expand24To32(const ImageBuffer& source, ImageBuffer& destination, uint8_t alpha) {
  return detail::ForEachPixelPair(source, 3, destination, 4, [alpha](const uint8_t* s, uint8_t* d) {
    d[0] = s[2];
    d[1] = s[1];
    d[2] = s[0];
    d[3] = alpha;
  });
}

// The reverse of Expand24To32, except that the fourth byte is dropped, so a round trip keeps the
// colours but takes its alpha from the later call.
bool Pack32To24(const ImageBuffer& source, ImageBuffer& destination) {
  return detail::ForEachPixelPair(source, 4, destination, 3, [](const uint8_t* s, uint8_t* d) {
    d[0] = s[2];
    d[1] = s[1];
    d[2] = s[0];
  });
}

}  // namespace effectlib
