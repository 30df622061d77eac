// The COM class and the page the five single-effect plug-ins share, as
// templates over the effect's traits, on the transform plug-in shell:
//
//   struct Traits : SingleEffectTraits {
//     using Props = t...PROPS;            // the stored record
//     using Interface = I...;             // the dual interface (IDXEffect and nothing more)
//     static constexpr CLSID kClsid, kPageClsid;
//     static const Props* Presets(); static constexpr int kPresetCount;
//     static void Interpolate(Props& out, const Props& a, const Props& b, double t);
//     static Props Sanitize(const Props& stored);
//     static std::string SettingsText(const Props& p, float progress);
//     // The effect's own work on the frame (normally Load, work, Store);
//     // false when it left the frame as it came (no overlay then).
//     static bool Render(SingleEffectFrame& frame, const Props& p);
//   };
//
// The resources of every DLL have the ids of single_effect_resource.h.
#pragma once

#include <string>

#include "dxtplugins/singlefx/win/single_effect.h"
#include "dxtplugins/singlefx/win/single_effect_resource.h"
#include "dxtplugins/singlefx/win/skinned_page.h"
#include "platform/dxt/plugin_shell.h"

namespace singlefx {

// What the traits of most effects say alike.
struct SingleEffectTraits {
  static constexpr bool kSecondBufferAtStart = false;  // the glow sizes two buffers at construction
  static void StartupFailure(const char*) {}           // the notice when a buffer cannot be had
};

// No input: the output is read and written in place.
constexpr fx::dxt::TransformSettings kSingleEffectSettings{.inputs = 0, .duration = 0.5f, .kind = 2, .flags = 1};
// The output with plain samples.
constexpr fx::dxt::LockPlan kSingleEffectSurfaces{.premultiplied = false};
inline constexpr fx::dxt::PageResources kSingleEffectPage{IDD_EFFECTPP, IDS_TITLE, IDS_HELPFILE, IDS_DOCSTRING,
                                                          IDR_EFFECTPP};

template <class Traits>
class CSingleEffect
    : public fx::dxt::PluginEffect<CSingleEffect<Traits>, typename Traits::Interface, typename Traits::Props,
                                   &Traits::kClsid, &Traits::kPageClsid, IDR_EFFECT> {
 public:
  using Props = typename Traits::Props;

  CSingleEffect()
      : CSingleEffect::PluginEffect(kSingleEffectSettings, Traits::Presets(), IDS_PRESET_FIRST, Traits::kPresetCount) {
    // A PAL frame needs no allocation.
    if (!m_buffers[0].Load(720, 576)) Traits::StartupFailure("Bad Startup A");
    if constexpr (Traits::kSecondBufferAtStart) {
      if (!m_buffers[1].Load(720, 576)) Traits::StartupFailure("Bad Startup B");
    }
  }

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL*) override {
    const Props props = Traits::Sanitize(this->GetCurrentProps());
    fx::dxt::LockedSurfaces s;
    const HRESULT hr = this->LockSurfaces(info, kSingleEffectSurfaces, s);
    if (FAILED(hr)) return hr;
    SingleEffectFrame frame{s.Output(), s.OutputInfo(), &m_buffers[0]};
    if (!frame.view.empty() && Traits::Render(frame, props) && props.renderSettings == 1)
      DrawSettingsOverlay(frame.view, Traits::SettingsText(props, this->Progress()));
    return s.Unlock();
  }
  void InterpolateProps(Props* out, const Props* a, const Props* b, double t) override {
    Traits::Interpolate(*out, *a, *b, t);
  }

 private:
  CImageBuffer m_buffers[3];  // the work routines use the first
  fx::dxt::GdiplusSession m_gdiplus;
};

// The page: the skinned page of the effect's layout (Traits::kPage).
template <class Traits>
class CSingleEffectPP : public fx::dxt::PluginPage<CSingleEffectPP<Traits>, typename Traits::Props,
                                                   &Traits::kPageClsid, kSingleEffectPage> {
 public:
  CSingleEffectPP()
      : CSingleEffectPP::PluginPage(Traits::Presets()[0]), m_skin(Traits::kPage, &this->m_props, sizeof this->m_props) {}

  void InitControls() {
    m_skin.Init(this->m_hWnd, this->m_pObject, [this] { this->Apply(); });
  }
  void ShowProps() { m_skin.Show(); }
  BOOL OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) { return m_skin.OnMessage(msg, wp, lp, result); }

 private:
  SkinnedPage m_skin;
};

}  // namespace singlefx
