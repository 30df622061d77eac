// Gaspeth.dll: the entry point keeps the module handle; the only export makes
// a library object.
#include <windows.h>

#include "effectlib/motion/gaspeth.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  // The imaging primitives need no processor dispatch at load.
  if (reason == DLL_PROCESS_ATTACH) gaspeth::SetModule(instance);
  return TRUE;
}

extern "C" effectlib::IEffectLibrary* GetEffectsLibrary() { return gaspeth::NewLibrary(); }
