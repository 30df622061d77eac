#include "dxtplugins/pimlask/win/plugin.h"

#include <algorithm>

#include "dxtplugins/pimlask/win/resource.h"

namespace pimlask {

CPlugin::CPlugin()
    : PluginEffect(kDnrPresets, IDS_PRESET_FIRST, kDnrPresetCount) {
  m_ulMaxInputs = 1;
  m_ulNumInRequired = 1;
  m_dwOptionFlags = 12;  // inputs of one size, centred
  m_Duration = 0.5f;
  m_ulMaxImageBands = 1;
  m_pluginInfo.kind = 2;
  m_pluginInfo.maxInputs = 1;
  m_pluginInfo.requiredInputs = 1;
  m_pluginInfo.flags = 0;
}

CPlugin::~CPlugin() { m_engine.Free(); }

HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL*) {
  m_engine.threshold = std::clamp(GetCurrentProps().threshold, 0, 31);
  SurfaceLock out, in;
  HRESULT hr = out.Lock(OutputSurface(), &info.outputBounds, true);
  if (FAILED(hr)) return hr;
  hr = in.Lock(InputSurface(0), nullptr, true);
  if (FAILED(hr)) return hr;
  const LONG w = std::min({info.outputBounds.Width(), out.width, in.width});
  const LONG h = std::min({info.outputBounds.Height(), out.height, in.height});
  // The first frame and the first after a size change are compared with black.
  if (w > 0 && h > 0 && !m_engine.Ready(w, h))
    m_engine.Init(w, h, static_cast<size_t>(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4));
  m_engine.Process(reinterpret_cast<const uint32_t*>(in.bits), reinterpret_cast<uint32_t*>(out.bits), w, h,
                   in.pitch / 4, out.pitch / 4);
  const HRESULT a = out.Unlock();
  const HRESULT b = in.Unlock();
  return FAILED(a) ? a : b;
}

}  // namespace pimlask
