// Vovivazo.dll. Nothing heavy happens under the loader lock: attaching only
// records the module; the start-up runs at the first export call.
#include <windows.h>

#include "mapwipe/plugin/app.h"
#include "mapwipe/plugin/win/startup.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    mapwipe::AttachModule(instance);
  } else if (reason == DLL_PROCESS_DETACH && !reserved) {
    mapwipe::ExitInstance();  // a FreeLibrary, not the process's end
  }
  return TRUE;
}
