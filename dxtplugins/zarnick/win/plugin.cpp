/*
 * Renders the flip filter: WorkProc takes the current properties, locks the surfaces as kSurfaces
 * asks, hands both to FlipFrame and unlocks.
 */
#include "dxtplugins/zarnick/win/plugin.h"

#include "dxtplugins/zarnick/win/resource.h"

namespace zarnick {

namespace {
constexpr fx::dxt::TransformSettings kSettings{.inputs = 1, .duration = 0.5f, .kind = 2, .flags = 0};
// The input over the rectangle to compute.
constexpr fx::dxt::LockPlan kSurfaces{.inputs = 1, .area = fx::dxt::InputArea::kWorkRect};
}  // namespace

CPlugin::CPlugin() : PluginEffect(kSettings, kFlipPresets, IDS_PRESET_FIRST, kFlipPresetCount) {}

HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL*) {
  const tFLIPPROPS props = GetCurrentProps();
  fx::dxt::LockedSurfaces s;
  const HRESULT hr = LockSurfaces(info, kSurfaces, s);
  if (FAILED(hr)) return hr;
  // Only the exact value 1 turns a direction on; 0, 2 or -1 leave it off.
  FlipFrame(s.Input(0), s.Output(), props.vertical == 1, props.horizontal == 1);
  return s.Unlock();
}

}  // namespace zarnick
