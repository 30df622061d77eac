/*
 * Holds an image's format, its pixels and its bindings to a source and a destination, and turns
 * them into the IPL headers that operations work on. Create and CopyFormat only record a format;
 * pixels come from Allocate, which building a header calls when there are none. Owned pixels are
 * put aside before the fields change, because their size is worked out from the old stride and
 * height. An operation fills both headers through BeginOperation and finishes with EndOperation.
 */
#include "mapfx/core/image/image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "mapfx/core/kernels/bands.h"

CFxImage::CFxImage() { iplSetErrMode(IPL_ERRMODE_SILENT); }

CFxImage::~CFxImage() { Free(); }

int CFxImage::Create(int width, int height, int kind, int origin, int depth) {
  PutAside();
  source_ = dest_ = nullptr;
  formatted_ = 1;
  width_ = width;
  height_ = height;
  kind_ = kind;
  origin_ = origin;
  depth_ = depth;
  stride_ = 0;
  pixels_ = nullptr;
  attached_ = 0;
  scale_ = 0x10000;
  field_ = 0;
  return 0;
}

// The caller keeps ownership: attached pixels are neither freed nor put aside here, so they must
// outlive their use by this image.
int CFxImage::Attach(int width, int height, void* pixels, int stride, int kind, int origin, int depth) {
  PutAside();
  source_ = dest_ = nullptr;
  formatted_ = 1;
  width_ = width;
  height_ = height;
  pixels_ = static_cast<uint8_t*>(pixels);
  stride_ = stride;
  kind_ = kind;
  origin_ = origin;
  depth_ = depth;
  attached_ = 1;
  scale_ = 0x10000;
  field_ = 0;
  return 0;
}

void CFxImage::TakeFormat(const CFxImage& o) {
  formatted_ = 1;
  width_ = o.width_;
  height_ = o.height_;
  kind_ = o.kind_;
  scale_ = o.scale_;
  origin_ = o.origin_;
  depth_ = o.depth_;
  field_ = 0;
  stride_ = 0;
  pixels_ = nullptr;
  attached_ = 0;
}

int CFxImage::CopyFormat(const CFxImage* other) {
  if (!other || !other->formatted_) return 0;
  PutAside();  // keeps the format fields, so `other` may be this image
  source_ = dest_ = nullptr;
  TakeFormat(*other);
  return 1;
}

// Refuses when the image already owns pixels, but replaces attached ones with an owned block
// without copying their contents. The block is not cleared and may hold an earlier frame. On
// failure the fields stay as they were.
int CFxImage::Allocate() {
  if (!formatted_ || (pixels_ && !attached_)) return 0;
  int row = ImageRowBytes(width_, height_, kind_, depth_);
  if (row == 0) return 0;
  uint8_t* p = TakeSpare(static_cast<size_t>(row) * static_cast<size_t>(height_));
  if (!p) return 0;
  pixels_ = p;
  stride_ = row;
  attached_ = 0;
  return 1;
}

// The format and attached pixels survive, so a later header request can allocate again.
void CFxImage::Free() {
  if (pixels_ && !attached_) {
    std::free(pixels_);
    pixels_ = nullptr;
    stride_ = 0;
  }
  FreeSpares();
  for (Spare* s : {&copy_, &scratch_}) {
    std::free(s->pixels);
    *s = {};
  }
  source_ = nullptr;
  dest_ = nullptr;
}

void CFxImage::PutAside() {
  if (!pixels_ || attached_) return;
  std::free(spares_[0].pixels);
  spares_[0] = spares_[1];
  spares_[1] = {pixels_, static_cast<size_t>(stride_) * static_cast<size_t>(height_)};
  pixels_ = nullptr;
  stride_ = 0;
}

uint8_t* CFxImage::TakeSpare(size_t bytes) {
  for (Spare& s : spares_) {
    if (s.pixels && s.bytes == bytes) {
      uint8_t* p = s.pixels;
      s = {};
      return p;
    }
  }
  // A miss drops both spares before allocating, so an image that alternates between two sizes
  // allocates every time.
  FreeSpares();
  return static_cast<uint8_t*>(std::malloc(bytes));
}

void CFxImage::FreeSpares() {
  for (Spare& s : spares_) {
    std::free(s.pixels);
    s = {};
  }
}

void CFxImage::Reset() {
  PutAside();
  source_ = dest_ = nullptr;
  formatted_ = 0;
  pixels_ = nullptr;
  attached_ = 0;
  width_ = height_ = stride_ = kind_ = 0;
  scale_ = 0x10000;
  field_ = origin_ = depth_ = levelMode_ = 0;
}

uint8_t* CFxImage::Keep(Spare& buffer, size_t bytes) {
  if (buffer.pixels && buffer.bytes == bytes) return buffer.pixels;
  std::free(buffer.pixels);
  buffer = {static_cast<uint8_t*>(std::malloc(bytes)), bytes};
  // Clears the recorded size after a failed allocation, leaving the buffer plainly empty.
  if (!buffer.pixels) buffer = {};
  return buffer.pixels;
}

uint8_t* CFxImage::KeptScratch(size_t bytes) { return Keep(scratch_, bytes); }

// The answer points at a member, so the next KeptCopy overwrites it and Free releases its pixels.
IplImage* CFxImage::KeptCopy(const IplImage& h) {
  const int bytes = iplBytesPerSample(h.depth);
  if (h.roi || !h.imageData || h.widthStep < 1 || h.height < 1 || h.width < 1 || bytes == 0) return nullptr;
  const int64_t total = int64_t{h.widthStep} * h.height;
  // The last row only up to its last sample: a field view's step spans two rows of a buffer that may end there.
  const int64_t used = int64_t{h.widthStep} * (h.height - 1) + int64_t{h.width} * h.nChannels * bytes;
  // An 8-bit gray view 10 wide with 3 rows and step 32 has total 96 and used 2 x 32 + 10 = 74.
  // With step 8 it would be 24 against 26, and is refused. The upper limit keeps imageSize within
  // an int.
  if (total > (int64_t{1} << 31) - 1 || used > total) return nullptr;
  if (!Keep(copy_, static_cast<size_t>(total))) return nullptr;
  // Whole rows in bands, the last one up to `used`.
  const int64_t step = h.widthStep;
  uint8_t* to = copy_.pixels;
  const uint8_t* from = h.imageData;
  RunRowBands(h.height, [&](int first, int end) {
    // Bands meet without overlapping. In the example above the last one stops at 74, and bytes 74
    // to 95 of the copy are not written.
    const int64_t begin = first * step, stop = std::min(used, end * step);
    std::memcpy(to + begin, from + begin, static_cast<size_t>(stop - begin));
  });
  copyHeader_ = h;
  copyHeader_.imageData = copyHeader_.imageDataOrigin = copy_.pixels;
  copyHeader_.imageSize = static_cast<int>(total);
  return &copyHeader_;
}

int CFxImage::SetSource(CFxImage* image) {
  source_ = image;
  return 0;
}

int CFxImage::SetDest(CFxImage* image) {
  dest_ = image;
  return 0;
}

bool CFxImage::IsReady() {
  if (!formatted_) {
    if (!source_ || !source_->formatted_) return false;
    // A new or reset image holds no pixels, so nothing is put aside first. Unlike in CopyFormat,
    // the bindings stay.
    TakeFormat(*source_);
  }
  // A stride of 0 passes because the pixels may not be allocated yet.
  return width_ > 0 && height_ > 0 && stride_ >= 0 && kind_ != 0;
}

// Changes the depth code alone; existing pixels and the stride are not converted.
int CFxImage::SetDepth(int depth) {
  int old = depth_;
  depth_ = depth;
  return old;
}

// Modes other than 0 and 1 change nothing, so such a call merely reads the current one.
int CFxImage::SetLevelMode(int mode) {
  int old = levelMode_;
  if (mode == 0 || mode == 1) levelMode_ = mode;
  return old;
}

void CFxImage::SetScale(int factor, int field) {
  scale_ = factor;
  field_ = factor == 0x10000 ? 0 : field;
}

int CFxImage::BuildIplHeader(IplImage* h) {
  if (!h || !IsReady()) return 0;
  if (kind_ != Gray && kind_ != Color) return 0;
  if (!pixels_ && !Allocate()) return 0;
  return DescribeImageHeader(h, pixels_, width_, height_, stride_, kind_, depth_, origin_);
}

int CFxImage::GetSourceHeader(IplImage* header) { return (source_ ? source_ : this)->BuildIplHeader(header); }

int CFxImage::GetDestHeader(IplImage* header) { return (dest_ ? dest_ : this)->BuildIplHeader(header); }

IplImage* CFxImage::CloneIplHeader(const IplImage* header) { return CloneImageHeader(header); }

bool CFxImage::BeginOperation() {
  if (!IsReady()) return false;
  // The source comes first, and if it fails the destination header is not built. Either step may
  // allocate its image's pixels.
  return GetSourceHeader(&srcHeader_) && GetDestHeader(&dstHeader_);
}

int CFxImage::EndOperation() {
  ClearSource();
  return 1;
}
