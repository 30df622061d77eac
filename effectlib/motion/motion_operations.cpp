#include "effectlib/motion/motion_operations.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/image_filters.h"
#include "platform/bands/bands.h"
#include "platform/imaging/lib.h"

namespace effectlib::gaspeth {

namespace {

bool Usable(const ImageBuffer& image) { return image.pixels != nullptr && image.width > 0 && image.height > 0; }
bool Usable4(const ImageBuffer& image) { return Usable(image) && image.bytes_per_pixel == 4; }
fxi::Size Common(const ImageBuffer& a, const ImageBuffer& b) {
  return fxi::Size{std::min(a.width, b.width), std::min(a.height, b.height)};
}

}  // namespace

void Mat3Identity(Mat3& matrix) { matrix = Mat3{{1, 0, 0, 0, 1, 0, 0, 0, 1}}; }

void Mat3Multiply(const Mat3& v, Mat3& m) {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[3 * i + j] = m.m[3 * i] * v.m[j] + m.m[3 * i + 1] * v.m[3 + j] + m.m[3 * i + 2] * v.m[6 + j];
  m = r;
}

Mat3 Translation(float tx, float ty) { return Mat3{{1, 0, 0, 0, 1, 0, tx, ty, 1}}; }
Mat3 Rotation(float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return Mat3{{c, s, 0, -s, c, 0, 0, 0, 1}};
}
Mat3 Scaling(float s) { return Mat3{{s, 0, 0, 0, s, 0, 0, 0, 1}}; }
Mat3 Shearing(float sh, float sv) { return Mat3{{1, sv, 0, sh, 1, 0, 0, 0, 1}}; }

bool WarpAffine(const Mat3& m, ImageBuffer& destination, const ImageBuffer& source) {
  if (!Usable4(source) || !Usable4(destination)) return false;
  const fxi::Size size = Common(source, destination);
  const double coefficients[6] = {m.m[0], m.m[1], m.m[3], m.m[4], m.m[6], m.m[7]};
  return fxi::WarpAffine_8u_C4R(source.pixels, size, source.stride, destination.pixels, destination.stride, size,
                                coefficients);
}

bool WarpMean(const Mat3& m, const ImageBuffer& from, ImageBuffer& to, ImageBuffer* warped, int w, int h) {
  if (!Usable4(from) || !Usable4(to) || (warped != nullptr && !Usable4(*warped))) return false;
  if (w < 1 || h < 1 || w > std::min(from.width, to.width) || h > std::min(from.height, to.height)) return false;
  if (warped != nullptr && (w > warped->width || h > warped->height)) return false;
  if (!effectlib::AreasApart(from, to, w, h) ||
      (warped != nullptr && (!effectlib::AreasApart(from, *warped, w, h) || !effectlib::AreasApart(to, *warped, w, h)))) {
    return false;
  }
  const double coefficients[6] = {m.m[0], m.m[1], m.m[3], m.m[4], m.m[6], m.m[7]};
  const fxi::Size size{w, h}, one_row{w, 1};
  // Each row warped into its place (after a clear: the warp leaves pixels
  // it does not reach), then averaged with from's row, while still in cache.
  fxbands::RunRowBands(h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uint8_t* row = warped != nullptr ? warped->Row(y) : to.Row(y);
      std::memset(row, 0, static_cast<size_t>(w) * 4);
      fxi::WarpAffineRows_8u_C4R(from.pixels, size, from.stride, row, w * 4, one_row, y, coefficients);
      fxi::AddScale_8u(from.Row(y), from.stride, row, w * 4, to.Row(y), to.stride, one_row, 4, 1);
    }
  });
  return true;
}

bool ClearImage(ImageBuffer& image) {
  if (!Usable(image)) return false;
  if (image.bytes_per_pixel != 4 && image.bytes_per_pixel != 1) return false;
  fxbands::RunRowBands(image.height, [&](int first, int end) {
    uint8_t* rows = image.Row(first);
    const fxi::Size size{image.width, end - first};
    const uint8_t zero[4] = {0, 0, 0, 0};
    if (image.bytes_per_pixel == 4) fxi::Set_8u_C4R(zero, rows, image.stride, size);
    else fxi::Set_8u_C1R(0, rows, image.stride, size);
  });
  return true;
}

bool MixImages(ImageBuffer& destination, int weight_d, int weight_o, ImageBuffer& other) {
  if (!Usable4(destination) || !Usable4(other)) return false;
  const int d = std::clamp(weight_d, 0, 255), o = std::clamp(weight_o, 0, 255);
  if (d == o) return AverageInto(destination, other);
  return effectlib::MixWithWeights(destination, d, other, o);
}

// Runs step(first rows of a, of b, their size) over the common area in bands
// of its own rows (one band when a lies partly over b's other rows); true
// when every band's step answered true.
template <typename Step>
bool InOwnRows(ImageBuffer& a, const ImageBuffer& b, Step step) {
  const fxi::Size size = Common(a, b);
  std::atomic<bool> refused{false};
  effectlib::RunOwnRows(b, a, size.width, size.height, [&](int first, int end) {
    if (!step(a.Row(first), b.Row(first), fxi::Size{size.width, end - first}))
      refused.store(true, std::memory_order_relaxed);
  });
  return !refused.load();
}

bool AverageInto(ImageBuffer& target, const ImageBuffer& other) {
  if (!Usable4(target) || !Usable4(other)) return false;
  return InOwnRows(target, other, [&](uint8_t* t, const uint8_t* o, fxi::Size size) {
    return fxi::AddScale_8u(t, target.stride, o, other.stride, t, target.stride, size, 4, 1);
  });
}

bool AlphaOver(ImageBuffer& top, const ImageBuffer& bottom) {
  if (!Usable4(top) || !Usable4(bottom)) return false;
  return InOwnRows(top, bottom, [&](uint8_t* t, const uint8_t* b, fxi::Size size) {
    return fxi::AlphaOver_8u_AC4R(t, top.stride, b, bottom.stride, t, top.stride, size);
  });
}

bool CopyImageInto(ImageBuffer& destination, int h, int w, const ImageBuffer& source, int x, int y) {
  if (!Usable4(source) || !Usable4(destination) || x < 0 || y < 0) return false;
  const int width = std::min({w, source.width, destination.width - x});
  const int height = std::min({h, source.height, destination.height - y});
  if (width < 1 || height < 1) return false;
  return effectlib::CopyImageRect(source, 0, 0, width, height, destination, x, y);
}

int TentKernel(int32_t* taps, int n) {
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    taps[i] = i < (n + 1) >> 1 ? i + 1 : taps[n - 1 - i];
    sum += taps[i];
  }
  return sum;
}

bool TentBlur(const ImageBuffer& source, ImageBuffer& destination, float size_x, float size_y,
              effectlib::MemoryAllocator* allocator) {
  // Cut in float; NaN and negatives give no blur.
  const int kx = size_x >= 100.0f ? 100 : size_x >= 1.0f ? static_cast<int>(size_x) : 0;
  const int ky = size_y >= 100.0f ? 100 : size_y >= 1.0f ? static_cast<int>(size_y) : 0;
  if (kx < 1 || ky < 1) return effectlib::CopyImage(source, destination);
  if (!Usable4(source) || !Usable4(destination)) return false;
  std::array<int32_t, 100> tx{}, ty{};
  const int sum_x = TentKernel(tx.data(), kx), sum_y = TentKernel(ty.data(), ky);
  const fxi::Size size = Common(source, destination);
  const int mx = kx >> 1, my = ky >> 1;
  ImageBuffer p, q;
  if (!p.Allocate(size.width + (kx & ~1), size.height + (ky & ~1), 4, allocator, 0) ||
      !q.Allocate(size.width + (kx & ~1), size.height + (ky & ~1), 4, allocator, 0)) {
    return false;
  }
  CopyImageInto(p, size.height, size.width, source, mx, my);
  // The block inset by two more pixels than the margin is kept; on a picture
  // too small for that inset the copied block itself is.
  auto border = [&](ImageBuffer& image) {
    if (!effectlib::CopyReplicateBorder(image, image, mx + 2, my + 2)) effectlib::CopyReplicateBorder(image, image, mx, my);
  };
  border(p);
  effectlib::FilterColumns(p, mx, my, q, mx, my, size.width, size.height, ty.data(), ky, my, sum_y);
  border(q);
  effectlib::FilterRows(q, mx, my, destination, 0, 0, size.width, size.height, tx.data(), kx, mx, sum_x);
  return true;
}


bool ConvertToHsv(const ImageBuffer& source, ImageBuffer& destination) {
  if (&source != &destination && !effectlib::CopyImage(source, destination)) return false;
  if (!Usable4(source) || !Usable4(destination)) return false;
  const fxi::Size size = Common(source, destination);
  return fxi::RGBToHSV_8u_AC4R(destination.pixels, destination.stride, destination.pixels, destination.stride, size);
}

bool ConvertToRgb(ImageBuffer& image) {
  if (!Usable4(image)) return false;
  return fxi::HSVToRGB_8u_AC4R(image.pixels, image.stride, image.pixels, image.stride,
                               fxi::Size{image.width, image.height});
}

int TruncToInt(double v) {
  if (!(v > -2147483648.0)) return v < 0 ? INT32_MIN : 0;
  return v < 2147483647.0 ? static_cast<int>(v) : INT32_MAX;
}

fx::CrtRand& ShakeRandom() {
  thread_local fx::CrtRand generator;
  return generator;
}

}  // namespace effectlib::gaspeth
