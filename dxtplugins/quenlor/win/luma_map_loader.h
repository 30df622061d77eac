// CLumaMapLoader: a map picture as a 24-bit surface, through GDI+ when it
// started, else through the surface factory; the built-in map when neither
// can read the file.
#pragma once

#include <windows.h>

#include <string>

#include "dxtplugins/quenlor/luma.h"
#include "platform/dxt/surface_factory.h"

namespace quenlor {

class CLumaMapLoader {
 public:
  CLumaMapLoader(bool gdiplus, const fx::dxt::DXSurfaceFactory& factory) : m_gdiplus(gdiplus), m_factory(factory) {}
  // Always a map: the file's, or the built-in one.
  RgbMap Load(const std::u16string& path) const;

 private:
  bool LoadWithGdiplus(const std::u16string& path, RgbMap& out) const;

  bool m_gdiplus;
  const fx::dxt::DXSurfaceFactory& m_factory;
};

}  // namespace quenlor
