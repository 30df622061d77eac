/*
 * Keeps one frame in A and runs warps, scaling, bars, blurs, gamma and multiplication on it
 * through IPP. Allocate or Load has to succeed first; with no buffers the picture operations
 * change nothing and still return true. Work that cannot be done in place passes through B, or
 * through colour planes laid out in B and C, and ends in A, where Store picks it up. The
 * operations here carry nothing over in B or C, so a call may overwrite both.
 */
#include "dxtplugins/singlefx/image_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/imaging/ipp.h"

namespace singlefx {

namespace {

// Packs a colour in memory order. The casts keep only the low 8 bits, so 256 would turn into 0;
// callers pass 0..255.
void Colour(uint8_t out[4], int red, int green, int blue, int alpha) {
  out[0] = static_cast<uint8_t>(blue);
  out[1] = static_cast<uint8_t>(green);
  out[2] = static_cast<uint8_t>(red);
  out[3] = static_cast<uint8_t>(alpha);
}

// Right and bottom are exclusive: rows 10 to 1070 give a height of 1060.
IppiRect ToIpp(Rect r) { return IppiRect{r.left, r.top, r.right - r.left, r.bottom - r.top}; }

}  // namespace

// Lets IPP pick its code for the processor before the first image call.
CImageBuffer::CImageBuffer() { ippStaticInit(); }

CImageBuffer::~CImageBuffer() { Free(); }

// Sizes are limited to 16384 a side, which keeps the doubled B and C steps and the pixel count
// within int. The working pointers are set only after all three allocations succeed, so a non-null
// a_ means that B and C exist too.
bool CImageBuffer::Allocate(int width, int height) {
  // The a_ test matters as well as the size: after Free the size is 0 x 0, and a request for 0 x 0
  // must still fail.
  if (width == width_ && height == height_ && a_) return true;
  Free();
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
  width_ = width;
  height_ = height;
  pixel_count_ = width * height;
  a_alloc_ = ippiMalloc_8u_C4(width, height, &a_step_alloc_);
  b_alloc_ = ippiMalloc_8u_C4(2 * width, 2 * height, &b_step_alloc_);
  c_alloc_ = ippiMalloc_8u_C4(2 * width, 2 * height, &c_step_alloc_);
  if (!a_alloc_ || !b_alloc_ || !c_alloc_) {
    Free();
    return false;
  }
  a_ = a_alloc_, b_ = b_alloc_, c_ = c_alloc_;
  a_step_ = a_step_alloc_, b_step_ = b_step_alloc_, c_step_ = c_step_alloc_;
  return true;
}

// Clears sizes and steps along with the pointers, so the next Allocate cannot mistake the old size
// for a live buffer. The gamma tables do not depend on the size and stay.
void CImageBuffer::Free() {
  ippiFree(a_alloc_);
  ippiFree(b_alloc_);
  ippiFree(c_alloc_);
  a_alloc_ = b_alloc_ = c_alloc_ = a_ = b_ = c_ = nullptr;
  a_step_alloc_ = b_step_alloc_ = c_step_alloc_ = a_step_ = b_step_ = c_step_ = 0;
  width_ = height_ = pixel_count_ = 0;
}

bool CImageBuffer::Load(const fx::ConstByteView& frame) {
  if (!Allocate(frame.width, frame.height)) return false;
  if (!frame.data) {
    ippiSet_8u_C4R(fill_, a_, a_step_, IppiSize{width_, height_});
    return true;
  }
  const fx::ByteView a = A();
  // Row by row, because the frame's step and IPP's aligned step may differ.
  for (int y = 0; y < height_; ++y) std::memcpy(a.Row(y), frame.Row(y), static_cast<size_t>(width_) * 4);
  return true;
}

bool CImageBuffer::Store(const fx::ByteView& frame) const {
  if (!a_ || !frame.data) return true;
  const int w = std::min(frame.width, width_), h = std::min(frame.height, height_);
  // A negative width would become a huge size_t in the memcpy; a negative height merely skips the
  // loop.
  if (w <= 0) return true;
  const fx::ByteView a = A();
  for (int y = 0; y < h; ++y) std::memcpy(frame.Row(y), a.Row(y), static_cast<size_t>(w) * 4);
  return true;
}

void CImageBuffer::FillB(int red, int green, int blue, int alpha) {
  uint8_t c[4];
  Colour(c, red, green, blue, alpha);
  ippiSet_8u_C4R(c, b_, b_step_, IppiSize{2 * width_, 2 * height_});
}

// Takes only B's top-left width x height quarter, so whatever is drawn beyond it is dropped.
void CImageBuffer::CopyBToA() { ippiCopy_8u_C4R(b_, b_step_, a_, a_step_, IppiSize{width_, height_}); }

bool CImageBuffer::WarpRect(Rect source, Rect destination, int red, int green, int blue, int alpha, double x_shift,
                            double y_shift, double angle) {
  if (!a_) return true;
  // The rotation writes only the pixels that the turned source covers, so the colour has to be in
  // B beforehand.
  FillB(red, green, blue, alpha);
  int interpolation = IPPI_INTER_CUBIC;
  if (angle != 0) {
    const double cx = (source.right - source.left) / 2, cy = (source.bottom - source.top) / 2;
    // Computes the shifts that hold the centre in place and writes them over the caller's x_shift
    // and y_shift, which therefore count only at angle 0. The centre uses integer halves: a width
    // of 101 gives 50.
    ippiGetRotateShift(cx, cy, angle, &x_shift, &y_shift);
    interpolation |= IPPI_SMOOTH_EDGE;
  }
  ippiRotate_8u_C4R(a_, IppiSize{width_, height_}, a_step_, ToIpp(source), b_, b_step_, ToIpp(destination), angle,
                    x_shift, y_shift, interpolation);
  CopyBToA();
  return true;
}

bool CImageBuffer::ResizeRect(Rect source, Rect destination, int red, int green, int blue, int alpha) {
  if (!a_) return true;
  FillB(red, green, blue, alpha);
  const double sw = std::abs(source.right - source.left), sh = std::abs(source.bottom - source.top);
  // An empty source divides by zero; the infinity or NaN fails the test below, and A ends up as
  // plain colour.
  const double xf = std::abs(destination.right - destination.left) / sw;
  const double yf = std::abs(destination.bottom - destination.top) / sh;
  const IppiRect dst = ToIpp(destination);
  // Only a destination inside B's first width x height pixels is drawn.
  if (std::isfinite(xf) && std::isfinite(yf) && xf > 0 && yf > 0 && dst.x >= 0 && dst.y >= 0 &&
      dst.x + dst.width <= width_ && dst.y + dst.height <= height_) {
    ippiResize_8u_C4R(a_, IppiSize{width_, height_}, a_step_, ToIpp(source),
                      B().Row(dst.y) + dst.x * 4, b_step_,
                      IppiSize{dst.width, dst.height}, xf, yf, IPPI_INTER_CUBIC);
  }
  CopyBToA();
  return true;
}

bool CImageBuffer::FillBars(int rows, int red, int green, int blue, int alpha) {
  if (!a_) return true;
  rows = std::clamp(rows, 0, height_);
  if (rows == 0) return true;
  uint8_t c[4];
  Colour(c, red, green, blue, alpha);
  ippiSet_8u_C4R(c, a_, a_step_, IppiSize{width_, rows});
  ippiSet_8u_C4R(c, A().Row(height_ - rows), a_step_, IppiSize{width_, rows});
  return true;
}

// For example, width 1920 and amount 10 give 48, made odd as 49. NaN, infinite and negative
// amounts give 1, which the callers treat as no blur. The cap at 65536 comes before the cast,
// since converting an oversized double to int is undefined.
int CImageBuffer::BoxSize(double amount) const {
  const double kd = width_ * amount * 0.0025;
  int k = std::isfinite(kd) && kd > 0 ? static_cast<int>(std::min(kd, 65536.0)) : 0;
  if (k % 2 == 0) ++k;
  // The picture sits at (2k, 2k) in a (2W) x (2H) region and the box reaches
  // k - 1 - k/2 pixels past the picture's far edge.
  auto fits = [&](int n) { return 2 * k + (k - 1 - k / 2) <= n; };
  while (k > 1 && !(fits(width_) && fits(height_))) --k;
  return k;
}

bool CImageBuffer::Blur(double amount) {
  if (!a_) return true;
  const int k = BoxSize(amount);
  if (k <= 1) return true;  // a one-pixel box is a copy
  // Only the pixels the box reads: k / 2 before the picture, k - 1 - k / 2 after it.
  const int edge = 2 * k - k / 2;
  // The border copy puts the picture k / 2 further in than its start, at (2k, 2k). With k = 5 it
  // starts at 8, the picture lies at 10, and the box reads two pixels to either side.
  ippiCopyReplicateBorder_8u_C4R(a_, a_step_, IppiSize{width_, height_}, B().Row(edge) + edge * 4, b_step_,
                                 IppiSize{width_ + k - 1, height_ + k - 1}, k / 2, k / 2);
  ippiFilterBox_8u_C4R(B().Row(2 * k) + 2 * k * 4, b_step_, a_, a_step_,
                       IppiSize{width_, height_}, IppiSize{k, k}, IppiPoint{k / 2, k / 2});
  return true;
}

// Works as Blur does, on one byte plane: the bordered copy goes to scratch and the filter writes
// back into the plane. The scratch plane must be 2W x 2H, the region BoxSize allows for.
void CImageBuffer::BlurPlane(uint8_t* plane, int plane_step, uint8_t* scratch, int scratch_step, double size) {
  const int k = BoxSize(size);
  if (k <= 1) return;
  const int edge = 2 * k - k / 2;  // as in Blur
  ippiCopyReplicateBorder_8u_C1R(plane, plane_step, IppiSize{width_, height_},
                                 scratch + static_cast<ptrdiff_t>(edge) * scratch_step + edge, scratch_step,
                                 IppiSize{width_ + k - 1, height_ + k - 1}, k / 2, k / 2);
  ippiFilterBox_8u_C1R(scratch + static_cast<ptrdiff_t>(2 * k) * scratch_step + 2 * k, scratch_step, plane,
                       plane_step, IppiSize{width_, height_}, IppiSize{k, k}, IppiPoint{k / 2, k / 2});
}

// A quarter of B's step still holds 2W bytes, and four planes of 2H such rows fill exactly B's own
// size; C is divided likewise. The picture takes only the first W x H of each plane. The scratch
// planes are set up but not filled.
int CImageBuffer::SplitPlanes(uint8_t* planes[4], uint8_t* scratch[4]) {
  // In memory order blue, green, red, alpha, each 2H plane rows apart.
  const int pb = b_step_ / 4, pc = c_step_ / 4;
  for (int i = 0; i < 4; ++i) {
    planes[i] = b_ + static_cast<ptrdiff_t>(i) * 2 * height_ * pb;
    scratch[i] = c_ + static_cast<ptrdiff_t>(i) * 2 * height_ * pc;
  }
  ippiCopy_8u_C4P4R(a_, a_step_, planes, pb, IppiSize{width_, height_});
  return pb;
}

bool CImageBuffer::BlurChannels(double red, double green, double blue, double alpha) {
  if (!a_) return true;
  uint8_t* planes[4];
  uint8_t* scratch[4];
  const int pb = SplitPlanes(planes, scratch), pc = c_step_ / 4;
  const IppiSize size{width_, height_};
  // In plane order, blue first, unlike the parameters.
  const double sizes[4] = {blue, green, red, alpha};
  for (int i : {2, 1, 0, 3})  // red, green, blue, alpha
    if (sizes[i] != 0) BlurPlane(planes[i], pb, scratch[i], pc, sizes[i]);
  ippiCopy_8u_P4C4R(planes, pb, a_, a_step_, size);
  return true;
}

bool CImageBuffer::ApplyGamma(double g) {
  if (!a_) return true;
  // The cache starts at -1, so the first positive gamma builds the tables. NaN never compares
  // equal and rebuilds them on each call.
  if (!(g == gamma_cache[0] && g == gamma_cache[1] && g == gamma_cache[2])) {
    gamma_cache[0] = gamma_cache[1] = gamma_cache[2] = g;
    for (int i = 0; i < 256; ++i) {
      // With g = 2, level 64 becomes sqrt(0.251) x 255 = 127.75, cut to 127. NaN is replaced and
      // infinity clamped before the cast to int, which would be undefined for either.
      const double v = std::trunc(std::pow(i * 0.00392156862745098, 1 / g) * 255);
      const int32_t level = static_cast<int32_t>(std::isnan(v) ? 0 : std::clamp(v, 0.0, 255.0));
      gamma_tables[0][i] = gamma_tables[1][i] = gamma_tables[2][i] = level;
      gamma_tables[3][i] = i;  // the levels
    }
  }
  uint8_t* planes[4];
  uint8_t* mapped[4];
  const int pb = SplitPlanes(planes, mapped), pc = c_step_ / 4;
  const IppiSize size{width_, height_};
  for (int i = 0; i < 3; ++i) ippiLUT_8u_C1R(planes[i], pb, mapped[i], pc, size, gamma_tables[i], gamma_tables[3], 256);
  // Blue, green and red from C, alpha still in B; the merge reads each plane at its own step.
  uint8_t* merged[4] = {mapped[0], mapped[1], mapped[2], planes[3]};
  if (pb == pc) {
    ippiCopy_8u_P4C4R(merged, pb, a_, a_step_, size);
  } else {
    // The merge takes a single step for all four planes, so when B and C differ, alpha has to move
    // into C to be read from the right rows.
    ippiCopy_8u_C1R(planes[3], pb, mapped[3], pc, size);
    merged[3] = mapped[3];
    ippiCopy_8u_P4C4R(merged, pc, a_, a_step_, size);
  }
  return true;
}

// With value 192 and scale 7 the factor is 1.5: 100 becomes 150, and 200 saturates at 255.
bool CImageBuffer::MultiplyColor(int value, int scale) {
  if (!a_) return true;
  const Ipp8u v = static_cast<Ipp8u>(std::clamp(value, 0, 255));
  const Ipp8u values[3] = {v, v, v};
  ippiMulC_8u_AC4IRSfs(values, a_, a_step_, IppiSize{width_, height_}, scale);
  return true;
}

}  // namespace singlefx
