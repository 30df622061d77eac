// ImageView: a width × height window of samples in someone else's memory,
// the one way the kernels address rows. T is the sample a kernel reads:
// uint8_t for byte access, uint32_t for whole 32-bit pixels (const for a
// source). The pitch is the signed distance in bytes from one row to the
// next; rows that run bottom-up in memory have a negative pitch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace fx {

template <class T>
struct ImageView {
  T* data = nullptr;    // first sample of row 0
  ptrdiff_t pitch = 0;  // bytes from row y to row y + 1
  int width = 0, height = 0;

  constexpr ImageView() = default;
  constexpr ImageView(T* first, ptrdiff_t row_pitch, int w, int h)
      : data(first), pitch(row_pitch), width(w), height(h) {}
  // A writable view reads as a const one.
  template <class U>
    requires(std::is_same_v<const U, T> && !std::is_same_v<U, T>)
  constexpr ImageView(const ImageView<U>& v) : data(v.data), pitch(v.pitch), width(v.width), height(v.height) {}

  T* Row(int y) const {
    using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(data) + static_cast<ptrdiff_t>(y) * pitch);
  }
  bool empty() const { return !data || width <= 0 || height <= 0; }
};

// Byte views and views of 32-bit pixels (blue, green, red, alpha in memory).
using ByteView = ImageView<uint8_t>;
using ConstByteView = ImageView<const uint8_t>;
using PixelView = ImageView<uint32_t>;
using ConstPixelView = ImageView<const uint32_t>;

// The same memory as whole pixels: the pitch rounded toward zero to a
// multiple of 4 bytes, so that every row starts on a pixel.
inline PixelView AsPixels(const ByteView& v) {
  return {reinterpret_cast<uint32_t*>(v.data), v.pitch / 4 * 4, v.width, v.height};
}
inline ConstPixelView AsPixels(const ConstByteView& v) {
  return {reinterpret_cast<const uint32_t*>(v.data), v.pitch / 4 * 4, v.width, v.height};
}
// The bytes of a pixel view.
inline ByteView AsBytes(const PixelView& v) { return {reinterpret_cast<uint8_t*>(v.data), v.pitch, v.width, v.height}; }
inline ConstByteView AsBytes(const ConstPixelView& v) {
  return {reinterpret_cast<const uint8_t*>(v.data), v.pitch, v.width, v.height};
}

// Copies dst.width × dst.height pixels from `src` (at least as large), row by row.
inline void CopyPixels(const ConstPixelView& src, const PixelView& dst) {
  if (dst.width <= 0) return;
  for (int y = 0; y < dst.height; ++y) std::memcpy(dst.Row(y), src.Row(y), static_cast<size_t>(dst.width) * 4);
}

}  // namespace fx
