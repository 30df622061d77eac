/*
 * Renders a frame by fitting the cached map to the locked surfaces and blending both inputs
 * through it; the unscaled map stays in m_map under m_mapPath, so a frame with the same path skips
 * the load.
 */
#include "dxtplugins/quenlor/win/plugin.h"

#include "dxtplugins/quenlor/win/resource.h"

namespace quenlor {

namespace {
constexpr fx::dxt::TransformSettings kSettings{.inputs = 2, .duration = 2.0f, .kind = 5, .flags = 192};
// A, B, then the output.
constexpr fx::dxt::LockPlan kSurfaces{.inputs = 2, .inputs_first = true};
}  // namespace

CPlugin::CPlugin() : PluginEffect(kSettings, kLumaPresets, IDS_PRESET_FIRST, kLumaPresetCount) {}

// A path that fails to load still counts as loaded: the built-in map stands for it.
void CPlugin::LoadLumaMap(const std::u16string& path) {
  // Frees the old map's pixels first, so both pictures are not held at once.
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
  fx::dxt::LockedSurfaces s;
  const HRESULT hr = LockSurfaces(info, kSurfaces, s);
  if (FAILED(hr)) return hr;
  const RgbMap scaled = ScaleMapToFit(m_map, s.width(), s.height());
  // ScaleMapToFit also returns no bytes for a zero-sized target, so empty bytes count as a failure
  // only when the frame has pixels.
  if (s.width() > 0 && s.height() > 0 && scaled.bytes.empty()) return E_OUTOFMEMORY;
  RenderLuminance(s.InputPixels(0), s.InputPixels(1), scaled, s.OutputPixels(), Progress(), props);
  return s.Unlock();
}

}  // namespace quenlor
