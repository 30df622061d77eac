#include "dxtplugins/zarnick/win/plugin.h"

#include <algorithm>

#include "dxtplugins/zarnick/win/resource.h"
#include "platform/dxt/plugin_shell.h"

namespace zarnick {

using namespace fx::com;

std::span<const CATID> CPlugin::ImplementedCategories() { return fx::dxt::TransformCategories(); }

const InterfaceEntry* CPlugin::Interfaces() {
  static const InterfaceEntry table[] = {
      Entry<CPlugin, ISfVideoPluginExtension>(),
      Entry<CPlugin, IDXTSfAutomation>(),
      Entry<CPlugin, IStaticFilterPreset>(),
      Entry<CPlugin, IPersistStreamInit>(),
      Entry<CPlugin, ISfExchangeProps<tFLIPPROPS>>(),
      Entry<CPlugin, IPlugin>(),
      Entry<CPlugin, IDispatch, IPlugin>(),
      Aggregate<CPlugin, CDXBaseNTo1, &CDXBaseNTo1::m_cpUnkMarshaler>(IID_IMarshal),
      Entry<CPlugin, IDXEffect, IPlugin>(),
      Entry<CPlugin, IObjectSafety>(),
      Entry<CPlugin, IPersistStorage>(),
      Entry<CPlugin, ISpecifyPropertyPages>(),
      Entry<CPlugin, IPersistPropertyBag>(),
      Chain<CPlugin, CDXBaseNTo1>(),
      {}};
  return table;
}

CPlugin::CPlugin()
    : CSFVideoPlugin(kFlipPresets, ThisModule().GetModuleInstance(), IDS_PRESET_FIRST, kFlipPresetCount,
                     CLSID_Plugin) {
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
