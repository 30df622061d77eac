// Vedazaz.dll: the exported functions come from mapfx_vedazaz (see Vedazaz.def).
#include <windows.h>

#include "mapfx/core/vesker/win/vesker_resource.h"
#include "mapfx/vedazaz/win/startup.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    FxStartUp(instance);
    FxInstallVeskerResource(instance, 497);
  }
  return TRUE;
}
