// Displacement of an image by two maps: plain, smeared and tapered forms.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "mapfx/core/image/displace_rows.h"
#include "mapfx/core/image/image.h"
#include "mapfx/core/image/image_rows.h"
#include "mapfx/core/image/sampled.h"

namespace {

using fxdisplace::Form;

constexpr int64_t kPosLimit = int64_t{1} << 29;  // keeps sampler positions far from int32 overflow

int32_t Pos(int64_t v) { return static_cast<int32_t>(fxpix::Clamp(v, -kPosLimit, kPosLimit)); }

struct DisplaceArgs {
  const CFxImage* mapX;
  const CFxImage* mapY;
  float ax, ox, ay, oy;
  const CFxImage* mask;
};

// The shared body; answers the operation's result before EndOperation.
int RunDisplace(CFxImage& img, Form form, IplImage& srcH, IplImage& dstH, int w, int h, const DisplaceArgs& a) {
  const int mbytes = a.mapX ? iplBytesPerSample(a.mapX->GetDepth()) : 0;
  if (!fxpix::ArgCovers(a.mapX, w, h, CFxImage::Gray) || !fxpix::ArgCovers(a.mapY, w, h, CFxImage::Gray)) return 0;
  if (a.mask && !(fxpix::ArgCovers(a.mask, w, h, CFxImage::Gray) && iplBytesPerSample(a.mask->GetDepth()) == 1))
    return 0;
  const int ch = srcH.nChannels, bytes = iplBytesPerSample(srcH.depth);
  if ((ch != 1 && ch != 4) || dstH.nChannels != ch || !fxpix::Covers(srcH, w, h, ch) || !fxpix::Covers(dstH, w, h, ch))
    return 0;
  if ((ch == 1 && bytes != 1) || (bytes != 1 && bytes != 2) || (mbytes != 1 && mbytes != 2) ||
      iplBytesPerSample(a.mapY->GetDepth()) != mbytes)
    return 1;
  IplImage* clone = nullptr;
  const IplImage* from = &srcH;
  if (srcH.imageData == dstH.imageData) {
    clone = img.KeptCopy(srcH);
    if (!clone) return 0;
    from = clone;
  }
  const bool wide = mbytes == 2;
  fxdisplace::Job job{form, from, &dstH, w, h, mbytes, a.mapX, a.mapY, a.mask, 0, 0, 0, 0};
  if (wide) {
    job.kx = fxpix::TruncAmount(static_cast<float>(w) * a.ax * 0.4f);
    job.ky = fxpix::TruncAmount(static_cast<float>(h) * a.ay * 0.53333336f);
  } else {
    job.kx = fxpix::TruncAmount(static_cast<float>(w) * a.ax * 6.4f);
    job.ky = fxpix::TruncAmount(static_cast<float>(h) * a.ay * 8.533334f);
    job.offX = fxpix::TruncAmount(double{a.ox} * -255) - 1;
    job.offY = fxpix::TruncAmount(double{a.oy} * -255) - 1;
  }
  fxdisplace::DisplaceInBands(job);
  return 1;
}

// Tapered form; T the sample type of the colour images.
template <typename T>
int RunTapered(CFxImage& img, IplImage& srcH, IplImage& dstH, int w, int h, const DisplaceArgs& a, float margin, float strength) {
  constexpr bool eight = sizeof(T) == 1;
  const int mbytes = a.mapX ? iplBytesPerSample(a.mapX->GetDepth()) : 0;
  if (!fxpix::ArgCovers(a.mapX, w, h, CFxImage::Gray) || !fxpix::ArgCovers(a.mapY, w, h, CFxImage::Gray)) return 0;
  if (a.mask && !(fxpix::ArgCovers(a.mask, w, h, CFxImage::Gray) &&
                  iplBytesPerSample(a.mask->GetDepth()) == (eight ? 1 : 2)))
    return 0;
  if (!fxpix::Covers(srcH, w, h, 4) || !fxpix::Covers(dstH, w, h, 4) ||
      iplBytesPerSample(dstH.depth) != static_cast<int>(sizeof(T)))
    return 0;
  if ((mbytes != 1 && mbytes != 2) || iplBytesPerSample(a.mapY->GetDepth()) != mbytes) return 1;
  IplImage* clone = nullptr;
  const IplImage* from = &srcH;
  if (srcH.imageData == dstH.imageData) {
    clone = img.KeptCopy(srcH);
    if (!clone) return 0;
    from = clone;
  }
  std::vector<int> colTaper, rowTaper;
  std::vector<int64_t> prevY;
  std::vector<T> prevRow, row;
  try {
    colTaper.assign(w, 256);
    rowTaper.assign(h, 256);
    prevY.assign(w, 0);
    prevRow.assign(static_cast<size_t>(w) * 4, 0);
  } catch (...) {
    return 0;
  }
  if (margin > 0.001f) {
    const float wm = static_cast<float>(w) * margin * 0.5f, hm = static_cast<float>(h) * margin * 0.5f;
    for (int i = 0; i < w / 2 && i < wm; ++i)
      colTaper[i] = colTaper[w - 1 - i] = static_cast<int>(static_cast<float>(i) * 256 / wm);
    for (int i = 0; i < h / 2 && i < hm; ++i)
      rowTaper[i] = rowTaper[h - 1 - i] = static_cast<int>(static_cast<float>(i) * 256 / hm);
  }
  const uint32_t s = static_cast<uint32_t>(fxpix::TruncAmount(double{strength} * 256));
  const bool wide = mbytes == 2;
  int64_t kx, ky, ox = 0, oy = 0, offX = 0, offY = 0;
  if (wide) {
    kx = fxpix::TruncAmount(static_cast<float>(w) * a.ax * 0.4f);
    ky = fxpix::TruncAmount(static_cast<float>(h) * a.ay * 0.53333336f);
    ox = fxpix::TruncAmount((double{a.ox} - 0.5) * 8192);
    oy = fxpix::TruncAmount((double{a.oy} - 0.5) * 8192);
  } else {
    kx = fxpix::TruncAmount(static_cast<float>(w) * a.ax * 6.4f);
    ky = fxpix::TruncAmount(static_cast<float>(h) * a.ay * 8.533334f);
    offX = fxpix::TruncAmount(double{a.ox} * -255) - 1;
    offY = fxpix::TruncAmount(double{a.oy} * -255) - 1;
  }
  auto blend = [&](int64_t d, const T* other, int64_t* px) {
    if (d <= 65536) return;
    uint32_t t = std::min<uint32_t>(static_cast<uint32_t>(d - 65536) * s >> 8, 65535);
    int64_t wgt = eight ? (t >> 9) + 1 : (t >> 1) + 1;
    for (int c = 0; c < 4; ++c)
      px[c] = eight ? (other[c] * wgt + px[c] * (256 - wgt)) >> 8 : (other[c] * wgt + px[c] * (65536 - wgt)) >> 16;
  };
  for (int i = 0; i < h; ++i) {
    T* d = fxpix::RowAt<T>(dstH, i);
    int64_t xPrev = 0;
    for (int j = 0; j < w; ++j) {
      int64_t X, Y;
      if (wide) {
        X = (colTaper[j] * int64_t{fxpix::MapRow<const int16_t>(*a.mapX, i)[j]}) >> 8;
        Y = (rowTaper[i] * int64_t{fxpix::MapRow<const int16_t>(*a.mapY, i)[j]}) >> 8;
      } else {
        X = (colTaper[j] * (fxpix::MapRow<const uint8_t>(*a.mapX, i)[j] + offX)) >> 8;
        Y = (rowTaper[i] * (fxpix::MapRow<const uint8_t>(*a.mapY, i)[j] + offY)) >> 8;
      }
      if (a.mask) {
        int64_t m = eight ? fxpix::MapRow<const uint8_t>(*a.mask, i)[j] : fxpix::MapRow<const uint16_t>(*a.mask, i)[j] >> 8;
        X = (m * X) >> 8;
        Y = (m * Y) >> 8;
      }
      int64_t x = fxpix::Clamp((X - ox) * kx + int64_t{j} * 65536, -kPosLimit, kPosLimit);
      int64_t y = fxpix::Clamp((Y - oy) * ky + int64_t{i} * 65536, -kPosLimit, kPosLimit);
      int64_t px[4];
      fxpix::SamplePixel(*from, w - 1, h - 1, Pos(x), Pos(y), px);
      if (i > 0 && j > 0) {
        blend(std::abs(x - xPrev), d + 4 * (j - 1), px);
        blend(std::abs(y - prevY[j]), &prevRow[4 * static_cast<size_t>(j)], px);
      }
      for (int c = 0; c < 4; ++c) d[4 * j + c] = static_cast<T>(px[c]);
      xPrev = x;
      prevY[j] = y;
    }
    std::copy(d, d + 4 * static_cast<size_t>(w), prevRow.begin());
  }
  return 1;
}

}  // namespace

int CFxImage::Displace(CFxImage* mapX, CFxImage* mapY, float ax, float ox, float ay, float oy, float,
                       CFxImage* mask) {
  if (!BeginOperation() || srcHeader_.depth != dstHeader_.depth) return 0;
  if (!RunDisplace(*this, Form::Plain, srcHeader_, dstHeader_, GetWidth(), GetRows(), {mapX, mapY, ax, ox, ay, oy, mask}))
    return 0;
  return EndOperation();
}

int CFxImage::DisplaceSmearTwoSided(CFxImage* mapX, CFxImage* mapY, float ax, float ox, float ay, float oy, float,
                                    CFxImage* mask) {
  if (!BeginOperation() || srcHeader_.depth != dstHeader_.depth) return 0;
  if (!RunDisplace(*this, Form::TwoSided, srcHeader_, dstHeader_, GetWidth(), GetRows(), {mapX, mapY, ax, ox, ay, oy, mask}))
    return 0;
  return EndOperation();
}

int CFxImage::DisplaceSmear(CFxImage* mapX, CFxImage* mapY, float ax, float ox, float ay, float oy, float,
                            CFxImage* mask) {
  if (!BeginOperation() || srcHeader_.depth != dstHeader_.depth || srcHeader_.nChannels != 4) return 0;
  if (!RunDisplace(*this, Form::OneSided, srcHeader_, dstHeader_, GetWidth(), GetRows(), {mapX, mapY, ax, ox, ay, oy, mask}))
    return 0;
  return EndOperation();
}

int CFxImage::DisplaceTapered(CFxImage* mapX, CFxImage* mapY, float ax, float ox, float ay, float oy, float margin,
                              float strength, CFxImage* mask) {
  if (!IsReady()) return 0;
  if (iplBytesPerSample(GetDepth()) == 2) return DisplaceTapered16(mapX, mapY, ax, ox, ay, oy, margin, strength, mask);
  if (!BeginOperation() || srcHeader_.depth != IPL_DEPTH_8U || srcHeader_.nChannels != 4) return 0;
  if (!RunTapered<uint8_t>(*this, srcHeader_, dstHeader_, GetWidth(), GetRows(), {mapX, mapY, ax, ox, ay, oy, mask}, margin,
                           strength))
    return 0;
  return EndOperation();
}

int CFxImage::DisplaceTapered16(CFxImage* mapX, CFxImage* mapY, float ax, float ox, float ay, float oy,
                                float margin, float strength, CFxImage* mask) {
  if (!BeginOperation() || srcHeader_.depth != IPL_DEPTH_16U || srcHeader_.nChannels != 4) return 0;
  if (!RunTapered<uint16_t>(*this, srcHeader_, dstHeader_, GetWidth(), GetRows(), {mapX, mapY, ax, ox, ay, oy, mask}, margin,
                            strength))
    return 0;
  return EndOperation();
}
