#include "dxtplugins/ball/win/plugin.h"

#include <algorithm>

#include "dxtplugins/ball/win/resource.h"

namespace ball {

CPlugin::CPlugin()
    : PluginEffect(kBallPresets, IDS_PRESET_FIRST, kBallPresetCount) {
  m_ulMaxInputs = 2;
  m_ulNumInRequired = 2;
  m_dwOptionFlags = 12;  // inputs of one size, centred
  m_Duration = 0.5f;
  m_ulMaxImageBands = 1;
  m_pluginInfo.kind = 5;
  m_pluginInfo.maxInputs = 2;
  m_pluginInfo.requiredInputs = 2;
  m_pluginInfo.flags = 0;
}

HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL*) {
  // The static record, read under the SDK's lock: the values last set by the page or a preset.
  tBALLPROPS props;
  GetProps(&props);
  props = SanitizeBall(props);
  SurfaceLock out, a, b;
  HRESULT hr = out.Lock(OutputSurface(), &info.outputBounds, true);
  if (SUCCEEDED(hr)) hr = a.Lock(InputSurface(0), &info.outputBounds, true);
  if (SUCCEEDED(hr)) hr = b.Lock(InputSurface(1), &info.outputBounds, true);
  if (FAILED(hr)) return hr;
  const LONG w = std::min({info.outputBounds.Width(), out.width, a.width, b.width});
  const LONG h = std::min({info.outputBounds.Height(), out.height, a.height, b.height});
  RenderBallTransition(reinterpret_cast<const uint32_t*>(a.bits), a.pitch / 4, reinterpret_cast<const uint32_t*>(b.bits),
                       b.pitch / 4, reinterpret_cast<uint32_t*>(out.bits), out.pitch / 4, w, h, Progress(),
                       out.info.pixelAspect, props);
  const HRESULT r0 = out.Unlock(), r1 = a.Unlock(), r2 = b.Unlock();
  return FAILED(r0) ? r0 : FAILED(r1) ? r1 : r2;
}

}  // namespace ball
