// The entry point of every effect-library DLL: it keeps the module handle for
// the library constructor. The imaging primitives need no processor dispatch
// at load.
#include <windows.h>

#include "effectlib/framework/library_services.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) effectlib::LibraryModule() = module;
  return TRUE;
}
