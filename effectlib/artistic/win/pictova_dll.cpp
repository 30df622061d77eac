// Pictova.dll: the entry point keeps the module handle; the only export makes
// a library object.
#include <windows.h>

#include "effectlib/artistic/pictova.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  // The imaging primitives need no processor dispatch at load.
  if (reason == DLL_PROCESS_ATTACH) pictova::SetModule(instance);
  return TRUE;
}

extern "C" effectlib::IEffectLibrary* GetEffectsLibrary() { return pictova::NewLibrary(); }
