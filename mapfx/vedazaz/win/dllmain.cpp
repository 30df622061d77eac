// Vedazaz.dll: the exported functions come from mapfx_core (see Vedazaz.def).
#include <windows.h>

#include "mapfx/vedazaz/win/startup.h"
#include "mapfx/vedazaz/win/vesker_resource.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    FxStartUp(instance);
    FxInstallVeskerResource(instance);
  }
  return TRUE;
}
