// The entry point and the four COM exports of an in-process server whose
// module is fx::com::ThisModule(). Used once per DLL, at namespace scope:
//   FX_COM_SERVER(LIBID_MAINLib, CPlugin, CPluginPP)     the classes' object map
//   FX_COM_SERVER_EXPORTS(kObjectMap, LIBID_MAINLib)     a map of one's own
//   FX_COM_CLASS_EXPORTS()                                 with a DllMain of one's own
// DllMain initialises the module with the object map and LIBID on process
// attach and turns thread notices off; it ends the module on detach.
#pragma once

#include <windows.h>

#include "platform/com/com.h"

namespace fx::com {
// The object map of the classes T, in order.
template <class... T>
inline const ObjectMapEntry kObjectMapOf[] = {ObjectEntry<T>()...};
}  // namespace fx::com

#define FX_COM_SERVER(libid, ...) FX_COM_SERVER_EXPORTS((fx::com::kObjectMapOf<__VA_ARGS__>), libid)

#define FX_COM_SERVER_EXPORTS(object_map, libid)                                                             \
  extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {                                 \
    if (reason == DLL_PROCESS_ATTACH) {                                                                      \
      fx::com::ThisModule().Init(object_map, instance, &(libid));                                            \
      DisableThreadLibraryCalls(instance);                                                                   \
    } else if (reason == DLL_PROCESS_DETACH) {                                                               \
      fx::com::ThisModule().Term();                                                                          \
    }                                                                                                        \
    return TRUE;                                                                                             \
  }                                                                                                          \
  FX_COM_CLASS_EXPORTS()

// The four COM exports alone, for a server with a DllMain of its own.
#define FX_COM_CLASS_EXPORTS()                                                                               \
  STDAPI DllCanUnloadNow() { return fx::com::ThisModule().GetLockCount() == 0 ? S_OK : S_FALSE; }            \
  STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {                                         \
    return fx::com::ThisModule().GetClassObject(clsid, iid, out);                                            \
  }                                                                                                          \
  STDAPI DllRegisterServer() { return fx::com::ThisModule().RegisterServer(TRUE); }                          \
  STDAPI DllUnregisterServer() { return fx::com::ThisModule().UnregisterServer(TRUE); }
