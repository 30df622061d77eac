// Zarnick.dll's entry point and COM exports.
#include "dxtplugins/zarnick/win/plugin.h"
#include "dxtplugins/zarnick/win/plugin_pp.h"

namespace {
const fx::com::ObjectMapEntry kObjectMap[] = {
    fx::com::ObjectEntry<zarnick::CPlugin>(),
    fx::com::ObjectEntry<zarnick::CPluginPP>(),
};
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    fx::com::ThisModule().Init(kObjectMap, instance, &zarnick::LIBID_MAINLib);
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
