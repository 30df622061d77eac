// The COM shell of every transform plug-in: an effect class on CDXBaseNTo1
// and the host SDK's record, and its property page. A plug-in writes
//
//   class CPlugin : public fx::dxt::PluginEffect<CPlugin, IPlugin, tPROPS, &CLSID_Plugin, &CLSID_PluginPP> {
//    public:
//     CPlugin() : PluginEffect(kSettings, kPresets, IDS_PRESET_FIRST, kPresetCount) {}
//    protected:
//     HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;
//   };
//   class CPluginPP : public fx::dxt::PluginPage<CPluginPP, tPROPS, &CLSID_PluginPP> {
//    public:
//     CPluginPP() : PluginPage(kPresets[0]) {}
//     void ShowProps();  // the controls from m_props
//     BOOL OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);  // its own controls
//   };
//
// and names both classes to FX_COM_SERVER (platform/com/server_exports.h).
// The work routine takes its surfaces with LockSurfaces and hands the views
// to its portable kernel.
#pragma once

#include <windows.h>
#include <comcat.h>
#include <objsafe.h>
#include <ocidl.h>

#include <span>

#include "platform/com/com.h"
#include "platform/com/dispatch.h"
#include "platform/com/persist.h"
#include "platform/com/property_page.h"
#include "platform/dxt/dxbase.h"
#include "platform/dxt/locked_surfaces.h"
#include "platform/hostsdk/sf_video_plugin.h"
#include "platform/hostsdk/sfvideo.h"

namespace fx::dxt {

// The DirectX image-transform category {C501EDBE-9E70-11D1-9053-00C04FD9189D}.
inline constexpr CATID CATID_DXImageTransform = {0xc501edbe, 0x9e70, 0x11d1, {0x90, 0x53, 0x00, 0xc0, 0x4f, 0xd9, 0x18, 0x9d}};

// The implemented categories of every effect class: the image-transform one.
inline std::span<const CATID> TransformCategories() {
  static const CATID categories[] = {CATID_DXImageTransform};
  return categories;
}

// The settings an effect class's constructor makes. Every plug-in also takes
// option flags 12 (inputs of one size, centred) and the band limit 1, and one
// without inputs works in place.
struct TransformSettings {
  ULONG inputs;    // maximum and required input count
  float duration;  // IDXEffect duration
  int32_t kind;    // plug-in information: 2 filter, 5 transition
  int32_t flags;   // plug-in information flags
};

// The effect class T: bases in the host's order, the interface table, the
// registration facts (registry script kScript, the transform category, the
// page) and IDXEffect. T supplies WorkProc and, where keys are interpolated,
// InterpolateProps.
template <class T, class IPluginT, class tPLUGINPROPS, const CLSID* kClsid, const CLSID* kPageClsid, UINT kScript = 101>
class PluginEffect : public CDXBaseNTo1,
                     public fx::com::IDispatchImpl<IPluginT>,
                     public fx::com::IObjectSafetyImpl2,
                     public fx::com::IPersistStorageImpl<T>,
                     public fx::com::ISpecifyPropertyPagesImpl<T>,
                     public fx::com::IPersistPropertyBagImpl<T>,
                     public CSFVideoPlugin<tPLUGINPROPS>,
                     public fx::com::CComCoClass<T, kClsid> {
 public:
  static constexpr UINT kRegistryId = kScript;
  static std::span<const CATID> ImplementedCategories() { return TransformCategories(); }
  static const CLSID& GetPropertyPageClsid() { return *kPageClsid; }
  static const fx::com::InterfaceEntry* Interfaces() {
    using namespace fx::com;
    static const InterfaceEntry table[] = {
        Entry<T, ISfVideoPluginExtension>(),
        Entry<T, IDXTSfAutomation>(),
        Entry<T, IStaticFilterPreset>(),
        Entry<T, IPersistStreamInit>(),
        Entry<T, ISfExchangeProps<tPLUGINPROPS>>(),
        Entry<T, IPluginT>(),
        Entry<T, IDispatch, IPluginT>(),
        Aggregate<T, CDXBaseNTo1, &CDXBaseNTo1::m_cpUnkMarshaler>(IID_IMarshal),
        Entry<T, IDXEffect, IPluginT>(),
        Entry<T, IObjectSafety>(),
        Entry<T, IPersistStorage>(),
        Entry<T, ISpecifyPropertyPages>(),
        Entry<T, IPersistPropertyBag>(),
        Chain<T, CDXBaseNTo1>(),
        {}};
    return table;
  }
  FX_IDXEFFECT_METHODS(0)

 protected:
  // Presets with names from string `first_string` on.
  PluginEffect(const TransformSettings& settings, const tPLUGINPROPS* presets, UINT first_string, LONG count)
      : CSFVideoPlugin<tPLUGINPROPS>(presets, fx::com::ThisModule().GetModuleInstance(), first_string, count,
                                     *kClsid) {
    m_ulMaxInputs = m_ulNumInRequired = settings.inputs;
    if (settings.inputs == 0) m_dwMiscFlags |= kMiscInPlace;
    m_dwOptionFlags = 12;
    m_Duration = settings.duration;
    m_ulMaxImageBands = 1;
    this->m_pluginInfo.kind = settings.kind;
    this->m_pluginInfo.maxInputs = this->m_pluginInfo.requiredInputs = static_cast<int32_t>(settings.inputs);
    this->m_pluginInfo.flags = settings.flags;
  }

  // The output and the plan's inputs locked for the work routine.
  HRESULT LockSurfaces(const DXWorkInfo& info, const LockPlan& plan, LockedSurfaces& surfaces) const {
    IDXSurface* const inputs[] = {InputSurface(0), InputSurface(1)};
    return surfaces.Lock(OutputSurface(), inputs, info, plan);
  }
};

// The object's record exchange (one reference), or null without an object or interface.
template <class tPLUGINPROPS>
ISfExchangeProps<tPLUGINPROPS>* ExchangeOf(IUnknown* object) {
  ISfExchangeProps<tPLUGINPROPS>* x = nullptr;
  if (object) object->QueryInterface(fx::com::IidOf<ISfExchangeProps<tPLUGINPROPS>>(), reinterpret_cast<void**>(&x));
  return x;
}

// Resource ids of a page class.
struct PageResources {
  UINT dialog;
  UINT title, help_file, doc_string;  // strings of the page information
  UINT script;                        // registry script
};
// The minimal plug-ins' page: dialog 106, strings 102 to 104, script 105
// (their ids in plugin_resource.h; the effect's script is 101).
inline constexpr PageResources kPluginPageResources{106, 102, 103, 104, 105};

// The page class T over a copy of the object's record, m_props: the page
// information, Apply, and the page protocol of the host SDK (the control
// parent style, change notices to command 0x7f00 while the window lives, a
// reload on that command). T supplies ShowProps (the controls from m_props),
// and where it has them InitControls (set-up at WM_INITDIALOG, before the
// first reload) and OnPageMessage (every other message; TRUE when handled).
template <class T, class tPLUGINPROPS, const CLSID* kClsid, const PageResources& kIds = kPluginPageResources>
class PluginPage : public fx::com::CComObjectRoot,
                   public fx::com::IPropertyPageImpl<T>,
                   public fx::com::CDialogImpl<T>,
                   public fx::com::CComCoClass<T, kClsid> {
 public:
  static constexpr UINT IDD = kIds.dialog;
  static constexpr UINT kTitleId = kIds.title;
  static constexpr UINT kHelpFileId = kIds.help_file;
  static constexpr UINT kDocStringId = kIds.doc_string;
  static constexpr UINT kRegistryId = kIds.script;
  static constexpr UINT kReload = 0x7f00;  // WM_COMMAND id of the record's change
  static const fx::com::InterfaceEntry* Interfaces() {
    static const fx::com::InterfaceEntry table[] = {fx::com::Entry<T, IPropertyPage>(), {}};
    return table;
  }

  STDMETHOD(Apply)() override {
    WithExchange([&](Exchange& x) { x.SetProps(&m_props); });
    this->m_bDirty = FALSE;
    return S_OK;
  }

  BOOL ProcessWindowMessage(HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    T& page = static_cast<T&>(*this);
    switch (msg) {
      case WM_STYLECHANGING:
        return fx::com::AddControlParent(msg, wp, lp);
      case WM_INITDIALOG:
        page.InitControls();
        NotifyMe(kReload);
        Reload();
        result = TRUE;
        return TRUE;
      case WM_DESTROY:
        NotifyMe(0);
        return TRUE;
      case WM_COMMAND:
        if (LOWORD(wp) == kReload) {
          Reload();
          return TRUE;
        }
        break;
    }
    return page.OnPageMessage(msg, wp, lp, result);
  }

 protected:
  explicit PluginPage(const tPLUGINPROPS& initial) : m_props(initial) {}

  void InitControls() {}
  BOOL OnPageMessage(UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }

  // The object's record into the copy (kept without an object), then the controls.
  void Reload() {
    WithExchange([&](Exchange& x) { x.GetProps(&m_props); });
    static_cast<T*>(this)->ShowProps();
  }
  // A modal box from dialog template `dialog` that any command closes.
  void ShowAboutBox(UINT dialog) {
    DialogBoxParamW(fx::com::ThisModule().GetResourceInstance(), MAKEINTRESOURCEW(dialog), this->m_hWnd,
                    &CloseOnCommand, 0);
  }
  // The page window with the command to post it (0: none).
  void NotifyMe(UINT command) {
    WithExchange([&](Exchange& x) { x.SetNotifyWindow(this->m_hWnd, command); });
  }

  tPLUGINPROPS m_props;

 private:
  using Exchange = ISfExchangeProps<tPLUGINPROPS>;
  static INT_PTR CALLBACK CloseOnCommand(HWND dialog, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    EndDialog(dialog, 0);
    return TRUE;
  }
  // f on the first object's record exchange, when it has one.
  template <class F>
  void WithExchange(F f) {
    if (Exchange* x = ExchangeOf<tPLUGINPROPS>(this->m_pObject)) {
      f(*x);
      x->Release();
    }
  }
};

}  // namespace fx::dxt
