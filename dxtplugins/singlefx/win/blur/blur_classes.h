// CBlur and CBlurPP: the per-channel blur on the single-effect classes.
#pragma once

#include "dxtplugins/singlefx/blur.h"
#include "dxtplugins/singlefx/win/blur/ids.h"
#include "dxtplugins/singlefx/win/single_effect_class.h"

namespace singlefx {

struct BlurTraits : SingleEffectTraits {
  using Props = tBLURSIZEPROPS;
  using Interface = IBlur;
  static constexpr CLSID kClsid = CLSID_Blur;
  static constexpr CLSID kPageClsid = CLSID_BlurPP;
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
