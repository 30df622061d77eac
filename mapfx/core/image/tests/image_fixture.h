// Small images with given samples for the operation tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "mapfx/core/image/image.h"

namespace fxtest {

// An owned image of the given format whose samples are all `fill`.
inline void Make(CFxImage& img, int width, int height, int kind, int depth, int fill = 0) {
  img.Create(width, height, kind, 0, depth);
  IplImage h;
  img.BuildIplHeader(&h);
  iplSet(&h, fill);
}

template <typename T>
T* Px(CFxImage& img, int x, int y) {
  int ch = img.GetKind() == CFxImage::Gray ? 1 : 4;
  return reinterpret_cast<T*>(img.GetFirstRow() + static_cast<ptrdiff_t>(y) * img.GetRowStep()) + x * ch;
}

template <typename T>
void SetPixel(CFxImage& img, int x, int y, std::initializer_list<int> v) {
  T* p = Px<T>(img, x, y);
  for (int s : v) *p++ = static_cast<T>(s);
}

template <typename T>
std::vector<int> GetPixel(CFxImage& img, int x, int y) {
  int ch = img.GetKind() == CFxImage::Gray ? 1 : 4;
  T* p = Px<T>(img, x, y);
  return std::vector<int>(p, p + ch);
}

// Every byte of the image's rows (width x channels x bytes per row).
inline std::vector<uint8_t> Bytes(const CFxImage& img) {
  int ch = img.GetKind() == CFxImage::Gray ? 1 : 4;
  int row = img.GetWidth() * ch * iplBytesPerSample(img.GetDepth());
  std::vector<uint8_t> out;
  for (int y = 0; y < img.GetRows(); ++y) {
    const uint8_t* p = img.GetFirstRow() + static_cast<ptrdiff_t>(y) * img.GetRowStep();
    out.insert(out.end(), p, p + row);
  }
  return out;
}

// n pseudo-random bytes, the generator's state carried on in `seed`.
inline std::vector<uint8_t> RandomBytes(uint32_t& seed, size_t n) {
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  return v;
}

// Deterministic pseudo-random samples over the whole image.
inline void Noise(CFxImage& img, uint32_t seed) {
  IplImage h;
  img.BuildIplHeader(&h);
  int ch = img.GetKind() == CFxImage::Gray ? 1 : 4;
  int bytes = img.GetWidth() * ch * iplBytesPerSample(img.GetDepth());
  for (int y = 0; y < img.GetRows(); ++y) {
    uint8_t* p = img.GetFirstRow() + static_cast<ptrdiff_t>(y) * img.GetRowStep();
    for (int i = 0; i < bytes; ++i) {
      seed = seed * 1103515245u + 12345u;
      p[i] = static_cast<uint8_t>(seed >> 16);
    }
  }
}

}  // namespace fxtest
