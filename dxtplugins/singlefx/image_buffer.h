// The single-effect plug-ins' image buffer: the frame in buffer A, and two
// work buffers B and C of twice its width and height, kept while the frame
// size stays the same. Pixels are 4 bytes, blue, green, red, alpha.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/image_view.h"

namespace singlefx {

// (left, top, right, bottom) in pixels.
struct Rect {
  int left, top, right, bottom;
};

class CImageBuffer {
 public:
  CImageBuffer();
  ~CImageBuffer();
  CImageBuffer(const CImageBuffer&) = delete;
  CImageBuffer& operator=(const CImageBuffer&) = delete;

  // True when the three buffers stand for width x height; a size equal to the
  // current one keeps them.
  bool Allocate(int width, int height);
  void Free();
  // Copies the frame into A, or fills A with the fill colour when the frame
  // has no samples (the second form). False, with every buffer released,
  // when the buffers cannot be had.
  bool Load(const fx::ConstByteView& frame);
  bool Load(int width, int height) { return Load(fx::ConstByteView{nullptr, 0, width, height}); }
  // Copies A into the frame, as much as both hold.
  bool Store(const fx::ByteView& frame) const;
  // Rotates (degrees) and shifts A's source rectangle into the destination
  // rectangle; what nothing covers takes the colour.
  bool WarpRect(Rect source, Rect destination, int red, int green, int blue, int alpha, double x_shift,
                double y_shift, double angle);
  // Scales A's source rectangle onto the destination rectangle; the rest takes the colour.
  bool ResizeRect(Rect source, Rect destination, int red, int green, int blue, int alpha);
  // Paints `rows` rows at the top and at the bottom of A.
  bool FillBars(int rows, int red, int green, int blue, int alpha);
  // Box blur with replicated edges; the box grows with the width.
  bool Blur(double amount);
  // The same box blur on each colour plane by its own amount (0 leaves the plane).
  bool BlurChannels(double red, double green, double blue, double alpha);
  // Colour bytes of A through (i / 255)^(1/g) x 255; the tables are kept while g stays.
  bool ApplyGamma(double g);
  // Every colour byte of A times value / 2^scale, ties to even, at most 255; alpha stays.
  bool MultiplyColor(int value, int scale);

  // Buffer A, the frame, and work buffer B.
  fx::ByteView A() const { return {a_, a_step_, width_, height_}; }
  fx::ByteView B() const { return {b_, b_step_, 2 * width_, 2 * height_}; }
  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t* a() const { return a_; }
  int a_step() const { return a_step_; }
  uint8_t* b() const { return b_; }
  int b_step() const { return b_step_; }
  uint8_t* c() const { return c_; }
  int c_step() const { return c_step_; }

  // Gamma tables of the random-motion effect, kept while the gamma stays.
  int32_t gamma_tables[4][256] = {};
  double gamma_cache[3] = {-1.0, -1.0, -1.0};

 private:
  void FillB(int red, int green, int blue, int alpha);
  // The odd box size of an amount, held so that the box reads inside B.
  int BoxSize(double amount) const;
  void BlurPlane(uint8_t* plane, int plane_step, uint8_t* scratch, int scratch_step, double size);
  void CopyBToA();
  // A split into four planes in B, with four scratch planes in C; the plane
  // step (bytes) of B.
  int SplitPlanes(uint8_t* planes[4], uint8_t* scratch[4]);

  int pixel_count_ = 0;
  int a_step_alloc_ = 0, b_step_alloc_ = 0, c_step_alloc_ = 0;
  int a_step_ = 0, b_step_ = 0, c_step_ = 0;
  uint8_t* a_alloc_ = nullptr;
  uint8_t* b_alloc_ = nullptr;
  uint8_t* c_alloc_ = nullptr;
  uint8_t* a_ = nullptr;
  uint8_t* b_ = nullptr;
  uint8_t* c_ = nullptr;
  int width_ = 0, height_ = 0;
  uint8_t fill_[4] = {0, 0, 0, 255};
};

}  // namespace singlefx
