#include "dxtplugins/hadrune/win/plugin.h"

#include <algorithm>

#include "dxtplugins/hadrune/win/overlay.h"
#include "dxtplugins/hadrune/win/resource.h"

namespace hadrune {

CPlugin::CPlugin()
    : PluginEffect(kOverlayPresets, IDS_PRESET_FIRST, kOverlayPresetCount) {
  m_ulMaxInputs = 0;
  m_ulNumInRequired = 0;
  m_dwMiscFlags |= kMiscInPlace;
  m_dwOptionFlags = 12;
  m_Duration = 0.5f;
  m_ulMaxImageBands = 1;
  m_pluginInfo.kind = 2;
  m_pluginInfo.maxInputs = 0;
  m_pluginInfo.requiredInputs = 0;
  m_pluginInfo.flags = 0;
}

CPlugin::~CPlugin() {
  if (m_startedOverlay) {
    StopOverlayThread();
    ReleaseOverlayClaim();
  }
}

// The frame is never changed: it is shown on the overlay by the instance that started it.
HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL*) {
  const tOVERLAYPROPS props = GetCurrentProps();
  SetOverlayOptions(props.hideWindow != 0, props.alwaysOnTop != 0);
  SurfaceLock out;
  const HRESULT hr = out.Lock(OutputSurface(), &info.outputBounds, true);
  if (FAILED(hr)) return hr;
  const LONG w = std::min(info.outputBounds.Width(), out.width);
  const LONG h = std::min(info.outputBounds.Height(), out.height);
  if (!m_startedOverlay && TryClaimOverlayStart()) {
    m_startedOverlay = StartOverlayThread(w, h, out.info.pixelAspect);
    if (!m_startedOverlay) ReleaseOverlayClaim();
  }
  if (m_startedOverlay) ShowFrameOnOverlay(out.bits, w, h, out.info.pixelAspect, out.pitch);
  return out.Unlock();
}

}  // namespace hadrune
