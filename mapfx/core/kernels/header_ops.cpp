#include "mapfx/core/kernels/header_ops.h"

#include <cstring>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/pixel.h"

namespace {

constexpr int64_t kMaxImageBytes = int64_t{1} << 31;

}  // namespace

int ImageRowBytes(int width, int height, int kind, int depth) {
  int bytes = iplBytesPerSample(depth);
  int channels = kind == FxKindGray ? 1 : 4;
  if (bytes == 0 || width <= 0 || height <= 0) return 0;
  int64_t row = (int64_t{width} * channels * bytes + 7) / 8 * 8;
  if (row * height > kMaxImageBytes) return 0;
  return static_cast<int>(row);
}

int DescribeImageHeader(IplImage* h, uint8_t* pixels, int width, int height, int stride, int kind, int depth,
                        int origin) {
  if (kind != FxKindGray && kind != FxKindColor) return 0;
  int align = stride % 8 == 0 ? IPL_ALIGN_QWORD : stride % 4 == 0 ? IPL_ALIGN_DWORD : 0;
  if (align == 0) return 0;
  *h = IplImage{};
  const char* model = kind == FxKindGray ? "GRAY" : "RGBA";
  h->nChannels = kind == FxKindGray ? 1 : 4;
  h->alphaChannel = kind == FxKindGray ? 0 : 4;
  std::memcpy(h->colorModel, model, 4);
  std::memcpy(h->channelSeq, model, 4);
  h->ID = 0;
  h->depth = depth;
  h->dataOrder = IPL_DATA_ORDER_PIXEL;
  h->origin = origin;
  h->width = width;
  h->height = height;
  h->align = align;
  h->roi = nullptr;
  h->widthStep = stride;
  h->imageSize = static_cast<int>(static_cast<int64_t>(stride) * height);
  h->imageData = h->imageDataOrigin = pixels;
  iplSetBorderMode(h, IPL_BORDER_REPLICATE, IPL_SIDE_ALL, 0);
  return 1;
}

IplImage* CloneImageHeader(const IplImage* header) {
  if (!header || iplBytesPerSample(header->depth) == 0) return nullptr;
  return iplCloneImage(header);
}

void AddHeaderNoise(IplImage* dst, int type, int seed, int first, int second) {
  IplNoiseParam noise;
  noise.noise = type == 0 ? IPL_NOISE_GAUSSIAN : IPL_NOISE_UNIFORM;
  noise.seed = static_cast<unsigned>(seed);
  noise.first = first;
  noise.second = second;
  iplNoiseImage(dst, &noise);
}

void FillTwoColourPattern(const IplImage& dst, int width, int rows, uint32_t columnMask, uint32_t rowMask,
                          uint32_t c0, uint32_t c1) {
  for (int y = 0; y < rows; ++y) {
    uint32_t* d = fxpix::RowAt<uint32_t>(dst, y);
    uint32_t ry = rowMask & static_cast<uint32_t>(y);
    for (int x = 0; x < width; ++x) d[x] = ry == (columnMask & static_cast<uint32_t>(x)) ? c1 : c0;
  }
}

namespace {

// Rows first..end-1 of the grid gradient: the sample behind minus the sample
// ahead by (ox, oy), edges repeated, times g >> n.
void GridRows(const IplImage& src, const IplImage& dst, int w, int h, int64_t ox, int64_t oy, int64_t g, int n,
              int bytes, int first, int end) {
  auto at = [&](int64_t i, int64_t j) -> int64_t {
    int y = static_cast<int>(fxpix::Clamp(i, 0, h - 1)), x = static_cast<int>(fxpix::Clamp(j, 0, w - 1));
    return bytes == 2 ? int64_t{fxpix::RowAt<const int16_t>(src, y)[x]} : int64_t{fxpix::RowAt<const uint8_t>(src, y)[x]};
  };
  for (int i = first; i < end; ++i)
    for (int j = 0; j < w; ++j) {
      int64_t v = ((at(i - oy, j - ox) - at(i + oy, j + ox)) * g) >> n;
      if (bytes == 2) fxpix::RowAt<uint16_t>(dst, i)[j] = static_cast<uint16_t>(v);
      else fxpix::RowAt<uint8_t>(dst, i)[j] = static_cast<uint8_t>(fxpix::Clamp(v + 128, 0, 255));
    }
}

}  // namespace

bool GridGradient(const IplImage& src, const IplImage& dst, int w, int h, float gain, float direction,
                  int distance) {
  const int bytes = iplBytesPerSample(dst.depth);
  if (src.nChannels != 1 || dst.nChannels != 1 || iplBytesPerSample(src.depth) != bytes || (bytes != 1 && bytes != 2) ||
      !fxpix::Covers(src, w, h, 1) || !fxpix::Covers(dst, w, h, 1))
    return false;
  static const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  const int k = fxpix::TruncSat(double{direction} * 8, 0, 7);
  const int64_t dist = fxpix::TruncSat(distance, -(1 << 20), 1 << 20);
  const int64_t ox = dist * kDx[k], oy = dist * kDy[k];
  const bool sgn = (dst.depth & IPL_DEPTH_SIGN) != 0;
  const int64_t g = fxpix::TruncAmount(double{gain} * (sgn ? 127 : 255));
  const int n = sgn ? 7 : 8;
  // Source and destination are apart: rows run in bands.
  RunRowBands(h, [&](int first, int end) { GridRows(src, dst, w, h, ox, oy, g, n, bytes, first, end); });
  return true;
}
