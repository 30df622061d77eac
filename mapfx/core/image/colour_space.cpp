#include "mapfx/core/image/colour_space.h"

#include <cstdlib>
#include <cstring>

#include "mapfx/core/image/image.h"
#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/pixel.h"

namespace {

template <typename T>
void HsvRows(const IplImage& hsv, const IplImage& rgb) {
  constexpr uint32_t M = sizeof(T) == 1 ? 255 : 65535;
  constexpr int n = sizeof(T) == 1 ? 8 : 16;
  const double sixth = 6.0 / M;
  for (int y = 0; y < hsv.height; ++y) {
    const T* s = fxpix::RowAt<const T>(hsv, y);
    T* d = fxpix::RowAt<T>(rgb, y);
    for (int x = 0; x < 3 * hsv.width; x += 3) {
      uint32_t h = s[x], sat = s[x + 1], v = s[x + 2];
      if (sat == 0) {
        d[x] = d[x + 1] = d[x + 2] = static_cast<T>(v);
        continue;
      }
      if (h >= M) h = 0;
      double u = h * sixth;
      int i = static_cast<int>(u);
      uint32_t f = static_cast<uint32_t>((u - i) * M);
      uint32_t p = ((M - sat) * v) >> n;
      uint32_t q = ((M - ((f * sat) >> n)) * v) >> n;
      uint32_t t = ((M - (((M - f) * sat) >> n)) * v) >> n;
      uint32_t out[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
      const uint32_t* o = out[i < 0 ? 0 : i > 5 ? 5 : i];
      for (int c = 0; c < 3; ++c) d[x + c] = static_cast<T>(o[c]);
    }
  }
}

}  // namespace

void HsvToRgb(const IplImage* hsv, IplImage* rgb) {
  if (!hsv || !rgb || !hsv->imageData || !rgb->imageData || hsv->nChannels != 3 || rgb->nChannels != 3) return;
  if (hsv->depth != rgb->depth || hsv->width != rgb->width || hsv->height != rgb->height) return;
  if (hsv->depth == IPL_DEPTH_8U) HsvRows<uint8_t>(*hsv, *rgb);
  else if (hsv->depth == IPL_DEPTH_16U) HsvRows<uint16_t>(*hsv, *rgb);
}

namespace {

void Describe(IplImage& h, const char* model) {
  h.nChannels = 3;
  h.alphaChannel = 0;
  std::memcpy(h.colorModel, model, 4);
  std::memcpy(h.channelSeq, model, 4);
}

// Channels 2, 1, 0 of each pixel into the RGB part of a scratch row, alpha
// into its alpha part (at byte 3t/4); Unpack puts the three converted
// samples back into channels 2, 1, 0 from the last pixel to the first.
template <typename T>
void Pack(const IplImage& src, uint8_t* scratch, int t) {
  for (int y = 0; y < src.height; ++y) {
    const T* s = fxpix::RowAt<const T>(src, y);
    T* rgb = reinterpret_cast<T*>(scratch + static_cast<size_t>(y) * t);
    T* alpha = reinterpret_cast<T*>(scratch + static_cast<size_t>(y) * t + 3 * t / 4);
    for (int x = 0; x < src.width; ++x) {
      rgb[3 * x] = s[4 * x + 2];
      rgb[3 * x + 1] = s[4 * x + 1];
      rgb[3 * x + 2] = s[4 * x];
      alpha[x] = s[4 * x + 3];
    }
  }
}

template <typename T>
void Unpack(const IplImage& dst, const uint8_t* scratch, int t, int w, int h) {
  for (int y = 0; y < h; ++y) {
    T* d = fxpix::RowAt<T>(dst, y);
    const T* alpha = reinterpret_cast<const T*>(scratch + static_cast<size_t>(y) * t + 3 * t / 4);
    for (int x = w - 1; x >= 0; --x) {
      T c0 = d[3 * x], c1 = d[3 * x + 1], c2 = d[3 * x + 2];
      d[4 * x + 2] = c0;
      d[4 * x + 1] = c1;
      d[4 * x] = c2;
      d[4 * x + 3] = alpha[x];
    }
  }
}

// One conversion over rows first..end-1: each row is packed, converted and
// unpacked on its own, so bands of rows run apart.
struct ConvertJob {
  IplImage src, dst;  // the operation's headers, four channels
  uint8_t* scratch;   // t bytes a row
  int t, bytes;
  unsigned mode;
};

unsigned ConvertKernel(BandWork* work) {
  const ConvertJob& j = *static_cast<const ConvertJob*>(work->params);
  const int rows = work->end - work->first;
  IplImage src = j.src, dst = j.dst;
  src.imageData = src.imageDataOrigin = j.src.imageData + static_cast<ptrdiff_t>(work->first) * j.src.widthStep;
  dst.imageData = dst.imageDataOrigin = j.dst.imageData + static_cast<ptrdiff_t>(work->first) * j.dst.widthStep;
  src.height = dst.height = rows;
  src.imageSize = src.widthStep * rows;
  dst.imageSize = dst.widthStep * rows;
  uint8_t* scratch = j.scratch + static_cast<size_t>(work->first) * j.t;
  if (j.bytes == 1) Pack<uint8_t>(src, scratch, j.t);
  else Pack<uint16_t>(src, scratch, j.t);
  Describe(src, "RGB");
  Describe(dst, "RGB");
  src.imageData = src.imageDataOrigin = scratch;
  src.widthStep = j.t;
  src.imageSize = j.t * rows;
  static const char* const kFrom[10] = {"RGB", "RGB", "RGB", "RGB", "HSV", "HLS", "YUV", "XYZ", "RGB", "YCr"};
  if (j.mode < 10) Describe(src, kFrom[j.mode]);
  switch (j.mode) {
    case 0: iplRGB2HSV(&src, &dst); break;
    case 1: iplRGB2HLS(&src, &dst); break;
    case 2: iplRGB2YUV(&src, &dst); break;
    case 3: iplRGB2XYZ(&src, &dst); break;
    case 4: HsvToRgb(&src, &dst); break;
    case 5: iplHLS2RGB(&src, &dst); break;
    case 6: iplYUV2RGB(&src, &dst); break;
    case 7: iplXYZ2RGB(&src, &dst); break;
    case 8: iplRGB2YCrCb(&src, &dst); break;
    case 9: iplYCrCb2RGB(&src, &dst); break;
    default: break;
  }
  if (j.bytes == 1) Unpack<uint8_t>(dst, scratch, j.t, dst.width, rows);
  else Unpack<uint16_t>(dst, scratch, j.t, dst.width, rows);
  FinishBand(work);
  return 0;
}

}  // namespace

int CFxImage::ConvertColorSpace(unsigned mode) {
  if (GetKind() == Gray || !BeginOperation()) return 0;
  const int bytes = iplBytesPerSample(srcHeader_.depth);
  if ((bytes != 1 && bytes != 2) || srcHeader_.nChannels != 4 || dstHeader_.nChannels != 4) return 0;
  const int w = srcHeader_.width, h = srcHeader_.height;
  if (!fxpix::Covers(dstHeader_, w, h, 4) || iplBytesPerSample(dstHeader_.depth) != bytes) return 0;
  const int t = (4 * w * bytes + 7) / 8 * 8;
  uint8_t* scratch = KeptScratch(static_cast<size_t>(t) * h);
  if (!scratch) return 0;
  IplImage dst = dstHeader_;
  dst.width = w;
  dst.height = h;  // the source's rows, as the conversion reads them
  ConvertJob job{srcHeader_, dst, scratch, t, bytes, mode};
  RunBands(h, ConvertKernel, &job);
  EndOperation();
  return 0;
}
