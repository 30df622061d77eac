// Kaboral.dll: the entry point keeps the module handle; the one export makes
// a new library object.
#include <windows.h>

#include <new>

#include "effectlib/explosions/kaboral.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) effectlib::LibraryModule() = module;
  return TRUE;
}

extern "C" effectlib::IEffectLibrary* GetEffectsLibrary() {
  return new (std::nothrow) effectlib::kaboral::Kaboral();
}
