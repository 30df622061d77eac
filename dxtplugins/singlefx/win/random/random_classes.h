// CRandom and CRandomPP: the random motion on the single-effect classes.
#pragma once

#include <cstddef>

#include "dxtplugins/singlefx/random_motion.h"
#include "dxtplugins/singlefx/win/random/ids.h"
#include "dxtplugins/singlefx/win/single_effect_class.h"

namespace singlefx {

// The page: its sliders (top to bottom), combo boxes and special control.
inline constexpr SliderRow kRandomSliders[] = {
    {231, offsetof(tRANDOMPROPS, amount), 0, 100, 1, 213, 210, 213},
    {230, offsetof(tRANDOMPROPS, probability), 0, 100, 2, 217, 209, 217},
    {229, offsetof(tRANDOMPROPS, speed), 0, 100, 3, 215, 216, 215},
};
// The combo offers strings 300 to 305. The chosen index is stored in style as it stands, so the
// order of the strings fixes the meaning of the stored value.
inline constexpr ComboRow kRandomCombos[] = {{214, offsetof(tRANDOMPROPS, style), 300, 6, 212}};
// Moving slider 229, the speed, also stores a new seed taken from the clock. Key steps change
// probability whichever slider has the focus, because key_field names one field for the whole
// page.
inline constexpr PageLayout kRandomPage{.sliders = kRandomSliders,
                                        .combos = kRandomCombos,
                                        .render_settings = offsetof(tRANDOMPROPS, renderSettings),
                                        .key_field = offsetof(tRANDOMPROPS, probability),
                                        .seed_slider = 229,
                                        .seed_field = offsetof(tRANDOMPROPS, seed)};

// Supplies what CSingleEffect and CSingleEffectPP need for this effect. The inherited defaults
// size only the first buffer at construction and make a failure there silent.
struct RandomTraits : SingleEffectTraits {
  using Props = tRANDOMPROPS;
  using Interface = IRandom;
  static constexpr CLSID kClsid = CLSID_Random;
  static constexpr CLSID kPageClsid = CLSID_RandomPP;
  static constexpr const PageLayout& kPage = kRandomPage;
  static constexpr int kPresetCount = kRandomPresetCount;
  static const Props* Presets() { return kRandomPresets; }
  static void Interpolate(Props& out, const Props& a, const Props& b, double t) { InterpolateRandom(out, a, b, t); }
  static Props Sanitize(const Props& p) { return SanitizeRandom(p); }
  // The unnamed argument is the progress CSingleEffect passes; this text does not depend on it.
  static std::string SettingsText(const Props& p, float) { return RandomSettingsText(p); }
  // The frame's time on the host's surface record is the position on the curve.
  static bool Render(SingleEffectFrame& f, const Props& p) {
    // Returning false here skips Store and also makes WorkProc leave out the settings overlay.
    if (!f.Load()) return false;
    RenderRandom(*f.buffer, p, f.info.time);
    // Must come before the return, because the overlay is then drawn straight onto the stored
    // frame and a later Store would cover it.
    f.Store();
    return true;
  }
};

using CRandom = CSingleEffect<RandomTraits>;
using CRandomPP = CSingleEffectPP<RandomTraits>;

}  // namespace singlefx
