#include "dxtplugins/vostrel/win/plugin.h"

#include <algorithm>

#include "dxtplugins/vostrel/win/resource.h"
#include "platform/dxt/plugin_shell.h"

namespace vostrel {

CPlugin::CPlugin()
    : PluginEffect(kLevelsPresets, IDS_PRESET_FIRST, kLevelsPresetCount) {
  m_ulMaxInputs = 1;
  m_ulNumInRequired = 1;
  m_dwOptionFlags = 12;  // inputs of one size, centred
  m_Duration = 0.5f;
  m_ulMaxImageBands = 1;
  m_pluginInfo.kind = 2;
  m_pluginInfo.maxInputs = 1;
  m_pluginInfo.requiredInputs = 1;
  m_pluginInfo.flags = 0;
  LevelsInit(m_engine);  // without histograms the analysis keeps the record's levels
}

CPlugin::~CPlugin() { LevelsFree(m_engine); }

void CPlugin::InterpolateProps(tLEVELSPROPS* out, const tLEVELSPROPS* a, const tLEVELSPROPS* b, double t) {
  InterpolateLevels(*out, *a, *b, t);
}

HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL*) {
  LevelsSetProps(m_engine, SanitizeLevels(GetCurrentProps()));
  SurfaceLock out, in;
  HRESULT hr = out.Lock(OutputSurface(), &info.outputBounds, true);
  if (FAILED(hr)) return hr;
  hr = in.Lock(InputSurface(0), nullptr, true);
  if (FAILED(hr)) return hr;
  // The output rectangle's size; a smaller input bounds it.
  const LONG w = std::min({info.outputBounds.Width(), out.width, in.width});
  const LONG h = std::min({info.outputBounds.Height(), out.height, in.height});
  AnalysisChannel& analysis = ProcessAnalysis();
  const bool requested = analysis.Requested();
  if (m_engine.autoAnalysis || requested) LevelsAnalyze(m_engine, in.bits, w, h, in.pitch);
  LevelsBuildTables(m_engine, in.bits, out.bits, w, h, in.pitch, out.pitch);
  if (requested) {
    int32_t levels[6];
    LevelsGetLevels(m_engine, levels);
    analysis.Serve(levels);
  }
  const HRESULT a = out.Unlock();
  const HRESULT b = in.Unlock();
  return FAILED(a) ? a : b;
}

}  // namespace vostrel
