// Descriptor life cycle, error and border modes, windows.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/imaging/alloc.h"
#include "platform/imaging/ipl.h"
#include "platform/imaging/ipl_region.h"

namespace {
std::atomic<int> g_errMode{IPL_ERRMODE_LEAF};

void CopyText(char (&to)[4], const char* from) {
  std::memset(to, 0, 4);
  // Takes at most four characters, with no terminator when all four are used; shorter or null text
  // leaves zeros.
  if (from) std::memcpy(to, from, std::min<size_t>(4, std::strlen(from)));
}

// Row length of an owned image: samples × bytes rounded up to the alignment.
int64_t RowBytes(const IplImage& h, int align) {
  int64_t n = int64_t{h.width} * h.nChannels * iplBytesPerSample(h.depth);
  // Five pixels of three 8-bit channels take 15 bytes and round up to 16 at either alignment.
  return (n + align - 1) / align * align;
}
}  // namespace

namespace fxi {

Sample SampleOf(int depth) {
  // The top bit marks signed samples; the unsigned cast lets such depths match the case labels.
  switch (static_cast<uint32_t>(depth)) {
    case 8: return Sample::U8;
    case 16: return Sample::U16;
    case 32: return Sample::U32;
    case 0x80000008u: return Sample::S8;
    case 0x80000010u: return Sample::S16;
    case 0x80000020u: return Sample::S32;
    default: return Sample::None;
  }
}

// Checks a descriptor and resolves its ROI into a window. Every failure returns the default
// Region, which callers detect through ok(), so the checks must stay ahead of the pointer
// arithmetic.
Region RegionOf(const IplImage* im) {
  Region r;
  if (!im || !im->imageData || im->width < 1 || im->height < 1 || im->nChannels < 1 || im->nChannels > 4) return r;
  Sample type = SampleOf(im->depth);
  int bytes = iplBytesPerSample(im->depth);
  if (type == Sample::None || im->dataOrder != IPL_DATA_ORDER_PIXEL) return r;
  // A single row never steps to another, so its widthStep is not checked.
  if (im->widthStep < int64_t{im->width} * im->nChannels * bytes && im->height > 1) return r;
  int x = 0, y = 0, w = im->width, h = im->height, coi = 0;
  if (im->roi) {
    const IplROI& q = *im->roi;
    // An ROI that reaches outside the image is refused, not clipped. The 64-bit sums keep offset
    // plus width from overflowing.
    if (q.coi < 0 || q.coi > im->nChannels || q.xOffset < 0 || q.yOffset < 0 || q.width < 1 || q.height < 1 ||
        int64_t{q.xOffset} + q.width > im->width || int64_t{q.yOffset} + q.height > im->height)
      return r;
    x = q.xOffset, y = q.yOffset, w = q.width, h = q.height, coi = q.coi;
  }
  // Points at the window's first pixel: with step 64, three 8-bit channels and offset (2, 3) that
  // is 3 × 64 + 2 × 3 = 198 bytes in.
  r.data = im->imageData + static_cast<ptrdiff_t>(y) * im->widthStep + static_cast<ptrdiff_t>(x) * im->nChannels * bytes;
  r.step = im->widthStep;
  r.width = w, r.height = h, r.channels = im->nChannels, r.bytes = bytes, r.coi = coi, r.type = type;
  // The window's position and the full image size let the filters read real neighbours outside the
  // window.
  r.x = x, r.y = y, r.imageWidth = im->width, r.imageHeight = im->height;
  return r;
}

}  // namespace fxi

// Returns the previous mode, so a caller can restore it.
int iplSetErrMode(int mode) { return g_errMode.exchange(mode); }
int iplGetErrMode() { return g_errMode.load(); }

void iplSetBorderMode(IplImage* image, int mode, int border, int constVal) {
  if (!image) return;
  // Bit n of border selects side n: 5 sets sides 0 and 2. Higher bits are ignored.
  for (int side = 0; side < 4; ++side)
    if (border & (1 << side)) {
      image->borderMode[side] = mode;
      image->borderConst[side] = constVal;
    }
}

int iplBytesPerSample(int depth) {
  // Dropping the sign bit lets signed and unsigned depths share a case. A result of 0 means an
  // unsupported depth, which the creation and allocation functions refuse.
  switch (static_cast<uint32_t>(depth) & 0x7FFFFFFFu) {
    case 8: return fxi::SampleOf(depth) == fxi::Sample::None ? 0 : 1;
    case 16: return fxi::SampleOf(depth) == fxi::Sample::None ? 0 : 2;
    case 32: return fxi::SampleOf(depth) == fxi::Sample::None ? 0 : 4;
    default: return 0;
  }
}

IplImage* iplCreateImageHeader(int nChannels, int alphaChannel, int depth, const char* colorModel,
                               const char* channelSeq, int dataOrder, int origin, int align, int width,
                               int height) {
  // Rejects bad arguments before anything is allocated. This function makes only the descriptor;
  // iplAllocateImage supplies the pixels.
  if (nChannels < 1 || nChannels > 4 || alphaChannel < 0 || alphaChannel > nChannels || iplBytesPerSample(depth) == 0 ||
      dataOrder != IPL_DATA_ORDER_PIXEL || (align != 4 && align != 8) || width < 1 || height < 1)
    return nullptr;
  IplImage* h = new (std::nothrow) IplImage;
  if (!h) return nullptr;
  h->nChannels = nChannels, h->alphaChannel = alphaChannel, h->depth = depth;
  CopyText(h->colorModel, colorModel);
  CopyText(h->channelSeq, channelSeq);
  h->origin = origin, h->align = align, h->width = width, h->height = height;
  int64_t row = RowBytes(*h, align);
  // The row is bounded before it is multiplied by the height, and both are checked in 64 bits
  // before being narrowed to int.
  if (row > fxi::kMaxImageBytes || row * height > fxi::kMaxImageBytes) {
    delete h;
    return nullptr;
  }
  h->widthStep = static_cast<int>(row);
  h->imageSize = static_cast<int>(row * height);
  return h;
}

void iplAllocateImage(IplImage* image, int doFill, int fillValue) {
  // An image that already has pixels is left alone, so its buffer is not lost.
  if (!image || image->imageData || iplBytesPerSample(image->depth) == 0 || image->width < 1 || image->height < 1)
    return;
  int64_t row = RowBytes(*image, image->align == 8 ? 8 : 4);
  if (row * image->height > fxi::kMaxImageBytes) return;
  int step = 0;
  uint8_t* p = fxi::AllocImage(static_cast<int>(row), image->height, 1, &step);
  // On failure the descriptor is unchanged, and callers can tell from imageData still being null.
  if (!p) return;
  // Keep the descriptor's own row length; the allocator's step is only a bound.
  image->widthStep = static_cast<int>(row);
  image->imageSize = static_cast<int>(row * image->height);
  // imageDataOrigin keeps the address to free, which iplDeallocate prefers over imageData.
  image->imageData = image->imageDataOrigin = p;
  // iplSet follows the ROI, so with one set only its window and selected channel are filled.
  if (doFill) iplSet(image, fillValue);
}

IplImage* iplCloneImage(const IplImage* image) {
  if (!image) return nullptr;
  // Checks the full image without its ROI, since the clone takes all pixels and not just the
  // window.
  IplImage whole = *image;
  whole.roi = nullptr;
  fxi::Region r = fxi::RegionOf(&whole);
  if (!r.ok() || image->widthStep < 1) return nullptr;
  // This copy still shares the source's pixel and ROI pointers; both are replaced below, so the
  // clone owns its own.
  IplImage* c = new (std::nothrow) IplImage(*image);
  if (!c) return nullptr;
  c->roi = nullptr;
  // The last row is copied only up to its last sample: a field view's step
  // spans two rows of a buffer that may end there.
  const int64_t rowBytes = int64_t{r.width} * r.channels * r.bytes;
  int64_t bytes = int64_t{image->widthStep} * image->height;
  // With step 200, 4 rows and 90 bytes of samples per row, the buffer gets 800 bytes but only 690
  // are read.
  int64_t used = int64_t{image->widthStep} * (image->height - 1) + rowBytes;
  int step = 0;
  c->imageData = c->imageDataOrigin =
      bytes <= fxi::kMaxImageBytes ? fxi::AllocImage(image->widthStep, image->height, 1, &step) : nullptr;
  if (!c->imageData) {
    delete c;
    return nullptr;
  }
  c->imageSize = static_cast<int>(bytes);
  std::memcpy(c->imageData, image->imageData, static_cast<size_t>(used));
  if (image->roi) {
    c->roi = iplCreateROI(image->roi->coi, image->roi->xOffset, image->roi->yOffset, image->roi->width,
                          image->roi->height);
    // A clone without its ROI would cover a different window, so failure here undoes the whole
    // clone.
    if (!c->roi) {
      fxi::FreeImage(c->imageData);
      delete c;
      return nullptr;
    }
  }
  return c;
}

void iplDeallocate(IplImage* image, int flag) {
  if (!image) return;
  if (flag & IPL_IMAGE_DATA) {
    // Falls back to imageData when no origin was recorded. Clearing both pointers afterwards keeps
    // a later call on the same header from freeing them again.
    fxi::FreeImage(image->imageDataOrigin ? image->imageDataOrigin : image->imageData);
    image->imageData = image->imageDataOrigin = nullptr;
  }
  if (flag & IPL_IMAGE_ROI) {
    iplDeleteROI(image->roi);
    image->roi = nullptr;
  }
  // Must come last, because the steps above still read and write the header. Without the other
  // flags, the pixels and ROI outlive it.
  if (flag & IPL_IMAGE_HEADER) delete image;
}

IplROI* iplCreateROI(int coi, int xOffset, int yOffset, int width, int height) {
  IplROI* r = new (std::nothrow) IplROI;
  // The values are stored unchecked; RegionOf tests them against the image when it is used.
  if (r) *r = IplROI{coi, xOffset, yOffset, width, height};
  return r;
}

void iplDeleteROI(IplROI* roi) { delete roi; }
