// What the transform plug-ins' COM shells share: the category they register
// in and the page's look-up of its object's record exchange.
#pragma once

#include <windows.h>
#include <comcat.h>
#include <objsafe.h>
#include <ocidl.h>

#include <span>

#include "platform/com/com.h"
#include "platform/dxt/dxbase.h"
#include "platform/hostsdk/sfvideo.h"

namespace fx::dxt {

// The DirectX image-transform category {C501EDBE-9E70-11D1-9053-00C04FD9189D}.
inline constexpr CATID CATID_DXImageTransform = {0xc501edbe, 0x9e70, 0x11d1, {0x90, 0x53, 0x00, 0xc0, 0x4f, 0xd9, 0x18, 0x9d}};

// The interface table of a plug-in's effect class T (bases CDXBaseNTo1, the
// dispatch of IPluginT, the persistence and safety interfaces and
// CSFVideoPlugin<tPLUGINPROPS>), in the order the host expects.
template <class T, class IPluginT, class tPLUGINPROPS>
const fx::com::InterfaceEntry* PluginInterfaces() {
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

// The implemented categories of every effect class: the image-transform one.
inline std::span<const CATID> TransformCategories() {
  static const CATID categories[] = {CATID_DXImageTransform};
  return categories;
}

// The object's record exchange (one reference), or null without an object or interface.
template <class tPLUGINPROPS>
ISfExchangeProps<tPLUGINPROPS>* ExchangeOf(IUnknown* object) {
  ISfExchangeProps<tPLUGINPROPS>* x = nullptr;
  if (object) object->QueryInterface(fx::com::IidOf<ISfExchangeProps<tPLUGINPROPS>>(), reinterpret_cast<void**>(&x));
  return x;
}

// A page's record exchange calls: false without an exchange.
template <class tPLUGINPROPS>
bool GetObjectProps(IUnknown* object, tPLUGINPROPS& props) {
  ISfExchangeProps<tPLUGINPROPS>* x = ExchangeOf<tPLUGINPROPS>(object);
  if (!x) return false;
  const HRESULT hr = x->GetProps(&props);
  x->Release();
  return SUCCEEDED(hr);
}
template <class tPLUGINPROPS>
bool SetObjectProps(IUnknown* object, const tPLUGINPROPS& props) {
  ISfExchangeProps<tPLUGINPROPS>* x = ExchangeOf<tPLUGINPROPS>(object);
  if (!x) return false;
  const HRESULT hr = x->SetProps(&props);
  x->Release();
  return SUCCEEDED(hr);
}
template <class tPLUGINPROPS>
void SetObjectNotifyWindow(IUnknown* object, HWND window, UINT command) {
  if (ISfExchangeProps<tPLUGINPROPS>* x = ExchangeOf<tPLUGINPROPS>(object)) {
    x->SetNotifyWindow(window, command);
    x->Release();
  }
}

}  // namespace fx::dxt

#include "platform/com/property_page.h"

namespace fx::dxt {

// The page class of a minimal plug-in, T, on dialog 106 with title, help file
// and doc strings 102 to 104 and registry script 105: its interface table and
// Apply over the page copy m_props. T adds ProcessWindowMessage.
template <class T, class tPLUGINPROPS, const CLSID* kClsid>
class PluginPage : public fx::com::CComObjectRoot,
                   public fx::com::IPropertyPageImpl<T>,
                   public fx::com::CDialogImpl<T>,
                   public fx::com::CComCoClass<T, kClsid> {
 public:
  static constexpr UINT IDD = 106;
  static constexpr UINT kTitleId = 102;
  static constexpr UINT kHelpFileId = 103;
  static constexpr UINT kDocStringId = 104;
  static constexpr UINT kRegistryId = 105;
  static constexpr UINT kReload = 0x7f00;  // WM_COMMAND id of the record's change
  static const fx::com::InterfaceEntry* Interfaces() {
    static const fx::com::InterfaceEntry table[] = {fx::com::Entry<T, IPropertyPage>(), {}};
    return table;
  }
  STDMETHOD(Apply)() override {
    SetObjectProps(this->m_pObject, m_props);
    this->m_bDirty = FALSE;
    return S_OK;
  }

 protected:
  explicit PluginPage(const tPLUGINPROPS& initial) : m_props(initial) {}
  bool LoadProps() { return GetObjectProps(this->m_pObject, m_props); }
  // The page window with the command to post it (0: none).
  void NotifyMe(UINT command) { SetObjectNotifyWindow<tPLUGINPROPS>(this->m_pObject, this->m_hWnd, command); }

  tPLUGINPROPS m_props;
};

}  // namespace fx::dxt

#include "platform/com/dispatch.h"
#include "platform/com/persist.h"
#include "platform/hostsdk/sf_video_plugin.h"

namespace fx::dxt {

// The effect class of a minimal plug-in, T, with its bases in the host's
// order, registry script 101, the transform category, its page and its
// interface table. T sets its constructor settings and supplies WorkProc.
template <class T, class IPluginT, class tPLUGINPROPS, const CLSID* kClsid, const CLSID* kPageClsid>
class PluginEffect : public CDXBaseNTo1,
                     public fx::com::IDispatchImpl<IPluginT>,
                     public fx::com::IObjectSafetyImpl2,
                     public fx::com::IPersistStorageImpl<T>,
                     public fx::com::ISpecifyPropertyPagesImpl<T>,
                     public fx::com::IPersistPropertyBagImpl<T>,
                     public CSFVideoPlugin<tPLUGINPROPS>,
                     public fx::com::CComCoClass<T, kClsid> {
 public:
  static constexpr UINT kRegistryId = 101;
  static std::span<const CATID> ImplementedCategories() { return TransformCategories(); }
  static const CLSID& GetPropertyPageClsid() { return *kPageClsid; }
  static const fx::com::InterfaceEntry* Interfaces() { return PluginInterfaces<T, IPluginT, tPLUGINPROPS>(); }
  FX_IDXEFFECT_METHODS(0)

 protected:
  // Presets with names from string `first_string` on.
  PluginEffect(const tPLUGINPROPS* presets, UINT first_string, LONG count)
      : CSFVideoPlugin<tPLUGINPROPS>(presets, fx::com::ThisModule().GetModuleInstance(), first_string, count,
                                     *kClsid) {}
};

}  // namespace fx::dxt
