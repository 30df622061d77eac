// A one-class server on the COM layer, for its tests.
#include "platform/com/com.h"
#include "platform/com/dispatch.h"
#include "platform/com/persist.h"
#include "platform/com/tests/win/probe.h"

namespace {

using namespace fx::com;

class CProbe : public CComObjectRoot,
               public IDispatchImpl<IFxProbe>,
               public IObjectSafetyImpl2,
               public CComCoClass<CProbe, &CLSID_FxProbe> {
 public:
  static constexpr UINT kRegistryId = 101;
  // The span only points at the array, so the array is static to outlive the call.
  static std::span<const CATID> ImplementedCategories() {
    static const CATID cats[] = {CATID_FxProbe};
    return cats;
  }
  static const InterfaceEntry* Interfaces() {
    // The table is handed out as a bare pointer without a length, so the empty entry must stay
    // last. IDispatch is reached by way of IFxProbe.
    static const InterfaceEntry table[] = {
        Entry<CProbe, IFxProbe>(), Entry<CProbe, IDispatch, IFxProbe>(), Entry<CProbe, IObjectSafety>(), {}};
    return table;
  }
  STDMETHOD(get_Value)(LONG* value) override {
    if (!value) return E_POINTER;
    *value = value_;
    return S_OK;
  }
  STDMETHOD(put_Value)(LONG value) override {
    value_ = value;
    return S_OK;
  }

 private:
  LONG value_ = 0;
};

const ObjectMapEntry kObjectMap[] = {ObjectEntry<CProbe>()};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    // Fills the module object that all four exports below rely on, so it has to happen at process
    // attach, before any of them can be called.
    ThisModule().Init(kObjectMap, instance, &LIBID_FxProbeLib);
    // Only process attach and detach are handled here, so thread notifications can be switched
    // off.
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    ThisModule().Term();
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) { return ThisModule().GetClassObject(clsid, iid, out); }
// Live objects and LockServer calls both hold the count above zero, and COM must then keep the DLL
// loaded.
STDAPI DllCanUnloadNow() { return ThisModule().GetLockCount() == 0 ? S_OK : S_FALSE; }
STDAPI DllRegisterServer() { return ThisModule().RegisterServer(TRUE); }
STDAPI DllUnregisterServer() { return ThisModule().UnregisterServer(TRUE); }
