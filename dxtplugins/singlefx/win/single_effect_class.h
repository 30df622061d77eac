// The COM class and the page the five single-effect plug-ins share, as
// templates over the effect's traits:
//
//   struct Traits {
//     using Props = t...PROPS;            // the stored record
//     using Interface = I...;             // the dual interface (IDXEffect and nothing more)
//     static constexpr CLSID kClsid, kPageClsid;
//     static constexpr UINT kEffectScript, kPageScript, kPageDialog, kRenderSettingsBox;
//     static const Props* Presets(); static constexpr int kPresetCount;
//     static void Interpolate(Props& out, const Props& a, const Props& b, double t);
//     static Props Sanitize(const Props& stored);
//     static std::string SettingsText(const Props& p, float progress);
//     // The effect's own work on the frame (normally Load, work, Store);
//     // false when it left the frame as it came (no overlay then).
//     static bool Render(SingleEffectFrame& frame, const Props& p);
//     static constexpr bool kSecondBufferAtStart;  // the glow sizes two buffers at construction
//     static void StartupFailure(const char* text);
//   };
#pragma once

#include <span>
#include <string>

#include "dxtplugins/singlefx/win/single_effect.h"
#include "platform/com/com.h"
#include "platform/com/dispatch.h"
#include "platform/com/persist.h"
#include "platform/com/property_page.h"
#include "platform/dxt/dxbase.h"
#include "platform/dxt/plugin_shell.h"
#include "platform/hostsdk/sf_video_plugin.h"

namespace singlefx {

// String ids every single-effect DLL carries.
constexpr UINT kTitleString = 103;
constexpr UINT kHelpFileString = 104;
constexpr UINT kDocString = 105;
constexpr UINT kFirstPresetString = 106;

template <class Traits>
class CSingleEffect : public CDXBaseNTo1,
                      public fx::com::IDispatchImpl<typename Traits::Interface>,
                      public fx::com::IObjectSafetyImpl2,
                      public fx::com::IPersistStorageImpl<CSingleEffect<Traits>>,
                      public fx::com::ISpecifyPropertyPagesImpl<CSingleEffect<Traits>>,
                      public fx::com::IPersistPropertyBagImpl<CSingleEffect<Traits>>,
                      public CSFVideoPlugin<typename Traits::Props>,
                      public fx::com::CComCoClass<CSingleEffect<Traits>, &Traits::kClsid> {
 public:
  using Props = typename Traits::Props;
  using Interface = typename Traits::Interface;
  static constexpr UINT kRegistryId = Traits::kEffectScript;

  static std::span<const CATID> ImplementedCategories() { return fx::dxt::TransformCategories(); }
  static const CLSID& GetPropertyPageClsid() { return Traits::kPageClsid; }
  static const fx::com::InterfaceEntry* Interfaces() {
    return fx::dxt::PluginInterfaces<CSingleEffect<Traits>, Interface, Props>();
  }

  CSingleEffect()
      : CSFVideoPlugin<Props>(Traits::Presets(), fx::com::ThisModule().GetModuleInstance(), kFirstPresetString,
                              Traits::kPresetCount, Traits::kClsid) {
    // No input: the output is read and written in place.
    m_ulMaxInputs = 0;
    m_ulNumInRequired = 0;
    m_dwMiscFlags |= 0x1000000;
    m_dwOptionFlags = 12;
    m_Duration = 0.5f;
    m_ulMaxImageBands = 1;
    this->m_pluginInfo.kind = 2;
    this->m_pluginInfo.one = 1.0;
    this->m_pluginInfo.maxInputs = 0;
    this->m_pluginInfo.requiredInputs = 0;
    this->m_pluginInfo.flags = 1;
    // A PAL frame needs no allocation.
    if (!m_buffers[0].Load(720, 576, nullptr, 0)) Traits::StartupFailure("Bad Startup A");
    if constexpr (Traits::kSecondBufferAtStart) {
      if (!m_buffers[1].Load(720, 576, nullptr, 0)) Traits::StartupFailure("Bad Startup B");
    }
  }

  FX_IDXEFFECT_METHODS(0)

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL*) override {
    const Props props = Traits::Sanitize(this->GetCurrentProps());
    SingleEffectFrame frame;
    HRESULT hr = frame.Lock(OutputSurface(), info, m_buffers[0]);
    if (FAILED(hr)) return hr;
    if (frame.width > 0 && frame.height > 0 && Traits::Render(frame, props) && props.renderSettings == 1)
      frame.DrawOverlay(Traits::SettingsText(props, Progress()));
    return frame.Unlock();
  }
  void InterpolateProps(Props* out, const Props* a, const Props* b, double t) override {
    Traits::Interpolate(*out, *a, *b, t);
  }

 private:
  CImageBuffer m_buffers[3];  // the work routines use the first
  GdiplusSession m_gdiplus;
};

// The page: for now the render-settings box of the skinned page, with the
// page protocol (notify window, refresh on the SDK's command, apply).
template <class Traits>
class CSingleEffectPP : public fx::com::CComObjectRoot,
                        public fx::com::IPropertyPageImpl<CSingleEffectPP<Traits>>,
                        public fx::com::CDialogImpl<CSingleEffectPP<Traits>>,
                        public fx::com::CComCoClass<CSingleEffectPP<Traits>, &Traits::kPageClsid> {
 public:
  using Props = typename Traits::Props;
  using Exchange = ISfExchangeProps<Props>;
  static constexpr UINT IDD = Traits::kPageDialog;
  static constexpr UINT kTitleId = kTitleString;
  static constexpr UINT kHelpFileId = kHelpFileString;
  static constexpr UINT kDocStringId = kDocString;
  static constexpr UINT kRegistryId = Traits::kPageScript;
  static constexpr UINT kRefresh = 0x7f00;

  static const fx::com::InterfaceEntry* Interfaces() {
    static const fx::com::InterfaceEntry table[] = {
        fx::com::Entry<CSingleEffectPP<Traits>, IPropertyPage>(), {}};
    return table;
  }

  STDMETHOD(Apply)() override {
    if (Exchange* x = ExchangeOf()) {
      x->SetProps(&m_props);
      x->Release();
    }
    this->m_bDirty = FALSE;
    return S_OK;
  }

  BOOL ProcessWindowMessage(HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
      case WM_STYLECHANGING:
        return fx::com::AddControlParent(msg, wp, lp);
      case WM_INITDIALOG:
        Notify(kRefresh);
        Refresh();
        result = TRUE;
        return TRUE;
      case WM_DESTROY:
        Notify(0);
        return TRUE;
      case WM_COMMAND:
        if (LOWORD(wp) == Traits::kRenderSettingsBox) {
          m_props.renderSettings = m_props.renderSettings == 1 ? 0 : 1;
          CheckBox();
          Apply();
          return TRUE;
        }
        if (LOWORD(wp) == kRefresh) {
          Refresh();
          return TRUE;
        }
        return FALSE;
    }
    return FALSE;
  }

 private:
  Exchange* ExchangeOf() const { return fx::dxt::ExchangeOf<Props>(this->m_pObject); }
  void Notify(UINT command) {
    if (Exchange* x = ExchangeOf()) {
      x->SetNotifyWindow(this->m_hWnd, command);
      x->Release();
    }
  }
  void Refresh() {
    Exchange* x = ExchangeOf();
    if (!x) return;
    x->GetProps(&m_props);
    x->Release();
    CheckBox();
  }
  void CheckBox() {
    CheckDlgButton(this->m_hWnd, Traits::kRenderSettingsBox, m_props.renderSettings == 1 ? BST_CHECKED : BST_UNCHECKED);
  }

  Props m_props = Traits::Presets()[0];
};

}  // namespace singlefx
