// Vedazaz.dll: the exported functions come from mapfx_core (see Vedazaz.def).
#include <windows.h>

#include "mapfx/core/win/startup.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    FxStartUp(instance);
  }
  return TRUE;
}
