#include "dxtplugins/zarnick/win/plugin.h"

#include <algorithm>

#include "dxtplugins/zarnick/win/resource.h"

namespace zarnick {

CPlugin::CPlugin() : PluginEffect(kFlipPresets, IDS_PRESET_FIRST, kFlipPresetCount) {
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

HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL*) {
  const tFLIPPROPS props = GetCurrentProps();
  SurfaceLock out, in;
  HRESULT hr = out.Lock(OutputSurface(), &info.outputBounds, true);
  if (FAILED(hr)) return hr;
  hr = in.Lock(InputSurface(0), &info.doBounds, true);
  if (FAILED(hr)) return hr;
  // The output rectangle's size; a smaller input lock bounds it.
  const LONG w = std::min({info.outputBounds.Width(), out.width, in.width});
  const LONG h = std::min({info.outputBounds.Height(), out.height, in.height});
  FlipFrame(in.bits, in.pitch, out.bits, out.pitch, w, h, props.vertical == 1, props.horizontal == 1);
  const HRESULT a = out.Unlock();
  const HRESULT b = in.Unlock();
  return FAILED(a) ? a : b;
}

}  // namespace zarnick
