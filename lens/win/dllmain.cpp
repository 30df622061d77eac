// Burinex.dll's entry point and COM exports. The object map holds the effect
// class (script 101); the property page class of script 105 is not served
// by this module.
#include "lens/win/lens_effect.h"

namespace {
const fx::com::ObjectMapEntry kObjectMap[] = {
    fx::com::ObjectEntry<fx::lens::CLensEffect>(),
};
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    fx::com::ThisModule().Init(kObjectMap, instance, &fx::lens::LIBID_MAINLib);
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    fx::com::ThisModule().Term();
  }
  return TRUE;
}

STDAPI DllCanUnloadNow() { return fx::com::ThisModule().GetLockCount() == 0 ? S_OK : S_FALSE; }
STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return fx::com::ThisModule().GetClassObject(clsid, iid, out);
}
STDAPI DllRegisterServer() { return fx::com::ThisModule().RegisterServer(TRUE); }
STDAPI DllUnregisterServer() { return fx::com::ThisModule().UnregisterServer(TRUE); }
