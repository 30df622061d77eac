// CGlow and CGlowPP: the glow on the single-effect classes.
#pragma once

#include <cstddef>

#include "dxtplugins/singlefx/glow.h"
#include "dxtplugins/singlefx/win/glow/ids.h"
#include "dxtplugins/singlefx/win/single_effect_class.h"

namespace singlefx {

// The page: its sliders (top to bottom), combo boxes and special control.
inline constexpr SliderRow kGlowSliders[] = {
    {231, offsetof(tGLOWPROPS, size), 0, 100, 2, 217, 209, 217},
    {230, offsetof(tGLOWPROPS, amount), 0, 100, 1, 213, 210, 213},
    {229, offsetof(tGLOWPROPS, clipping), 0, 100, 3, 215, 216, 215},
    {228, offsetof(tGLOWPROPS, blend), 0, 100, 4, 214, 217, 214},
};
// 212 is the id page_art gives the TRANSFER hint, the first in the glow's list, so the two have to
// change together.
inline constexpr ComboRow kGlowCombos[] = {{214, offsetof(tGLOWPROPS, transfer), 300, 7, 212}};
// Designated initialisers have to follow the order of PageLayout's members. A member not named
// here, such as extra, takes its default.
inline constexpr PageLayout kGlowPage{.sliders = kGlowSliders,
                                      .combos = kGlowCombos,
                                      .render_settings = offsetof(tGLOWPROPS, renderSettings),
                                      .key_field = offsetof(tGLOWPROPS, size)};

struct GlowTraits : SingleEffectTraits {
  using Props = tGLOWPROPS;
  using Interface = IGlow;
  static constexpr CLSID kClsid = CLSID_Glow;
  static constexpr CLSID kPageClsid = CLSID_GlowPP;
  static constexpr const PageLayout& kPage = kGlowPage;
  static constexpr int kPresetCount = kGlowPresetCount;
  // Of the blur, grain, letterbox and glow traits, just these set this flag.
  static constexpr bool kSecondBufferAtStart = true;
  static const Props* Presets() { return kGlowPresets; }
  static void Interpolate(Props& out, const Props& a, const Props& b, double t) { InterpolateGlow(out, a, b, t); }
  static Props Sanitize(const Props& p) { return SanitizeGlow(p); }
  // The text depends on the settings alone, so the float, which the grain's version uses as the
  // progress, stays unnamed.
  static std::string SettingsText(const Props& p, float) { return GlowSettingsText(p); }
  // The glow blends straight into the frame; no store follows.
  static bool Render(SingleEffectFrame& f, const Props& p) {
    // A failed load ends the render before the buffer is used, and the caller learns of it through
    // the false.
    if (!f.Load()) return false;
    RenderGlow(*f.buffer, p, f.view);
    return true;
  }
};

using CGlow = CSingleEffect<GlowTraits>;
using CGlowPP = CSingleEffectPP<GlowTraits>;

}  // namespace singlefx
