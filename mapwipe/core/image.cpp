/*
 * Holds a pixel buffer with its format and presents it to the imaging library as IPL headers.
 * Create only records a format; memory comes later, when Begin asks for the source and destination
 * headers and BuildIplHeader finds no pixels. Operations run between Begin, which fills src_ and
 * dst_, and End, which drops the source, so it must be bound again for the next one. The attached_
 * flag decides whether Free releases the buffer.
 */
#include "mapwipe/core/image.h"

#include <cstdlib>

namespace mapwipe {

CFxImage::CFxImage() { iplSetErrMode(IPL_ERRMODE_SILENT); }

CFxImage::~CFxImage() { Free(); }

void CFxImage::Free() {
  if (pixels_ && !attached_) {
    std::free(pixels_);
    pixels_ = nullptr;
    stride_ = 0;
  }
}

int CFxImage::Create(int width, int height, int kind, int origin, int depth) {
  // Must come before attached_ is reset, since Free reads it to tell owned pixels from the
  // caller's.
  Free();
  formatted_ = 1;
  width_ = width;
  height_ = height;
  kind_ = kind;
  origin_ = origin;
  depth_ = depth;
  pixels_ = nullptr;
  stride_ = 0;
  attached_ = 0;
  scale_ = 0x10000;
  scale2_ = 0;
  return 0;
}

int CFxImage::Attach(int width, int height, void* pixels, int stride, int kind, int origin, int depth) {
  Create(width, height, kind, origin, depth);
  pixels_ = static_cast<uint8_t*>(pixels);
  stride_ = stride;
  attached_ = 1;
  return 0;
}

void CFxImage::TakeFormat(const CFxImage& o) {
  // Copied to locals first because Create resets the scale, and o may be this very image.
  const int w = o.width_, h = o.height_, kind = o.kind_, scale = o.scale_, origin = o.origin_, depth = o.depth_;
  Create(w, h, kind, origin, depth);
  scale_ = scale;
}

int CFxImage::CopyFormat(const CFxImage* other) {
  if (!other || !other->formatted_) return 0;
  TakeFormat(*other);
  return 1;
}

int CFxImage::Allocate() {
  if (!formatted_ || pixels_) return 0;
  const int row = ImageRowBytes(width_, height_, kind_, depth_);
  if (row == 0) return 0;
  auto* p = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(height_), static_cast<size_t>(row)));
  if (!p) return 0;
  pixels_ = p;
  stride_ = row;
  attached_ = 0;
  return 1;
}

bool CFxImage::IsReady() {
  if (!formatted_) {
    if (!source_ || !source_->formatted_) return false;
    TakeFormat(*source_);
  }
  // A stride of 0 passes, as it is the normal state between Create and Allocate.
  return width_ > 0 && height_ > 0 && stride_ >= 0 && kind_ != 0;
}

void CFxImage::SetScale(int factor, int step) {
  scale_ = factor;
  scale2_ = factor == 0x10000 ? 0 : step;
}

void CFxImage::SetLevelRange(int mode, int low, int high) {
  levelMode_ = mode;
  levelLow_ = low;
  levelHigh_ = high;
}

int CFxImage::BuildIplHeader(IplImage* h) {
  if (!h || !IsReady()) return 0;
  if (!pixels_ && !Allocate()) return 0;
  return DescribeImageHeader(h, pixels_, width_, height_, stride_, kind_, depth_, origin_);
}

int CFxImage::GetSourceHeader(IplImage* h) { return (source_ ? source_ : this)->BuildIplHeader(h); }

int CFxImage::GetDestHeader(IplImage* h) { return (dest_ ? dest_ : this)->BuildIplHeader(h); }

IplImage* CFxImage::CloneIplHeader(const IplImage* h) { return CloneImageHeader(h); }

bool CFxImage::Begin() { return IsReady() && GetSourceHeader(&src_) && GetDestHeader(&dst_); }

int CFxImage::End() {
  ClearSource();
  return 1;
}

void CFxImage::Clear(IplImage& dst) {
  // The header copy shares the pixels, so alphaChannel can be dropped to include alpha without
  // altering the caller's header.
  IplImage all = dst;
  all.alphaChannel = 0;
  iplSet(&all, 0);
}

const IplImage* CFxImage::Readable(IplImage*& clone) {
  clone = nullptr;
  // A clone is made only for shared pixels; the caller must deallocate it when it is not null.
  if (src_.imageData != dst_.imageData) return &src_;
  clone = CloneIplHeader(&src_);
  return clone;
}

}  // namespace mapwipe
