// CLetterbox and CLetterboxPP: the letterbox on the single-effect classes.
#pragma once

#include <cstddef>

#include "dxtplugins/singlefx/letterbox.h"
#include "dxtplugins/singlefx/win/letterbox/ids.h"
#include "dxtplugins/singlefx/win/single_effect_class.h"

namespace singlefx {

// The page: its sliders (top to bottom), combo boxes and special control.
inline constexpr SliderRow kLetterboxSliders[] = {
    {231, offsetof(tLETTERBOXPROPS, crop), 0, 100, 1, 217, 209, 217},
    {230, offsetof(tLETTERBOXPROPS, ratio), 1.33, 3.00, 2, 213, 210, 213},
    {229, offsetof(tLETTERBOXPROPS, position), 0, 100, 3, 215, 216, 215},
};
// 212 is the id page_art gives the STYLE hint, the first in the letterbox's list.
inline constexpr ComboRow kLetterboxCombos[] = {{214, offsetof(tLETTERBOXPROPS, style), 300, 2, 212}};
// The fields are given as byte offsets, so they can move within the settings struct without a
// change here. The extra_hint 214 is page_art's COLOUR picture, the third from 212.
inline constexpr PageLayout kLetterboxPage{.sliders = kLetterboxSliders,
                                           .combos = kLetterboxCombos,
                                           .render_settings = offsetof(tLETTERBOXPROPS, renderSettings),
                                           .key_field = offsetof(tLETTERBOXPROPS, crop),
                                           .extra = PageExtra::ColorArea,
                                           .extra_field = offsetof(tLETTERBOXPROPS, red),
                                           .extra_hint = 214};

// The members are static and reach the class templates through the template argument. One declared
// here hides a member of the same name in SingleEffectTraits.
struct LetterboxTraits : SingleEffectTraits {
  using Props = tLETTERBOXPROPS;
  using Interface = ILetterbox;
  static constexpr CLSID kClsid = CLSID_Letterbox;
  static constexpr CLSID kPageClsid = CLSID_LetterboxPP;
  // This is a reference, so users of kPage see kLetterboxPage itself and not a copy.
  static constexpr const PageLayout& kPage = kLetterboxPage;
  static constexpr int kPresetCount = kLetterboxPresetCount;
  static const Props* Presets() { return kLetterboxPresets; }
  static void Interpolate(Props& out, const Props& a, const Props& b, double t) { InterpolateLetterbox(out, a, b, t); }
  static Props Sanitize(const Props& p) { return SanitizeLetterbox(p); }
  static std::string SettingsText(const Props& p, float) { return LetterboxSettingsText(p); }
  static void StartupFailure(const char* text) { ShowStartupFailure(text); }
  static bool Render(SingleEffectFrame& f, const Props& p) {
    if (!f.Load()) return false;
    RenderLetterbox(*f.buffer, p);
    // RenderLetterbox works on the buffer, so its result still has to be stored. The glow has no
    // such step, as it blends into the frame itself.
    f.Store();
    return true;
  }
};

using CLetterbox = CSingleEffect<LetterboxTraits>;
using CLetterboxPP = CSingleEffectPP<LetterboxTraits>;

}  // namespace singlefx
