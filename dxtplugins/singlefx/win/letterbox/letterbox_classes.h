// CLetterbox and CLetterboxPP: the letterbox on the single-effect classes.
#pragma once

#include "dxtplugins/singlefx/letterbox.h"
#include "dxtplugins/singlefx/win/letterbox/ids.h"
#include "dxtplugins/singlefx/win/single_effect_class.h"

namespace singlefx {

struct LetterboxTraits : SingleEffectTraits {
  using Props = tLETTERBOXPROPS;
  using Interface = ILetterbox;
  static constexpr CLSID kClsid = CLSID_Letterbox;
  static constexpr CLSID kPageClsid = CLSID_LetterboxPP;
  static constexpr int kPresetCount = kLetterboxPresetCount;
  static const Props* Presets() { return kLetterboxPresets; }
  static void Interpolate(Props& out, const Props& a, const Props& b, double t) { InterpolateLetterbox(out, a, b, t); }
  static Props Sanitize(const Props& p) { return SanitizeLetterbox(p); }
  static std::string SettingsText(const Props& p, float) { return LetterboxSettingsText(p); }
  static void StartupFailure(const char* text) { ShowStartupFailure(text); }
  static bool Render(SingleEffectFrame& f, const Props& p) {
    if (!f.Load()) return false;
    RenderLetterbox(*f.buffer, p);
    f.Store();
    return true;
  }
};

using CLetterbox = CSingleEffect<LetterboxTraits>;
using CLetterboxPP = CSingleEffectPP<LetterboxTraits>;

}  // namespace singlefx
