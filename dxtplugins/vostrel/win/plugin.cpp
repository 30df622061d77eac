/*
 * Corrects the levels of one input frame per pass. WorkProc loads the sanitized record into the
 * engine, analyses the input when automatic levels or the page's request calls for it, then passes
 * input and output to the table step. The constructor sets the engine up and the destructor frees
 * it, so it carries its state between passes.
 */
#include "dxtplugins/vostrel/win/plugin.h"

#include "dxtplugins/vostrel/win/resource.h"

namespace vostrel {

namespace {
constexpr fx::dxt::TransformSettings kSettings{.inputs = 1, .duration = 0.5f, .kind = 2, .flags = 0};
// The whole input.
constexpr fx::dxt::LockPlan kSurfaces{.inputs = 1, .area = fx::dxt::InputArea::kWhole};
}  // namespace

CPlugin::CPlugin() : PluginEffect(kSettings, kLevelsPresets, IDS_PRESET_FIRST, kLevelsPresetCount) {
  LevelsInit(m_engine);  // without histograms the analysis keeps the record's levels
}

CPlugin::~CPlugin() { LevelsFree(m_engine); }

void CPlugin::InterpolateProps(tLEVELSPROPS* out, const tLEVELSPROPS* a, const tLEVELSPROPS* b, double t) {
  InterpolateLevels(*out, *a, *b, t);
}

HRESULT CPlugin::WorkProc(const DXWorkInfo& info, BOOL*) {
  LevelsSetProps(m_engine, SanitizeLevels(GetCurrentProps()));
  fx::dxt::LockedSurfaces s;
  const HRESULT hr = LockSurfaces(info, kSurfaces, s);
  if (FAILED(hr)) return hr;
  AnalysisChannel& analysis = ProcessAnalysis();
  // Read once before the analysis, so the request that triggers it is the same one answered after
  // the tables are built.
  const bool requested = analysis.Requested();
  if (m_engine.autoAnalysis || requested) LevelsAnalyze(m_engine, s.Input(0));
  LevelsBuildTables(m_engine, s.Input(0), s.Output());
  if (requested) {
    int32_t levels[6];
    LevelsGetLevels(m_engine, levels);
    analysis.Serve(levels);
  }
  return s.Unlock();
}

}  // namespace vostrel
