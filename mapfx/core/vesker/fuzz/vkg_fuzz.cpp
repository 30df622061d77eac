// A `.vkg` file image read and rasterised at a small size in both depths.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mapfx/core/vesker/vkg_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VkgDescription d;
  if (VkgReadFile(data, size, &d) != 0) return 0;
  // Size and aspect from the bytes after the file, when there are any.
  const uint8_t* tail = data + kVkgFileSize;
  const size_t extra = size - kVkgFileSize;
  const int w = 1 + (extra > 0 ? tail[0] % 48 : 31), h = 1 + (extra > 1 ? tail[1] % 48 : 23);
  const double aspect = extra > 2 ? tail[2] / 64.0 : 1.0;
  std::vector<uint8_t> m8(static_cast<size_t>(w) * h);
  VkgRasterize8(w, h, w, &d, m8.data(), aspect);
  std::vector<uint16_t> m12(static_cast<size_t>(w + 7) * h);
  VkgRasterize12(w, h, w + 7, &d, m12.data(), aspect);
  return 0;
}
