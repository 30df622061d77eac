// Centred zoom by bilinear sampling.
#include <cstdint>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/sampled.h"
#include "mapfx/core/kernels/pixel.h"

namespace {

// Gray positions are kept inside the image (the gray samplers take the
// integer part as it is); colour samplers clamp by themselves.
int32_t Inside(int64_t v, int max) { return static_cast<int32_t>(fxpix::Clamp(v, 0, int64_t{max} * 65536)); }

}  // namespace

static int Zoom(CFxImage& img, IplImage& src, IplImage& dst, float fx, float fy, bool edge) {
  const int w = img.GetWidth(), h = img.GetRows(), ch = src.nChannels, bytes = iplBytesPerSample(src.depth);
  // Unsupported layouts leave the destination as it is and still answer 1; 0 is kept for a copy
  // that could not be made.
  if ((ch != 1 && ch != 4) || dst.nChannels != ch || (bytes != 1 && bytes != 2) || !fxpix::Covers(src, w, h, ch) ||
      !fxpix::Covers(dst, w, h, ch))
    return 1;
  IplImage* clone = nullptr;
  const IplImage* from = &src;
  // With shared pixels, rows written early would be sampled again by later ones, so sampling goes
  // to a copy.
  if (src.imageData == dst.imageData) {
    clone = img.KeptCopy(src);
    if (!clone) return 0;
    from = clone;
  }
  // Positions are in 1/65536 of a pixel. Width 8 and factor 0.5 give (4 - 2) x 65536 = 131072,
  // column 2.
  const int64_t x0 = fxpix::TruncSat((w * 0.5 - w * double{fx} * 0.5) * 65536, -(1 << 29), 1 << 29);
  const int64_t y0 = fxpix::TruncSat((h * 0.5 - h * double{fy} * 0.5) * 65536, -(1 << 29), 1 << 29);
  // The step per output pixel is the factor itself: 0.5 moves half a source pixel and so
  // magnifies, and a negative factor walks backwards.
  const int64_t dx = fxpix::TruncAmount(double{fx} * 65536), dy = fxpix::TruncAmount(double{fy} * 65536);
  const int maxX = w - 1, maxY = h - 1;
  auto sample = [&](int64_t x, int64_t y, int64_t* px) {
    if (ch == 1)
      fxpix::SamplePixel(*from, maxX, maxY, Inside(x, maxX), Inside(y, maxY), px, fxpix::GraySampler::Plain);
    else
      fxpix::SamplePixel(*from, maxX, maxY, static_cast<int32_t>(fxpix::Clamp(x, -(1 << 29), 1 << 29)),
                         static_cast<int32_t>(fxpix::Clamp(y, -(1 << 29), 1 << 29)), px);
  };
  for (int i = 0; i < h; ++i) {
    const int64_t y = y0 + int64_t{i} * dy;
    int64_t x = x0;
    // The edge flag changes only where a row starts; the step dx stays the same.
    if (edge) {
      int64_t s[4];
      sample(x0, y, s);
      int64_t start = ch == 4 || bytes == 2 ? s[0] : s[0] * 256;
      x = x0 <= 0xFFFF ? start : x0 + start - 0x7FFF;
    }
    for (int j = 0; j < w; ++j, x += dx) {
      int64_t px[4];
      sample(x, y, px);
      for (int c = 0; c < ch; ++c) {
        if (bytes == 1) fxpix::RowAt<uint8_t>(dst, i)[j * ch + c] = static_cast<uint8_t>(px[c]);
        else fxpix::RowAt<uint16_t>(dst, i)[j * ch + c] = static_cast<uint16_t>(px[c]);
      }
    }
  }
  return 1;
}

int CFxImage::ZoomCentered(float factorX, float factorY) {
  // Zoom picks the written sample type from the source depth alone, so both depths have to agree
  // before it runs.
  if (!BeginOperation() || srcHeader_.depth != dstHeader_.depth) return 0;
  if (!Zoom(*this, srcHeader_, dstHeader_, factorX, factorY, true)) return 0;
  return EndOperation();
}

int CFxImage::ZoomCenteredNoEdge(float factorX, float factorY) {
  if (!BeginOperation() || srcHeader_.depth != dstHeader_.depth) return 0;
  if (!Zoom(*this, srcHeader_, dstHeader_, factorX, factorY, false)) return 0;
  return EndOperation();
}
