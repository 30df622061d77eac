// CGrain and CGrainPP: the film grain on the single-effect classes.
#pragma once

#include <cstddef>

#include "dxtplugins/singlefx/grain.h"
#include "dxtplugins/singlefx/win/grain/ids.h"
#include "dxtplugins/singlefx/win/single_effect_class.h"

namespace singlefx {

// The page: its sliders (top to bottom), combo boxes and special control.
inline constexpr SliderRow kGrainSliders[] = {
    {231, offsetof(tGRAINPROPS, amount), 0, 100, 1, 213, 210, 213},
    {230, offsetof(tGRAINPROPS, size), 0, 100, 2, 217, 209, 217},
};
inline constexpr ComboRow kGrainCombos[] = {{214, offsetof(tGRAINPROPS, channel), 300, 5, 218},
                                           {215, offsetof(tGRAINPROPS, transfer), 310, 9, 215}};
inline constexpr PageLayout kGrainPage{.sliders = kGrainSliders,
                                       .combos = kGrainCombos,
                                       .render_settings = offsetof(tGRAINPROPS, renderSettings),
                                       .key_field = offsetof(tGRAINPROPS, size),
                                       .first_hint = 213};

struct GrainTraits : SingleEffectTraits {
  using Props = tGRAINPROPS;
  using Interface = IGrain;
  static constexpr CLSID kClsid = CLSID_Grain;
  static constexpr CLSID kPageClsid = CLSID_GrainPP;
  static constexpr const PageLayout& kPage = kGrainPage;
  static constexpr int kPresetCount = kGrainPresetCount;
  static const Props* Presets() { return kGrainPresets; }
  static void Interpolate(Props& out, const Props& a, const Props& b, double t) { InterpolateGrain(out, a, b, t); }
  static Props Sanitize(const Props& p) { return SanitizeGrain(p); }
  static std::string SettingsText(const Props& p, float progress) { return GrainSettingsText(p, progress); }
  // The buffer holds the grain layer, not the frame; the frame's time seeds the noise.
  static bool Render(SingleEffectFrame& f, const Props& p) {
    return RenderGrain(*f.buffer, p, f.view, f.info.time);
  }
};

using CGrain = CSingleEffect<GrainTraits>;
using CGrainPP = CSingleEffectPP<GrainTraits>;

}  // namespace singlefx
