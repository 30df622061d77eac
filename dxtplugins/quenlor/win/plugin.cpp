#include "dxtplugins/quenlor/win/plugin.h"

#include <algorithm>

#include "dxtplugins/quenlor/win/resource.h"

namespace quenlor {

CPlugin::CPlugin()
    : PluginEffect(kLumaPresets, IDS_PRESET_FIRST, kLumaPresetCount) {
  m_ulMaxInputs = 2;
  m_ulNumInRequired = 2;
  m_dwOptionFlags = 12;  // inputs of one size, centred
  m_Duration = 2.0f;
  m_ulMaxImageBands = 1;
  m_pluginInfo.kind = 5;
  m_pluginInfo.maxInputs = 2;
  m_pluginInfo.requiredInputs = 2;
  m_pluginInfo.flags = 192;
}

// A path that fails to load still counts as loaded: the built-in map stands for it.
void CPlugin::LoadLumaMap(const std::u16string& path) {
  m_map = RgbMap{};
  m_map = CLumaMapLoader(m_gdiplus.started(), m_surfaceFactory).Load(path);
  if (m_map.width > 0) m_mapPath = path;
}

HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL* continue_flag) {
  if (continue_flag && !*continue_flag) return S_OK;
  const tLUMINANCEPROPS props = SanitizeLuma(GetCurrentProps());
  const std::u16string path(props.bitmapPath, PathLength(props));
  if (!SamePath(path, m_mapPath)) LoadLumaMap(path);
  if (m_map.width <= 0) return S_OK;
  SurfaceLock out, a, b;
  HRESULT hr = a.Lock(InputSurface(0), &info.outputBounds, true);
  if (SUCCEEDED(hr)) hr = b.Lock(InputSurface(1), &info.outputBounds, true);
  if (SUCCEEDED(hr)) hr = out.Lock(OutputSurface(), &info.outputBounds, true);
  if (FAILED(hr)) return hr;
  const LONG w = std::min({info.outputBounds.Width(), out.width, a.width, b.width});
  const LONG h = std::min({info.outputBounds.Height(), out.height, a.height, b.height});
  const RgbMap scaled = ScaleMapToFit(m_map, w, h);
  if (w > 0 && h > 0 && scaled.bytes.empty()) return E_OUTOFMEMORY;
  RenderLuminance(reinterpret_cast<const uint32_t*>(a.bits), a.pitch / 4, reinterpret_cast<const uint32_t*>(b.bits),
                  b.pitch / 4, scaled, reinterpret_cast<uint32_t*>(out.bits), out.pitch / 4, w, h, Progress(), props);
  const HRESULT r0 = out.Unlock(), r1 = a.Unlock(), r2 = b.Unlock();
  return FAILED(r0) ? r0 : FAILED(r1) ? r1 : r2;
}

}  // namespace quenlor
