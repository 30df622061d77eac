// CBlur and CBlurPP: the per-channel blur on the single-effect classes.
#pragma once

#include <cstddef>

#include "dxtplugins/singlefx/blur.h"
#include "dxtplugins/singlefx/win/blur/ids.h"
#include "dxtplugins/singlefx/win/single_effect_class.h"

namespace singlefx {

// The page: its sliders (top to bottom), combo boxes and special control.
// Red, green and blue in this order: the link moves the other two.
inline constexpr SliderRow kBlurSliders[] = {
    {231, offsetof(tBLURSIZEPROPS, redSize), 0, 100, 1, 214, 209, 214},
    {230, offsetof(tBLURSIZEPROPS, greenSize), 0, 100, 2, 213, 210, 213},
    {229, offsetof(tBLURSIZEPROPS, blueSize), 0, 100, 3, 215, 216, 215},
};
inline constexpr PageLayout kBlurPage{.sliders = kBlurSliders,
                                      .render_settings = offsetof(tBLURSIZEPROPS, renderSettings),
                                      .key_field = offsetof(tBLURSIZEPROPS, redSize),
                                      .extra = PageExtra::LinkButton,
                                      .extra_field = offsetof(tBLURSIZEPROPS, linked),
                                      .extra_hint = 217};

struct BlurTraits : SingleEffectTraits {
  using Props = tBLURSIZEPROPS;
  using Interface = IBlur;
  static constexpr CLSID kClsid = CLSID_Blur;
  static constexpr CLSID kPageClsid = CLSID_BlurPP;
  static constexpr const PageLayout& kPage = kBlurPage;
  static constexpr int kPresetCount = kBlurPresetCount;
  static const Props* Presets() { return kBlurPresets; }
  static void Interpolate(Props& out, const Props& a, const Props& b, double t) { InterpolateBlur(out, a, b, t); }
  static Props Sanitize(const Props& p) { return SanitizeBlur(p); }
  static std::string SettingsText(const Props& p, float) { return BlurSettingsText(p); }
  static bool Render(SingleEffectFrame& f, const Props& p) {
    if (!f.Load()) return false;
    RenderBlur(*f.buffer, p);
    f.Store();
    return true;
  }
};

using CBlur = CSingleEffect<BlurTraits>;
using CBlurPP = CSingleEffectPP<BlurTraits>;

}  // namespace singlefx
