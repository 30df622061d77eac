/*
 * Makes zero-filled 24-bit surfaces and fills them from decoded pictures. LoadImageFile converts
 * the path, decodes, lets CreateSurface size the buffer, then copies row by row. A failure before
 * CreateSurface leaves out untouched; one inside it leaves out empty.
 */
#include "platform/dxt/surface_factory.h"

#include <windows.h>

#include <new>

#include "platform/picture/picture.h"

namespace fx::dxt {

bool DXSurfaceFactory::CreateSurface(int width, int height, Rgb24Surface& out) const {
  out = {};
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  // Rounds the row up to a multiple of 4: width 5 needs 15 bytes and gets 16, width 4 stays at 12.
  const ptrdiff_t pitch = (static_cast<ptrdiff_t>(width) * 3 + 3) & ~static_cast<ptrdiff_t>(3);
  try {
    out.bytes.assign(static_cast<size_t>(pitch) * static_cast<size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  out.width = width;
  out.height = height;
  out.pitch = pitch;
  return true;
}

bool DXSurfaceFactory::LoadImageFile(const std::u16string& path, Rgb24Surface& out) const {
  if (path.empty()) return false;
  // The decoders take a path in the system code page.
  const std::wstring wide(path.begin(), path.end());
  char ansi[MAX_PATH * 2] = {};
  // Length -1 converts the terminator too; a path too long for ansi gives 0 and fails here.
  if (!WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr)) return false;
  fx::picture::Image image;
  if (fx::picture::LoadFile(ansi, image) != fx::picture::Result::Ok) return false;
  if (!CreateSurface(image.width, image.height, out)) return false;
  for (int y = 0; y < image.height; ++y) {
    uint8_t* d = out.bytes.data() + y * out.pitch;
    const uint8_t* s = image.pixels.data() + static_cast<size_t>(y) * image.stride();
    for (int x = 0; x < image.width; ++x, d += 3, s += image.channels) {
      // A single channel is repeated as grey.
      if (image.channels == 1) d[0] = d[1] = d[2] = s[0];
      else d[0] = s[0], d[1] = s[1], d[2] = s[2];
    }
  }
  return true;
}

}  // namespace fx::dxt
