#include "dxtplugins/ball/win/plugin.h"

#include "dxtplugins/ball/win/resource.h"

namespace ball {

namespace {
constexpr fx::dxt::TransformSettings kSettings{.inputs = 2, .duration = 0.5f, .kind = 5, .flags = 0};
constexpr fx::dxt::LockPlan kSurfaces{.inputs = 2};
}  // namespace

CPlugin::CPlugin() : PluginEffect(kSettings, kBallPresets, IDS_PRESET_FIRST, kBallPresetCount) {}

HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL*) {
  // The static record, read under the SDK's lock: the values last set by the page or a preset.
  tBALLPROPS props;
  GetProps(&props);
  props = SanitizeBall(props);
  fx::dxt::LockedSurfaces s;
  const HRESULT hr = LockSurfaces(info, kSurfaces, s);
  if (FAILED(hr)) return hr;
  RenderBallTransition(s.InputPixels(0), s.InputPixels(1), s.OutputPixels(), Progress(), s.OutputInfo().pixelAspect,
                       props);
  return s.Unlock();
}

}  // namespace ball
