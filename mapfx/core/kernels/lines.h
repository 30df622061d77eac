// Addressing of the lines a row or column kernel filters: a row kernel's
// bands are rows (line = one row, elements along x), a column kernel's bands
// are columns (line = one column, elements along y). Strides in bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fxlines {

struct LineBuffers {
  int width, height;
  const uint8_t* src;
  int srcStride;
  uint8_t* dst;
  int dstStride;
};

// Element i of line `line` of a buffer, pixels of `pixelBytes` bytes.
template <typename T, typename B>
inline T* Element(B* base, int stride, bool columns, int line, int i, int pixelBytes) {
  ptrdiff_t x = columns ? line : i, y = columns ? i : line;
  return reinterpret_cast<T*>(base + y * stride + x * pixelBytes);
}

// Number of lines of the buffers (the band extent) and the length of one.
inline int LineCount(const LineBuffers& b, bool columns) { return columns ? b.width : b.height; }
inline int LineLength(const LineBuffers& b, bool columns) { return columns ? b.height : b.width; }

}  // namespace fxlines
