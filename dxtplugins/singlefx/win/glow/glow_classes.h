// CGlow and CGlowPP: the glow on the single-effect classes.
#pragma once

#include "dxtplugins/singlefx/glow.h"
#include "dxtplugins/singlefx/win/glow/ids.h"
#include "dxtplugins/singlefx/win/single_effect_class.h"

namespace singlefx {

struct GlowTraits : SingleEffectTraits {
  using Props = tGLOWPROPS;
  using Interface = IGlow;
  static constexpr CLSID kClsid = CLSID_Glow;
  static constexpr CLSID kPageClsid = CLSID_GlowPP;
  static constexpr int kPresetCount = kGlowPresetCount;
  static constexpr bool kSecondBufferAtStart = true;
  static const Props* Presets() { return kGlowPresets; }
  static void Interpolate(Props& out, const Props& a, const Props& b, double t) { InterpolateGlow(out, a, b, t); }
  static Props Sanitize(const Props& p) { return SanitizeGlow(p); }
  static std::string SettingsText(const Props& p, float) { return GlowSettingsText(p); }
  // The glow blends straight into the frame; no store follows.
  static bool Render(SingleEffectFrame& f, const Props& p) {
    if (!f.Load()) return false;
    RenderGlow(*f.buffer, p, f.view);
    return true;
  }
};

using CGlow = CSingleEffect<GlowTraits>;
using CGlowPP = CSingleEffectPP<GlowTraits>;

}  // namespace singlefx
