/*
 * Tries GDI+, then the surface factory, then the built-in map, moving on only when the step before
 * gave no picture, so a caller needs no error path for an unreadable file.
 */
#include "dxtplugins/quenlor/win/luma_map_loader.h"

#include <cstring>

#include "platform/dxt/gdiplus.h"

namespace quenlor {

bool CLumaMapLoader::LoadWithGdiplus(const std::u16string& path, RgbMap& out) const {
  // Copies unit for unit, which keeps the path intact because wchar_t is 16 bits on Windows.
  const std::wstring wide(path.begin(), path.end());
  Gdiplus::Bitmap bitmap(wide.c_str());
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
  const int w = static_cast<int>(bitmap.GetWidth()), h = static_cast<int>(bitmap.GetHeight());
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return false;
  Gdiplus::Rect rect(0, 0, w, h);
  Gdiplus::BitmapData data;
  if (bitmap.LockBits(&rect, Gdiplus::ImageLockModeRead, PixelFormat24bppRGB, &data) != Gdiplus::Ok) return false;
  out = MakeRgbMap(w, h);
  // Copied row by row because GDI+'s stride and the map's pitch are separate values and need not
  // match.
  for (int y = 0; y < h; ++y)
    std::memcpy(out.view().Row(y), static_cast<const uint8_t*>(data.Scan0) + y * data.Stride,
                static_cast<size_t>(w) * 3);
  bitmap.UnlockBits(&data);
  return true;
}

RgbMap CLumaMapLoader::Load(const std::u16string& path) const {
  RgbMap map;
  if (!path.empty()) {
    if (m_gdiplus && LoadWithGdiplus(path, map)) return map;
    fx::dxt::Rgb24Surface surface;
    if (m_factory.LoadImageFile(path, surface)) {
      map.width = surface.width;
      map.height = surface.height;
      map.pitch = surface.pitch;
      map.bytes = std::move(surface.bytes);
      return map;
    }
  }
  return BuiltinLumaMap();
}

}  // namespace quenlor
