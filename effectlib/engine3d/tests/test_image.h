// Owned 4-byte test images with a guard band around the pixels, so that a
// write outside the image shows up.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "effectlib/framework/image_buffer.h"

namespace effectlib::testing {

class TestImage {
 public:
  static constexpr int kGuard = 4;
  static constexpr uint8_t kGuardByte = 0x5A;

  TestImage(int width, int height, uint32_t bgra = 0)
      : width_(width), height_(height), stride_((width + 2 * kGuard) * 4),
        block_(static_cast<size_t>((height + 2 * kGuard) * stride_), kGuardByte) {
    Fill(bgra);
  }
  // A view of the pixels (not owned).
  ImageBuffer& buffer() {
    view_.Attach(Pixel(0, 0), width_, height_, stride_, 4, 0);
    return view_;
  }
  uint8_t* Pixel(int x, int y) { return block_.data() + (y + kGuard) * stride_ + (x + kGuard) * 4; }
  uint32_t At(int x, int y) {
    uint32_t v;
    std::memcpy(&v, Pixel(x, y), 4);
    return v;
  }
  void Set(int x, int y, uint32_t bgra) { std::memcpy(Pixel(x, y), &bgra, 4); }
  void Fill(uint32_t bgra) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) Set(x, y, bgra);
  }
  // Every pixel gets its own colour: blue = x, green = y, red = x + y.
  void FillGradient() {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        Set(x, y, (x & 255) | ((y & 255) << 8) | (((x + y) & 255) << 16) | 0xFF000000u);
  }
  bool GuardIntact() const {
    for (int y = 0; y < height_ + 2 * kGuard; ++y)
      for (int x = 0; x < width_ + 2 * kGuard; ++x) {
        if (y >= kGuard && y < kGuard + height_ && x >= kGuard && x < kGuard + width_) continue;
        for (int k = 0; k < 4; ++k)
          if (block_[static_cast<size_t>(y * stride_ + x * 4 + k)] != kGuardByte) return false;
      }
    return true;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }

 private:
  int width_, height_, stride_;
  std::vector<uint8_t> block_;
  ImageBuffer view_;
};

}  // namespace effectlib::testing
