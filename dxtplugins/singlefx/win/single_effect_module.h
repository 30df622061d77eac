// DllMain and the four COM exports of a single-effect DLL: the module holds
// the effect class and its page.
#pragma once

#include <windows.h>

#include "platform/com/com.h"

#define FX_SINGLE_EFFECT_MODULE(Effect, Page, Libid)                                                  \
  namespace {                                                                                       \
  const fx::com::ObjectMapEntry kObjectMap[] = {fx::com::ObjectEntry<Effect>(),                     \
                                                fx::com::ObjectEntry<Page>()};                      \
  }                                                                                                 \
  extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {                        \
    if (reason == DLL_PROCESS_ATTACH) {                                                             \
      fx::com::ThisModule().Init(kObjectMap, instance, &(Libid));                                   \
      DisableThreadLibraryCalls(instance);                                                          \
    } else if (reason == DLL_PROCESS_DETACH) {                                                      \
      fx::com::ThisModule().Term();                                                                 \
    }                                                                                               \
    return TRUE;                                                                                    \
  }                                                                                                 \
  STDAPI DllCanUnloadNow() { return fx::com::ThisModule().GetLockCount() == 0 ? S_OK : S_FALSE; }   \
  STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {                                \
    return fx::com::ThisModule().GetClassObject(clsid, iid, out);                                   \
  }                                                                                                 \
  STDAPI DllRegisterServer() { return fx::com::ThisModule().RegisterServer(TRUE); }                 \
  STDAPI DllUnregisterServer() { return fx::com::ThisModule().UnregisterServer(TRUE); }
