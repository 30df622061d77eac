// Tone curves through IPL tables, copies, channel extraction, fixed
// filters, shifts and colouring through a table.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/curve_rows.h"
#include "mapfx/core/image/image_rows.h"
#include "mapfx/core/image/ipl_bands.h"

// Applies tone curves, copies, channel extraction, filters, shifts and table colouring from the
// source header to the destination header. A method calls BeginOperation first, giving up with 0
// where that fails, and normally returns through EndOperation. Both headers are shared state whose
// depth, region or alpha field may be changed for an IPL call, so the order of changing and
// restoring matters. Much of the work runs in bands of rows.
int CFxImage::ApplyCurve(const int* curve0, const int* curve1, const int* curve2, const int* curve3) {
  if (!BeginOperation()) return 0;
  const bool gray = dstHeader_.nChannels == 1;
  // IPL channels 1..4 take the third, second, first and fourth curve.
  const int* curves[4] = {curve2, curve1, curve0, curve3};
  if (gray) curves[0] = curve0;
  // Gray needs only curve0, so the others may be null there. A missing curve ends the operation
  // with the pixels untouched.
  for (int c = 0; c < (gray ? 1 : 4); ++c)
    if (!curves[c]) return EndOperation();
  const int bytes = iplBytesPerSample(dstHeader_.depth);
  const bool refine = GetLevelMode() != 0;
  if (refine && bytes != 1 && bytes != 2) return EndOperation();
  const bool fine = refine && bytes == 2;
  // IPL gives a sample the value of the interval between two keys that holds it. The 16-bit sample
  // 4660 falls in interval 4660 / 256 = 18 of the coarse table and 4660 / 16 = 291 of the fine
  // one.
  const int keys = fine ? 4097 : 257, step = fine ? 16 : bytes == 2 ? 256 : 1;
  std::vector<int> keyTable, values;
  try {
    keyTable.resize(keys);
    values.resize(static_cast<size_t>(keys - 1) * 4);
  } catch (...) {
    return EndOperation();
  }
  for (int i = 0; i < keys; ++i) keyTable[i] = i * step;
  IplLUT luts[4];
  IplLUT* lutPtrs[4];
  for (int c = 0; c < (gray ? 1 : 4); ++c) {
    int* v = values.data() + static_cast<size_t>(c) * (keys - 1);
    const int* curve = curves[c];
    if (fine) {
      // Interpolates in sixteenths: for j = 291, curve[18] = 100 and curve[19] = 132 give 100 +
      // ((32 x 3) >> 4) = 106. From j = 4080 there is no next entry, so curve[255] holds.
      for (int j = 0; j < 4096; ++j)
        v[j] = j < 4080 ? curve[j >> 4] + (((curve[(j >> 4) + 1] - curve[j >> 4]) * (j & 15)) >> 4) : curve[255];
    } else {
      std::memcpy(v, curve, sizeof(int) * 256);
    }
    // The tables only point into keyTable and values, which must stay unchanged until IPL has run.
    luts[c].num = keys;
    luts[c].key = keyTable.data();
    luts[c].value = v;
    lutPtrs[c] = &luts[c];
  }
  srcHeader_.alphaChannel = dstHeader_.alphaChannel = 0;
  const IplImage &s = srcHeader_, &d = dstHeader_;
  // Byte tables need unsigned 8-bit samples in whole rows. Partly overlapping buffers go to IPL
  // below, since one band could overwrite rows another has yet to read.
  if (bytes == 1 && !refine && s.depth == IPL_DEPTH_8U && d.depth == IPL_DEPTH_8U && s.nChannels == d.nChannels &&
      (s.nChannels == 1 || s.nChannels == 4) &&
      !s.roi && !d.roi && s.imageData && d.imageData && fxpix::SameRowsOrApart(s, d)) {
    // 8-bit samples: entry v of each curve, saturated, straight from a byte table per channel.
    const int channels = s.nChannels;
    // Saturating here, 300 to 255 and -5 to 0, leaves the row loop plain lookups.
    uint8_t tables[4][256];
    for (int c = 0; c < channels; ++c)
      for (int v = 0; v < 256; ++v) tables[c][v] = static_cast<uint8_t>(std::clamp(curves[c][v], 0, 255));
    const int w = std::min(s.width, d.width);
    RunRowBands(std::min(s.height, d.height), [&](int first, int end) {
      for (int y = first; y < end; ++y)
        fxcurve::LookupRow8(fxpix::RowAt<const uint8_t>(s, y), fxpix::RowAt<uint8_t>(d, y), w, channels, tables);
    });
    return EndOperation();
  }
  fxpix::IplPointBands(srcHeader_, dstHeader_, [&](IplImage* s, IplImage* d) { iplContrastStretch(s, d, lutPtrs); });
  return EndOperation();
}

// An output sample depends only on the input at its own index, so a row can be converted in place.
void fxcurve::LookupRow8(const uint8_t* in, uint8_t* out, int width, int channels, const uint8_t (*tables)[256]) {
  if (channels == 4) {
    const uint8_t *t0 = tables[0], *t1 = tables[1], *t2 = tables[2], *t3 = tables[3];
    for (int x = 0; x < 4 * width; x += 4) {
      const uint8_t a = t0[in[x]], b = t1[in[x + 1]], c = t2[in[x + 2]], e = t3[in[x + 3]];
      out[x] = a, out[x + 1] = b, out[x + 2] = c, out[x + 3] = e;
    }
    return;
  }
  for (int i = 0; i < channels * width; ++i) out[i] = tables[i % channels][in[i]];
}

int CFxImage::CopyPixels() {
  if (!BeginOperation() || !srcHeader_.imageData || !dstHeader_.imageData) return 0;
  if (srcHeader_.imageData == dstHeader_.imageData) return 1;
  const IplImage &s = srcHeader_, &d = dstHeader_;
  // Row by row between images of one size that lie apart: in bands of rows.
  if (s.width == d.width && s.height == d.height && s.height > 0 && fxpix::PixelsApart(s, d)) {
    RunRowBands(s.height, [&](int first, int end) {
      // A band moves its own header copies, as the others share s and d: first = 32 with a
      // 400-byte step starts 12800 bytes in.
      IplImage a = s, b = d;
      a.imageData += static_cast<ptrdiff_t>(first) * s.widthStep;
      b.imageData += static_cast<ptrdiff_t>(first) * d.widthStep;
      a.height = b.height = end - first;
      fxpix::CopyHeaderPixels(a, b);
    });
    return EndOperation();
  }
  if (!fxpix::CopyHeaderPixels(srcHeader_, dstHeader_)) return 0;
  return EndOperation();
}

// Channel 4 asks for the gray version of the picture, the fourth channel into a gray image is
// picked out by hand, and other channels are copied through one-channel regions.
int CFxImage::ExtractChannel(int channel, int target) {
  if (!BeginOperation()) return 0;
  if (target == 4 && dstHeader_.nChannels > 2) return 0;
  const int w = GetWidth(), h = GetRows();
  if (channel == 4) {
    if (srcHeader_.nChannels < 3) {
      iplCopy(&srcHeader_, &dstHeader_);
    } else {
      std::memcpy(srcHeader_.channelSeq, "BGR", 4);
      iplColorToGray(&srcHeader_, &dstHeader_);
    }
  } else if (channel == 3 && dstHeader_.nChannels == 1 && srcHeader_.nChannels == 4) {
    int bytes = iplBytesPerSample(GetDepth());
    if ((bytes == 1 || bytes == 2) && fxpix::Covers(srcHeader_, w, h, 4) && fxpix::Covers(dstHeader_, w, h, 1) &&
        fxpix::SampleBytes(srcHeader_) == bytes && fxpix::SampleBytes(dstHeader_) == bytes) {
      IplImage s = srcHeader_, d = dstHeader_;
      s.widthStep &= bytes == 1 ? ~3 : ~1;
      d.widthStep &= bytes == 1 ? ~0 : ~1;
      for (int y = 0; y < h; ++y) {
        if (bytes == 1) {
          const uint8_t* sr = fxpix::RowAt<const uint8_t>(s, y);
          uint8_t* dr = fxpix::RowAt<uint8_t>(d, y);
          for (int x = 0; x < w; ++x) dr[x] = sr[4 * x + 3];
        } else {
          const uint16_t* sr = fxpix::RowAt<const uint16_t>(s, y);
          uint16_t* dr = fxpix::RowAt<uint16_t>(d, y);
          for (int x = 0; x < w; ++x) dr[x] = sr[4 * x + 3];
        }
      }
    }
  } else {
    // IPL counts channels of interest from 1, 0 meaning all, hence the + 1.
    IplROI a{channel + 1, 0, 0, w, h}, b{target + 1, 0, 0, w, h};
    srcHeader_.roi = &a;
    dstHeader_.roi = &b;
    iplCopy(&srcHeader_, &dstHeader_);
    // The regions live on this stack frame, so the headers must drop them before the method
    // returns.
    srcHeader_.roi = dstHeader_.roi = nullptr;
  }
  return EndOperation();
}

int CFxImage::FixedFilter(int filter) {
  if (!BeginOperation()) return 0;
  // A filter reads neighbouring pixels, so an overlapping source is copied first, or results would
  // feed back into the input.
  IplImage* c = fxpix::PixelsApart(srcHeader_, dstHeader_) ? &srcHeader_ : KeptCopy(srcHeader_);
  if (!c) return 0;
  fxpix::IplRowBands(*c, dstHeader_, [filter](IplImage* s, IplImage* d) { iplFixedFilter(s, d, filter); });
  return EndOperation();
}

// Filters a halved copy so that samples fit the signed range, then doubles the result. A response
// of -30 becomes 30 with absolute set and ends as 60.
int CFxImage::FixedFilterSigned(int filter, int absolute) {
  if (!BeginOperation()) return 0;
  const int srcDepth = srcHeader_.depth, dstDepth = dstHeader_.depth;
  srcHeader_.depth |= IPL_DEPTH_SIGN;
  dstHeader_.depth |= IPL_DEPTH_SIGN;
  IplImage* c = KeptCopy(srcHeader_);
  if (!c) {
    srcHeader_.depth = srcDepth;
    dstHeader_.depth = dstDepth;
    return 0;
  }
  // Halve as unsigned samples, then filter in the signed range.
  c->depth &= ~IPL_DEPTH_SIGN;
  fxpix::IplPointBands(*c, *c, [](IplImage* s, IplImage* d) { iplRShiftS(s, d, 1); });
  c->depth |= IPL_DEPTH_SIGN;
  fxpix::IplRowBands(*c, dstHeader_, [filter](IplImage* s, IplImage* d) { iplFixedFilter(s, d, filter); });
  if (absolute) fxpix::IplPointBands(dstHeader_, dstHeader_, [](IplImage* s, IplImage* d) { iplAbs(s, d); });
  srcHeader_.depth = srcDepth;
  dstHeader_.depth = dstDepth;
  fxpix::IplPointBands(dstHeader_, dstHeader_, [](IplImage* s, IplImage* d) { iplLShiftS(s, d, 1); });
  return EndOperation();
}

int CFxImage::ShiftRight(int bits) {
  if (!BeginOperation()) return 0;
  const unsigned n = static_cast<unsigned>(bits);
  fxpix::IplPointBands(srcHeader_, dstHeader_, [n](IplImage* s, IplImage* d) { iplRShiftS(s, d, n); });
  return EndOperation();
}

int CFxImage::ShiftLeft(int bits) {
  if (!BeginOperation()) return 0;
  const unsigned n = static_cast<unsigned>(bits);
  fxpix::IplPointBands(srcHeader_, dstHeader_, [n](IplImage* s, IplImage* d) { iplLShiftS(s, d, n); });
  return EndOperation();
}

// Paints the destination from the map and table; the source's format is checked but its pixels are
// not read. For 16-bit images the table must hold 2 x entries words.
int CFxImage::ColorizeByTable(CFxImage* map, const int32_t* table, int entries) {
  if (!BeginOperation() || !map || !table || entries <= 0) return 0;
  if (srcHeader_.nChannels != 4 || dstHeader_.nChannels != 4 || map->GetKind() != Gray) return 0;
  const int w = GetWidth(), h = GetRows();
  if (!fxpix::Covers(dstHeader_, w, h, 4) || !fxpix::ArgCovers(map, w, h, Gray)) return 0;
  const int size = iplBytesPerSample(srcHeader_.depth), msize = iplBytesPerSample(map->GetDepth());
  const int dsize = iplBytesPerSample(dstHeader_.depth);
  // Map values past the table take its last entry: with 16 entries, 200 reads entry 15.
  auto index = [&](int y, int x) {
    int v = msize == 1 ? fxpix::ArgRow<const uint8_t>(*map, y)[x] : fxpix::ArgRow<const uint16_t>(*map, y)[x];
    return v < entries ? v : entries - 1;
  };
  if (size == 1 && msize == 1 && dsize == 1) {
    for (int y = 0; y < h; ++y) {
      uint32_t* d = fxpix::RowAt<uint32_t>(dstHeader_, y);
      for (int x = 0; x < w; ++x) d[x] = static_cast<uint32_t>(table[index(y, x)]);
    }
  } else if (size == 2 && dsize == 2 && (msize == 1 || msize == 2)) {
    for (int y = 0; y < h; ++y) {
      uint32_t* d = fxpix::RowAt<uint32_t>(dstHeader_, y);
      for (int x = 0; x < w; ++x) {
        // Entry 5 is words 10 and 11, which fill the pixel's four 16-bit samples.
        const int32_t* e = table + 2 * static_cast<ptrdiff_t>(index(y, x));
        d[2 * x] = static_cast<uint32_t>(e[0]);
        d[2 * x + 1] = static_cast<uint32_t>(e[1]);
      }
    }
  }
  return EndOperation();
}
