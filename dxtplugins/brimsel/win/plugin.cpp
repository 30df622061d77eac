#include "dxtplugins/brimsel/win/plugin.h"

#include <algorithm>

#include "dxtplugins/brimsel/win/resource.h"

namespace brimsel {

CPlugin::CPlugin()
    : PluginEffect(kCubesPresets, IDS_PRESET_FIRST, kCubesPresetCount) {
  m_ulMaxInputs = 2;
  m_ulNumInRequired = 2;
  m_dwOptionFlags = 12;  // inputs of one size, centred
  m_Duration = 2.0f;
  m_ulMaxImageBands = 1;
  m_pluginInfo.kind = 5;
  m_pluginInfo.maxInputs = 2;
  m_pluginInfo.requiredInputs = 2;
  m_pluginInfo.flags = 128;
}

HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL* continue_flag) {
  if (continue_flag && !*continue_flag) return S_OK;
  const tCUBESPROPS props = GetCurrentProps();
  SurfaceLock out, a, b;
  HRESULT hr = a.Lock(InputSurface(0), &info.outputBounds, true);
  if (SUCCEEDED(hr)) hr = b.Lock(InputSurface(1), &info.outputBounds, true);
  if (SUCCEEDED(hr)) hr = out.Lock(OutputSurface(), &info.outputBounds, true);
  if (FAILED(hr)) return hr;
  const LONG w = std::min({info.outputBounds.Width(), out.width, a.width, b.width});
  const LONG h = std::min({info.outputBounds.Height(), out.height, a.height, b.height});
  RenderCubes(reinterpret_cast<const uint32_t*>(a.bits), a.pitch / 4, reinterpret_cast<const uint32_t*>(b.bits),
              b.pitch / 4, reinterpret_cast<uint32_t*>(out.bits), out.pitch / 4, w, h, Progress(), out.info.pixelAspect,
              props.cubesAcross);
  const HRESULT r0 = out.Unlock(), r1 = a.Unlock(), r2 = b.Unlock();
  return FAILED(r0) ? r0 : FAILED(r1) ? r1 : r2;
}

}  // namespace brimsel
