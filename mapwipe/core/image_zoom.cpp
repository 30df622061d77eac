// Centred zoom and placement of a picture into a window of the frame.
#include <algorithm>
#include <cmath>

#include "mapfx/core/kernels/pixel.h"
#include "mapfx/core/kernels/procedural.h"
#include "mapwipe/core/image.h"
#include "mapwipe/core/image_rows.h"
#include "mapwipe/core/sampling.h"

namespace mapwipe {
namespace {

// At extreme scales a sampling position can lie far outside the picture. It is therefore built in
// 64 bits and held at the int32_t limits, where a plain cast could wrap it back to a wrong place
// inside.
int32_t Pos(int64_t v) { return static_cast<int32_t>(fxpix::Clamp(v, INT32_MIN, INT32_MAX)); }

// The result fits 32 bits but stays int64_t, so that products such as sx * j are taken in 64 bits
// and cannot overflow.
int64_t Trunc(double v) { return fxpix::TruncSat(v, INT32_MIN, INT32_MAX); }

// The placement of ZoomInto in fractions of the frame.
struct Windows {
  double srcL, srcR, srcT, srcB;  // part of the source shown
  double dstL, dstR, dstT, dstB;  // where it lands
};

// Solves u = 0.5 + dx + (v - 0.5) * s, where v is a source fraction and u a frame fraction, for
// the source fraction at a frame border. With dx 0.5 and s 0.5 the window is 0.75 to 1.25, clamped
// to 0.75 to 1. srcR is then 0 / 0.5 + 0.5 = 0.5, so the left half of the source lands in the last
// quarter of the frame.
Windows WindowsOf(double dx, double dy, double s) {
  auto c = [](double v) { return std::clamp(v, 0.0, 1.0); };
  Windows w;
  w.srcL = dx >= 0 ? 0 : c((-dx - 0.5) / s + 0.5);
  w.srcR = dx >= 0 ? c((0.5 - dx) / s + 0.5) : 1;
  w.srcT = dy >= 0 ? 0 : c((-dy - 0.5) / s + 0.5);
  w.srcB = dy >= 0 ? c((0.5 - dy) / s + 0.5) : 1;
  w.dstL = c(0.5 + dx - s / 2);
  w.dstR = c(0.5 + dx + s / 2);
  w.dstT = c(0.5 + dy - s / 2);
  w.dstB = c(0.5 + dy + s / 2);
  return w;
}

double Size(double s) { return s > 10 ? 10 : s >= 0 ? s : 0; }  // NaN gives 0

}  // namespace

// A result of 0 or more is final and the caller returns it at once; -1 means go on and draw. The
// early exits come before Readable sets clone, so a caller may look at clone only after -1, and
// must then free it if it is not null. dx and dy are references because the caller goes on
// computing with the cleaned values.
int CFxImage::PlanZoom(double& dx, double& dy, double s, int trim, ZoomPlan& p, IplImage*& clone,
                       const IplImage*& from) {
  if (!std::isfinite(dx)) dx = 0;
  if (!std::isfinite(dy)) dy = 0;
  const Windows f = WindowsOf(dx, dy, s);
  auto at = [](double v, int size) { return static_cast<int>(v * size); };
  // With trim 1 the right and bottom bounds are indices of last pixels, for loops that use <=.
  // With trim 0 they lie one past the end, so that differences give widths.
  const int sw = src_.width - trim, sh = src_.height - trim, dw = dst_.width - trim, dh = dst_.height - trim;
  p = {at(f.srcL, sw), at(f.srcR, sw), at(f.srcT, sh), at(f.srcB, sh),
       at(f.dstL, dw), at(f.dstR, dw), at(f.dstT, dh), at(f.dstB, dh)};
  // A window thinner than a pixel also gives an empty frame: s 0.005 centred on 100 pixels with
  // trim 1 puts both ends at 49.
  if (s < 0.001 || p.sl >= p.sr || p.st >= p.sb || p.dl >= p.dr || p.dt >= p.db) {
    Clear(dst_);
    return End();
  }
  from = Readable(clone);
  if (!from) return 0;
  Clear(dst_);
  return -1;
}

int CFxImage::ZoomCentered(float xScale, float yScale) {
  if (!Begin() || !Is8(src_.depth) || !Is8(dst_.depth) || src_.nChannels != dst_.nChannels ||
      !fxpix::Covers(src_, width_, height_, src_.nChannels) || !fxpix::Covers(dst_, width_, height_, dst_.nChannels))
    return 0;
  IplImage* clone;
  const IplImage* s = Readable(clone);
  if (!s) return 0;
  // Positions are 16.16 fixed point and the scale is the source step per output pixel, so smaller
  // values magnify. Width 640 and scale 0.5 start at source column 160 and end at 160 + 639 * 0.5
  // = 479.5.
  const int64_t x0 = Trunc((width_ * 0.5 - width_ * double{xScale} * 0.5) * 65536);
  const int64_t y0 = Trunc((height_ * 0.5 - height_ * double{yScale} * 0.5) * 65536);
  const int64_t sx = Trunc(double{xScale} * 65536), sy = Trunc(double{yScale} * 65536);
  const int mx = width_ - 1, my = height_ - 1;
  for (int i = 0; i < height_; ++i) {
    const int32_t y = Pos(y0 + sy * i);
    uint8_t* d = fxpix::RowAt<uint8_t>(dst_, i);
    for (int j = 0; j < width_; ++j) {
      const int32_t x = Pos(x0 + sx * j);
      if (kind_ == Gray)
        d[j] = static_cast<uint8_t>(SampleBilinear8Clamped(mx, my, x, y, s->imageData, s->widthStep));
      else
        reinterpret_cast<uint32_t*>(d)[j] =
            SampleBilinearARGB(mx, my, x, y, reinterpret_cast<const uint32_t*>(s->imageData), s->widthStep / 4);
    }
  }
  if (clone) iplDeallocate(clone, IPL_IMAGE_ALL);
  return End();
}

int CFxImage::ZoomInto(double dx, double dy, double size) {
  const double s = Size(size);
  if (!Begin() || !Is8(src_.depth) || !Is8(dst_.depth)) return 0;
  const int ch = kind_ == Gray ? 1 : 4;
  if (src_.nChannels != ch || dst_.nChannels != ch || !fxpix::Covers(dst_, width_, height_, ch) ||
      !fxpix::Covers(src_, 1, 1, ch))
    return 0;
  ZoomPlan w;
  IplImage* clone;
  const IplImage* from;
  if (const int r = PlanZoom(dx, dy, s, 1, w, clone, from); r >= 0) return r;
  // Pre-smoothing against aliasing when shrinking.
  double k = std::sqrt(std::clamp(0.1 / s - 0.11, 0.0, 0.8));
  k = std::clamp(k, 0.0, 0.8);
  // Wider pictures get stronger smoothing through a smaller exponent. At s 0.5, k is sqrt(0.09) =
  // 0.3; a width of 240 keeps 0.3, while 480 gives 0.3 ^ 0.5, about 0.55. From s of about 0.91
  // upward k is 0, and so are kx and ky.
  const double kx = std::min(std::clamp(std::pow(k, 240.0 / from->width), 0.0, 1.0), 0.8);
  const double ky = std::min(std::clamp(std::pow(k, 180.0 / from->height), 0.0, 1.0), 0.8);
  if (kx > 0.01) {
    CFxImage soft;
    soft.Attach(from->width, from->height, from->imageData, from->widthStep, kind_, origin_, depth_);
    const float rx[4] = {static_cast<float>(kx), static_cast<float>(kx), static_cast<float>(kx), static_cast<float>(kx)};
    const float ry[4] = {static_cast<float>(ky), static_cast<float>(ky), static_cast<float>(ky), static_cast<float>(ky)};
    soft.SmoothRows(rx);
    soft.SmoothColumns(ry);
  }
  const int mx = width_ - 1, my = height_ - 1;
  const int smx = from->width - 1, smy = from->height - 1;
  // Steps and origins are Q12 here, not 16.16 as in ZoomCentered. At s 0.5 the step is 8192, two
  // source pixels, and x0 is -0.5 * mx, so output column 0.25 * mx samples source column 0.
  const int64_t z = Trunc(4096 / s);
  const int64_t x0 = Trunc(((-dx - 0.5) / s + 0.5) * mx * 4096);
  const int64_t y0 = Trunc(((-dy - 0.5) / s + 0.5) * my * 4096);
  auto sample = [&](int x, int y) -> uint32_t {
    const int32_t px = Pos(x0 + z * x), py = Pos(y0 + z * y);
    if (ch == 1) return SampleBilinear8Q12(smx, smy, px, py, from->imageData, from->widthStep);
    return SampleBilinearARGBQ12(smx, smy, px, py, reinterpret_cast<const uint32_t*>(from->imageData),
                                 from->widthStep / 4);
  };
  auto put = [&](int x, int y, uint32_t v) {
    uint8_t* row = fxpix::RowAt<uint8_t>(dst_, y);
    if (ch == 1)
      row[x] = static_cast<uint8_t>(v);
    else
      reinterpret_cast<uint32_t*>(row)[x] = v;
  };
  for (int y = w.dt; y <= w.db; ++y)
    for (int x = w.dl; x <= w.dr; ++x) put(x, y, sample(x, y));
  // Soft edges: the rows and columns the unclamped window cuts through get
  // the covered fraction of the sample (colour: of its alpha only).
  const double el = mx * (0.5 + dx - s / 2), er = mx * (0.5 + dx + s / 2);
  const double et = my * (0.5 + dy - s / 2), eb = my * (0.5 + dy + s / 2);
  const int l = static_cast<int>(Trunc(el)), r = static_cast<int>(Trunc(er));
  const int t = static_cast<int>(Trunc(et)), b = static_cast<int>(Trunc(eb));
  // If el is 24.75, column 24 is a quarter covered and gets 63. If el is -0.5, l truncates to 0
  // and the weight saturates at 255, so a border column that is wholly covered isn't faded.
  const uint32_t wl = static_cast<uint32_t>(fxpix::TruncSat(255 - (el - l) * 255, 0, 255));
  const uint32_t wr = static_cast<uint32_t>(fxpix::TruncSat((er - r) * 255, 0, 255));
  const uint32_t wt = static_cast<uint32_t>(fxpix::TruncSat(255 - (et - t) * 255, 0, 255));
  const uint32_t wb = static_cast<uint32_t>(fxpix::TruncSat((eb - b) * 255, 0, 255));
  auto edge = [&](int x, int y, uint32_t weight) {
    if (x < 0 || y < 0 || x > mx || y > my) return;
    const uint32_t v = sample(x, y);
    put(x, y, ch == 1 ? (weight * v) >> 8 : (v & 0x00FFFFFF) | (((weight * (v >> 24)) >> 8) << 24));
  };
  // Each edge call samples afresh and overwrites the pixel, so these loops must follow the main
  // fill. Where a row and a column meet, the column's weight replaces the row's.
  for (int x = l; x <= r; ++x) edge(x, t, wt);
  for (int x = l; x <= r; ++x) edge(x, b + 1, wb);
  for (int y = t; y <= b; ++y) edge(l, y, wl);
  for (int y = t; y <= b; ++y) edge(r + 1, y, wr);
  if (clone) iplDeallocate(clone, IPL_IMAGE_ALL);
  return End();
}

int CFxImage::ZoomIntoDecimate(double dx, double dy, double size) {
  if (size > 1) return ZoomInto(dx, dy, size);
  const double s = size >= 0 ? size : 0;  // NaN gives 0
  if (!Begin() || !Is8(src_.depth) || !Is8(dst_.depth) || src_.nChannels != dst_.nChannels) return 0;
  ZoomPlan w;
  IplImage* clone;
  const IplImage* from;
  if (const int r = PlanZoom(dx, dy, s, 0, w, clone, from); r >= 0) return r;
  // The regions are set on copies of the headers, which share the pixels, so src_ and dst_ keep
  // their own roi.
  IplImage in = *from, out = dst_;
  IplROI inRoi{0, w.sl, w.st, w.sr - w.sl, w.sb - w.st};
  // The output region is held to the input region's size because iplDecimate only shrinks;
  // rounding could otherwise make it a pixel larger.
  IplROI outRoi{0, w.dl, w.dt, std::min(w.dr - w.dl, inRoi.width), std::min(w.db - w.dt, inRoi.height)};
  in.roi = &inRoi;
  out.roi = &outRoi;
  iplDecimate(&in, &out, outRoi.width, inRoi.width, outRoi.height, inRoi.height, IPL_INTER_SUPER);
  if (clone) iplDeallocate(clone, IPL_IMAGE_ALL);
  return End();
}

}  // namespace mapwipe
