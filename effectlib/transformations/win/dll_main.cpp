// Kelvoran.dll: the entry point keeps the module handle; the one export makes
// a new library object.
#include <windows.h>

#include <new>

#include "effectlib/transformations/kelvoran.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) effectlib::LibraryModule() = module;
  return TRUE;
}

extern "C" effectlib::IEffectLibrary* GetEffectsLibrary() {
  return new (std::nothrow) effectlib::kelvoran::Kelvoran();
}
