// Whole-image operations handed to one IPL call, the depth change of the
// image's own pixels and the two-colour pattern fill.
#include <cstdint>
#include <cstdlib>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/ipl_bands.h"
#include "mapfx/core/kernels/pixel.h"

int CFxImage::Invert() {
  if (!BeginOperation() || srcHeader_.depth != dstHeader_.depth) return 0;
  // Flipping all bits turns an 8-bit sample v into 255 - v, so 200 becomes 55. Each sample depends
  // only on itself, which is what IplPointBands requires.
  fxpix::IplPointBands(srcHeader_, dstHeader_, [](IplImage* s, IplImage* d) { iplXorS(s, d, 0xFFFFFFFFu); });
  return EndOperation();
}

int CFxImage::DilateErode(int dilate, int iterations) {
  if (!BeginOperation() || srcHeader_.depth != dstHeader_.depth) return 0;
  const auto morph = [dilate, iterations](IplImage* s, IplImage* d) {
    if (dilate) iplDilate(s, d, iterations);
    else iplErode(s, d, iterations);
  };
  // A later pass reads the whole result of the one before: one band.
  if (iterations == 1 && fxpix::PixelsApart(srcHeader_, dstHeader_)) {
    fxpix::IplRowBands(srcHeader_, dstHeader_, morph);
  } else {
    morph(&srcHeader_, &dstHeader_);
  }
  return EndOperation();
}

int CFxImage::ConvertDepth(int depth) {
  // Only an image that owns its pixels and has no source or destination bound can be converted,
  // since its buffer is replaced.
  if (source_ || dest_ || !pixels_ || attached_ || !IsReady()) return 0;
  int bytes = iplBytesPerSample(depth);
  if (bytes == 0) return 0;
  IplImage from;
  if (!BuildIplHeader(&from)) return 0;
  int channels = kind_ == Gray ? 1 : 4;
  // Rows are padded to a multiple of 8 bytes: 20 bytes of samples take 24. The 64-bit arithmetic
  // lets the next test catch sizes that would not fit the int header fields.
  int64_t row = (int64_t{width_} * channels * bytes + 7) / 8 * 8;
  if (row * height_ > (int64_t{1} << 31) - 1) return 0;
  // The new buffer is obtained before any member changes, so a failure here leaves the image as it
  // was.
  uint8_t* p = TakeSpare(static_cast<size_t>(row * height_));
  if (!p) return 0;
  IplImage to = from;
  to.depth = depth;
  to.widthStep = static_cast<int>(row);
  to.imageSize = static_cast<int>(row * height_);
  to.imageData = to.imageDataOrigin = p;
  iplConvert(&from, &to);
  // This must follow the conversion, which still reads the old pixels, and precede the assignments
  // that overwrite the members describing them.
  PutAside();
  pixels_ = p;
  stride_ = static_cast<int>(row);
  depth_ = depth;
  return 1;
}

int CFxImage::Fill(int value) {
  if (!BeginOperation()) return 0;
  iplSet(&dstHeader_, value);
  return EndOperation();
}

int CFxImage::AddNoise(int type, int seed, int first, int second) {
  if (type != 0 && type != 1) {
    // BeginOperation is not reached on this path, so the source is cleared here explicitly.
    ClearSource();
    return 0;
  }
  if (!BeginOperation()) return 0;
  AddHeaderNoise(&dstHeader_, type, seed, first, second);
  return EndOperation();
}

int CFxImage::FillPattern(uint32_t columnMask, uint32_t rowMask, uint32_t c0, uint32_t c1) {
  if (!BeginOperation() || srcHeader_.depth != IPL_DEPTH_8U || srcHeader_.nChannels != 4) return 0;
  int w = GetWidth(), h = GetRows();
  // The destination is written as one 32-bit value a pixel.
  if (!fxpix::Covers(dstHeader_, w, h, 4)) return 0;
  FillTwoColourPattern(dstHeader_, w, h, columnMask, rowMask, c0, c1);
  return EndOperation();
}
