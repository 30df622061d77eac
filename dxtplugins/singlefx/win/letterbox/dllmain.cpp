// Calvora_Letterbox.dll's entry point and COM exports.
#include "dxtplugins/singlefx/win/letterbox/letterbox_effect.h"
#include "dxtplugins/singlefx/win/letterbox/letterbox_pp.h"

namespace {
const fx::com::ObjectMapEntry kObjectMap[] = {
    fx::com::ObjectEntry<singlefx::CLetterbox>(),
    fx::com::ObjectEntry<singlefx::CLetterboxPP>(),
};
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    fx::com::ThisModule().Init(kObjectMap, instance, &singlefx::LIBID_LetterboxLib);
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
