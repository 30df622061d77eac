/*
 * Builds and clones IPL image headers and does pixel work directly on them: noise, a two-colour
 * pattern and a directional difference of a one-channel plane. The functions share no mutable
 * state. The gradient takes the longest path: GridGradient checks both headers, turns gain,
 * direction and distance into integers in a GridJob and hands out bands of rows to
 * fxgrid::GridGradientRows. That loop takes inner columns eight at a time where 32-bit products
 * are exact and leaves the other columns, or a whole band, to PlainGrid, so both must compute the
 * same formula.
 */
#include "mapfx/core/kernels/header_ops.h"

#include <cstring>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/lanes.h"
#include "mapfx/core/kernels/pixel.h"

namespace {

constexpr int64_t kMaxImageBytes = int64_t{1} << 31;

}  // namespace

int ImageRowBytes(int width, int height, int kind, int depth) {
  int bytes = iplBytesPerSample(depth);
  // Any kind other than gray counts as four channels here; DescribeImageHeader is the one that
  // refuses unknown kinds.
  int channels = kind == FxKindGray ? 1 : 4;
  if (bytes == 0 || width <= 0 || height <= 0) return 0;
  // The width is widened first, so the product is formed in 64 bits. Adding 7 before the division
  // rounds up: 13 gray bytes give 20 / 8 x 8 = 16, and 16 bytes stay 16.
  int64_t row = (int64_t{width} * channels * bytes + 7) / 8 * 8;
  if (row * height > kMaxImageBytes) return 0;
  return static_cast<int>(row);
}

int DescribeImageHeader(IplImage* h, uint8_t* pixels, int width, int height, int stride, int kind, int depth,
                        int origin) {
  if (kind != FxKindGray && kind != FxKindColor) return 0;
  // Both refusals, for kind and stride, come before the header is cleared, so a failed call leaves
  // the old contents intact. A stride of 24 is taken as 8-byte aligned, 12 as 4-byte aligned, and
  // 10 is refused.
  int align = stride % 8 == 0 ? IPL_ALIGN_QWORD : stride % 4 == 0 ? IPL_ALIGN_DWORD : 0;
  if (align == 0) return 0;
  *h = IplImage{};
  const char* model = kind == FxKindGray ? "GRAY" : "RGBA";
  h->nChannels = kind == FxKindGray ? 1 : 4;
  h->alphaChannel = kind == FxKindGray ? 0 : 4;
  // Exactly four characters go into each field, without the terminating zero, because IPL declares
  // both as arrays of four.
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
  // The header borrows the pixels and copies nothing, so the buffer must outlive every use through
  // this header.
  h->imageData = h->imageDataOrigin = pixels;
  // Has to follow the clearing of the header, which would wipe the border settings.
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
    // Masks of one equal bit give a chequerboard: with both masks 8, the square at columns 0..7,
    // rows 0..7 compares 0 with 0 and takes c1, and its right-hand neighbour compares 0 with 8 and
    // takes c0. A row mask of 0 gives vertical stripes instead.
    for (int x = 0; x < width; ++x) d[x] = ry == (columnMask & static_cast<uint32_t>(x)) ? c1 : c0;
  }
}

namespace fxgrid {
namespace {

// Columns from..to-1 of rows first..end-1: the sample behind minus the
// sample ahead by (ox, oy), edges repeated, times g >> n.
void PlainGrid(const GridJob& a, int first, int end, int from, int to) {
  const int w = a.width, h = a.rows;
  auto at = [&](int64_t i, int64_t j) -> int64_t {
    int y = static_cast<int>(fxpix::Clamp(i, 0, h - 1)), x = static_cast<int>(fxpix::Clamp(j, 0, w - 1));
    return a.bytes == 2 ? int64_t{fxpix::RowAt<const int16_t>(*a.src, y)[x]}
                        : int64_t{fxpix::RowAt<const uint8_t>(*a.src, y)[x]};
  };
  for (int i = first; i < end; ++i)
    for (int j = from; j < to; ++j) {
      // The shift rounds towards minus infinity: with g 255 and n 8, a byte difference of 100
      // gives 99 and one of -100 gives -100, stored as 227 and 28 after the + 128.
      int64_t v = ((at(i - a.oy, j - a.ox) - at(i + a.oy, j + a.ox)) * a.g) >> a.n;
      if (a.bytes == 2) fxpix::RowAt<uint16_t>(*a.dst, i)[j] = static_cast<uint16_t>(v);
      else fxpix::RowAt<uint8_t>(*a.dst, i)[j] = static_cast<uint8_t>(fxpix::Clamp(v + 128, 0, 255));
    }
}

}  // namespace

void reference::GridGradientRows(const GridJob& a, int first, int end) { PlainGrid(a, first, end, 0, a.width); }

void GridGradientRows(const GridJob& a, int first, int end) {
#if defined(__SSE2__)
  // |a - b| <= 65535 (255 for bytes): the products fit 32 bits.
  const int64_t limit = a.bytes == 2 ? 32768 : int64_t{1} << 22;
  const int64_t ax = a.ox < 0 ? -a.ox : a.ox;
  // At the limits the largest products are 65535 x 32768 = 2147450880 and 255 x 2^22 = 1069547520,
  // both below 2^31. The shift count must suit a 32-bit lane, and an offset as wide as the plane
  // leaves no inner column.
  if (a.g < -limit || a.g > limit || a.n < 0 || a.n > 31 || ax >= a.width) return reference::GridGradientRows(a, first, end);
  // Columns j whose samples j -+ ox lie on the plane.
  const int j0 = static_cast<int>(ax), j1 = a.width - static_cast<int>(ax);
  const int ox = static_cast<int>(a.ox);
  const __m128i g = _mm_set1_epi32(static_cast<int32_t>(a.g)), shift = _mm_cvtsi32_si128(a.n);
  const __m128i zero = _mm_setzero_si128(), mid = _mm_set1_epi32(128);
  for (int i = first; i < end; ++i) {
    // The vertical clamp is the same for a whole row, so it is done once here; the horizontal one
    // is avoided by keeping j within j0..j1.
    const int ya = static_cast<int>(fxpix::Clamp(i - a.oy, 0, a.rows - 1)), yb = static_cast<int>(fxpix::Clamp(i + a.oy, 0, a.rows - 1));
    int j = j0;
    // (a - b) g >> n for four lanes of 32 bits.
    auto scaled = [&](__m128i d) { return _mm_sra_epi32(fxpix::MulLow32(d, g), shift); };
    if (a.bytes == 2) {
      const int16_t* ra = fxpix::RowAt<const int16_t>(*a.src, ya);
      const int16_t* rb = fxpix::RowAt<const int16_t>(*a.src, yb);
      uint16_t* d = fxpix::RowAt<uint16_t>(*a.dst, i);
      for (; j + 8 <= j1; j += 8) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ra + (j - ox)));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + (j + ox)));
        // Pairing a sample with itself puts it in the upper half of a 32-bit lane, and the
        // arithmetic shift brings it down sign-extended, as PlainGrid reads it. The difference can
        // reach 65535, too much for a signed 16-bit lane.
        const __m128i lo = _mm_sub_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(va, va), 16), _mm_srai_epi32(_mm_unpacklo_epi16(vb, vb), 16));
        const __m128i hi = _mm_sub_epi32(_mm_srai_epi32(_mm_unpackhi_epi16(va, va), 16), _mm_srai_epi32(_mm_unpackhi_epi16(vb, vb), 16));
        // The signed pack would clamp 40000 to 32767. Low16 first turns it into -25536, which
        // packs unchanged and has the same 16 bits as the plain loop's cast.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j),
                         _mm_packs_epi32(fxpix::Low16(scaled(lo)), fxpix::Low16(scaled(hi))));
      }
    } else {
      const uint8_t* ra = fxpix::RowAt<const uint8_t>(*a.src, ya);
      const uint8_t* rb = fxpix::RowAt<const uint8_t>(*a.src, yb);
      uint8_t* d = fxpix::RowAt<uint8_t>(*a.dst, i);
      for (; j + 8 <= j1; j += 8) {
        const __m128i va = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ra + (j - ox))), zero);
        const __m128i vb = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rb + (j + ox))), zero);
        const __m128i lo = _mm_sub_epi32(_mm_unpacklo_epi16(va, zero), _mm_unpacklo_epi16(vb, zero));
        const __m128i hi = _mm_sub_epi32(_mm_unpackhi_epi16(va, zero), _mm_unpackhi_epi16(vb, zero));
        // + 128, then the packs clamp to 0..255 in order.
        const __m128i v = _mm_packs_epi32(_mm_add_epi32(scaled(lo), mid), _mm_add_epi32(scaled(hi), mid));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + j), _mm_packus_epi16(v, zero));
      }
    }
    // The clamped columns at both ends and the last few inside.
    PlainGrid(a, i, i + 1, 0, j0);
    // Starts where the fast loop stopped. With width 20 and ox 3 that loop covers columns 3..10,
    // and the plain calls take 0..2 and 11..19. If ox is more than half the width, j is still j0,
    // and the two calls cover the row once.
    PlainGrid(a, i, i + 1, j, a.width);
  }
#else
  reference::GridGradientRows(a, first, end);
#endif
}

}  // namespace fxgrid

bool GridGradient(const IplImage& src, const IplImage& dst, int w, int h, float gain, float direction,
                  int distance) {
  const int bytes = iplBytesPerSample(dst.depth);
  if (src.nChannels != 1 || dst.nChannels != 1 || iplBytesPerSample(src.depth) != bytes || (bytes != 1 && bytes != 2) ||
      !fxpix::Covers(src, w, h, 1) || !fxpix::Covers(dst, w, h, 1))
    return false;
  static const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  // The upper bound keeps a direction of 1.0, which scales to 8, inside the tables; 0.3 scales to
  // 2.4 and selects entry 2, straight along y.
  const int k = fxpix::TruncSat(double{direction} * 8, 0, 7);
  const int64_t dist = fxpix::TruncSat(distance, -(1 << 20), 1 << 20);
  // Diagonals move the full distance on both axes: distance 3 with k = 3 gives the offset (-3, 3).
  const int64_t ox = dist * kDx[k], oy = dist * kDy[k];
  const bool sgn = (dst.depth & IPL_DEPTH_SIGN) != 0;
  // A gain of 1 becomes 255 with a shift of 8, a factor of 255/256, or 127 with a shift of 7 for a
  // signed destination.
  const int64_t g = fxpix::TruncAmount(double{gain} * (sgn ? 127 : 255));
  // The job lives in this frame and points to the caller's headers, so the bands may use it only
  // until RunRowBands returns.
  const int n = sgn ? 7 : 8;
  // Source and destination are apart: rows run in bands.
  const fxgrid::GridJob job{&src, &dst, w, h, bytes, n, ox, oy, g};
  RunRowBands(h, [&](int first, int end) { fxgrid::GridGradientRows(job, first, end); });
  return true;
}
