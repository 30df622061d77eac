#include "dxtplugins/pimlask/win/plugin.h"

#include <algorithm>

#include "dxtplugins/pimlask/win/resource.h"

namespace pimlask {

namespace {
constexpr fx::dxt::TransformSettings kSettings{.inputs = 1, .duration = 0.5f, .kind = 2, .flags = 0};
// The whole input.
constexpr fx::dxt::LockPlan kSurfaces{.inputs = 1, .area = fx::dxt::InputArea::kWhole};
}  // namespace

CPlugin::CPlugin() : PluginEffect(kSettings, kDnrPresets, IDS_PRESET_FIRST, kDnrPresetCount) {}

CPlugin::~CPlugin() { m_engine.Free(); }

HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL*) {
  m_engine.threshold = std::clamp(GetCurrentProps().threshold, 0, 31);
  fx::dxt::LockedSurfaces s;
  const HRESULT hr = LockSurfaces(info, kSurfaces, s);
  if (FAILED(hr)) return hr;
  const int w = s.width(), h = s.height();
  // The first frame and the first after a size change are compared with black.
  if (w > 0 && h > 0 && !m_engine.Ready(w, h))
    m_engine.Init(w, h, static_cast<size_t>(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4));
  m_engine.Process(s.InputPixels(0), s.OutputPixels());
  return s.Unlock();
}

}  // namespace pimlask
