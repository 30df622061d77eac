/*
 * Shows rendered frames on the process-wide overlay, which is held through an interlocked claim.
 * WorkProc passes on the options, locks the surfaces and, if this instance can take the claim,
 * starts the overlay at the frame's size. An instance that did not start it just locks and
 * unlocks.
 */
#include "dxtplugins/hadrune/win/plugin.h"

#include "dxtplugins/hadrune/win/overlay.h"
#include "dxtplugins/hadrune/win/resource.h"

namespace hadrune {

namespace {
constexpr fx::dxt::TransformSettings kSettings{.inputs = 0, .duration = 0.5f, .kind = 2, .flags = 0};
constexpr fx::dxt::LockPlan kSurfaces{};
}  // namespace

CPlugin::CPlugin() : PluginEffect(kSettings, kOverlayPresets, IDS_PRESET_FIRST, kOverlayPresetCount) {}

CPlugin::~CPlugin() {
  if (m_startedOverlay) {
    // The thread has ended before the claim is given up, so another instance cannot start one
    // alongside it.
    StopOverlayThread();
    ReleaseOverlayClaim();
  }
}

// The frame is never changed: it is shown on the overlay by the instance that started it.
HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL*) {
  const tOVERLAYPROPS props = GetCurrentProps();
  SetOverlayOptions(props.hideWindow != 0, props.alwaysOnTop != 0);
  fx::dxt::LockedSurfaces s;
  const HRESULT hr = LockSurfaces(info, kSurfaces, s);
  if (FAILED(hr)) return hr;
  const double aspect = s.OutputInfo().pixelAspect;
  if (!m_startedOverlay && TryClaimOverlayStart()) {
    m_startedOverlay = StartOverlayThread(s.width(), s.height(), aspect);
    if (!m_startedOverlay) ReleaseOverlayClaim();
  }
  if (m_startedOverlay) ShowFrameOnOverlay(s.Output(), aspect);
  return s.Unlock();
}

}  // namespace hadrune
