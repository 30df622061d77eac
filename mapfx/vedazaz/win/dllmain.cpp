// Vedazaz.dll: the exported functions come from mapfx_vedazaz (see Vedazaz.def).
#include <windows.h>

#include "mapfx/core/vesker/win/vesker_resource.h"
#include "mapfx/editor/controls/win/control_window.h"
#include "mapfx/vedazaz/win/startup.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    FxStartUp(instance);
    FxInstallVeskerResource(instance, 497);
    fxeditor::InstallWindowControls();  // CFxEffect::CreateControl makes the control windows
  }
  return TRUE;
}
