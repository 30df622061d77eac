// Displacement of an image by two maps: plain, smeared and tapered forms.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "mapfx/core/image/displace_rows.h"
#include "mapfx/core/image/image.h"
#include "mapfx/core/image/image_rows.h"

namespace {

using fxdisplace::Form;

// Prepares displacement jobs: checks the images, maps and mask, turns the float amounts into
// integer factors and hands the rows to fxdisplace. The public methods call BeginOperation, then
// RunDisplace for the plain and smeared forms or RunTapered for the tapered one, and reach
// EndOperation only if that answers nonzero. DisplaceArgs carries the maps and mask as borrowed
// pointers, used until the call returns.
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
  // Answering 1 for unsupported sample sizes ends the operation normally with the pixels
  // unchanged, whereas the 0 above makes the caller return 0.
  if ((ch == 1 && bytes != 1) || (bytes != 1 && bytes != 2) || (mbytes != 1 && mbytes != 2) ||
      iplBytesPerSample(a.mapY->GetDepth()) != mbytes)
    return 1;
  IplImage* clone = nullptr;
  const IplImage* from = &srcH;
  // A displaced pixel may read source rows already written, so a shared buffer is copied first.
  if (srcH.imageData == dstH.imageData) {
    clone = img.KeptCopy(srcH);
    if (!clone) return 0;
    from = clone;
  }
  const bool wide = mbytes == 2;
  fxdisplace::Job job{form, from, &dstH, w, h, mbytes, a.mapX, a.mapY, a.mask, 0, 0, 0, 0};
  if (wide) {
    // The amounts turn map samples into 16.16 distances: width 1000 and ax 0.5 give kx = 200, and
    // a 16-bit sample of 16384 moves an unmasked colour pixel 16384 x 200 / 65536 = 50 columns in
    // the plain form.
    job.kx = fxpix::TruncAmount(static_cast<float>(w) * a.ax * 0.4f);
    job.ky = fxpix::TruncAmount(static_cast<float>(h) * a.ay * 0.53333336f);
  } else {
    job.kx = fxpix::TruncAmount(static_cast<float>(w) * a.ax * 6.4f);
    job.ky = fxpix::TruncAmount(static_cast<float>(h) * a.ay * 8.533334f);
    // The offset centres an 8-bit map: ox = 0.5 gives trunc(-127.5) - 1 = -128, so level 128 means
    // no movement. Signed 16-bit maps are already centred on zero and ignore ox and oy here.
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
  // The mask's sample size must match the image's here, while RunDisplace takes 8-bit masks only.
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
  try {
    colTaper.assign(w, 256);
    rowTaper.assign(h, 256);
  } catch (...) {
    return 0;
  }
  // Tapers are in 256ths. Width 100 and margin 0.4 give wm = 20, so columns 5 and 94 get 5 x 256 /
  // 20 = 64, a quarter, and the outermost 0. Skipping tiny margins also avoids dividing by 0.
  if (margin > 0.001f) {
    const float wm = static_cast<float>(w) * margin * 0.5f, hm = static_cast<float>(h) * margin * 0.5f;
    for (int i = 0; i < w / 2 && i < wm; ++i)
      colTaper[i] = colTaper[w - 1 - i] = static_cast<int>(static_cast<float>(i) * 256 / wm);
    for (int i = 0; i < h / 2 && i < hm; ++i)
      rowTaper[i] = rowTaper[h - 1 - i] = static_cast<int>(static_cast<float>(i) * 256 / hm);
  }
  fxdisplace::TaperJob job{from,  &dstH, w, h, static_cast<int>(sizeof(T)), mbytes, a.mapX, a.mapY, a.mask,
                           colTaper.data(), rowTaper.data(), 0, 0, 0, 0, 0, 0,
                           static_cast<uint32_t>(fxpix::TruncAmount(double{strength} * 256))};
  if (mbytes == 2) {
    job.kx = fxpix::TruncAmount(static_cast<float>(w) * a.ax * 0.4f);
    job.ky = fxpix::TruncAmount(static_cast<float>(h) * a.ay * 0.53333336f);
    // Here 0.5 means no offset and 0.75 gives 2048, subtracted after taper and mask, so edge
    // pixels still shift. The 8-bit offsets below join the sample before tapering and fade with
    // it.
    job.ox = fxpix::TruncAmount((double{a.ox} - 0.5) * 8192);
    job.oy = fxpix::TruncAmount((double{a.oy} - 0.5) * 8192);
  } else {
    job.kx = fxpix::TruncAmount(static_cast<float>(w) * a.ax * 6.4f);
    job.ky = fxpix::TruncAmount(static_cast<float>(h) * a.ay * 8.533334f);
    job.offX = fxpix::TruncAmount(double{a.ox} * -255) - 1;
    job.offY = fxpix::TruncAmount(double{a.oy} * -255) - 1;
  }
  // Four bytes a pixel hold two 16-bit blend weights, toward the left and toward the row above.
  // Without that memory the reference loop blends as it goes and needs no weights.
  uint16_t* weights = reinterpret_cast<uint16_t*>(img.KeptScratch(4 * static_cast<size_t>(w) * h));
  if (weights) fxdisplace::TaperedRows(job, weights);
  else fxdisplace::reference::TaperedRows(job);
  return 1;
}

}  // namespace

// Under 16-bit maps a colour image takes the mask inverted, ((127 - m) X) >> 6, so m = 127 stops
// all movement, and a gray image is smeared two-sided even in this form.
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
  // The 16-bit method calls BeginOperation itself, so the hand-over comes before the call here;
  // IsReady is asked first because the depth is read ahead of it.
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
