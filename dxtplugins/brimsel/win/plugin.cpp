/*
 * Renders a frame by locking two inputs and the output, running the portable routine with the
 * current record and progress, then unlocking.
 */
#include "dxtplugins/brimsel/win/plugin.h"

#include "dxtplugins/brimsel/win/resource.h"

namespace brimsel {

namespace {
constexpr fx::dxt::TransformSettings kSettings{.inputs = 2, .duration = 2.0f, .kind = 5, .flags = 128};
// A, B, then the output.
constexpr fx::dxt::LockPlan kSurfaces{.inputs = 2, .inputs_first = true};
}  // namespace

CPlugin::CPlugin() : PluginEffect(kSettings, kCubesPresets, IDS_PRESET_FIRST, kCubesPresetCount) {}

HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL* continue_flag) {
  // A null flag means no cancelling, and the flag is read only here, before anything is locked.
  if (continue_flag && !*continue_flag) return S_OK;
  const tCUBESPROPS props = GetCurrentProps();
  fx::dxt::LockedSurfaces s;
  const HRESULT hr = LockSurfaces(info, kSurfaces, s);
  if (FAILED(hr)) return hr;
  RenderCubes(s.InputPixels(0), s.InputPixels(1), s.OutputPixels(), Progress(), s.OutputInfo().pixelAspect,
              props.cubesAcross);
  return s.Unlock();
}

}  // namespace brimsel
