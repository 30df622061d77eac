// Stand-ins for the DirectX surface factory as the luminance-map transition
// uses it: 24-bit surfaces made in memory or loaded from a picture file. The
// "scale to fit" transform is the caller's portable pixel work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fx::dxt {

// Blue, green, red a pixel; rows 4-byte aligned, top row first.
struct Rgb24Surface {
  int width = 0, height = 0;
  ptrdiff_t pitch = 0;
  std::vector<uint8_t> bytes;
};

class DXSurfaceFactory {
 public:
  // A black surface; false for a bad size or when memory is short.
  bool CreateSurface(int width, int height, Rgb24Surface& out) const;
  // Decodes a picture file (BMP, PNG, JPEG, TIFF, TGA) into a 24-bit surface;
  // false when it cannot be read or decoded. `path` is UTF-16.
  bool LoadImageFile(const std::u16string& path, Rgb24Surface& out) const;
};

}  // namespace fx::dxt
