// EffectLibraryLoader: the adapter module's effect library, loaded by full
// path beside the module at process attach, its root object kept for the
// life of the process. Readers take no lock: the root is written only at
// attach and at exit.
#pragma once

#include <windows.h>

#include <span>

#include "effectlib/framework/protocol.h"
#include "platform/com/com.h"

namespace effecthost {

class EffectLibraryLoader {
 public:
  constexpr EffectLibraryLoader() = default;
  EffectLibraryLoader(const EffectLibraryLoader&) = delete;
  EffectLibraryLoader& operator=(const EffectLibraryLoader&) = delete;
  // The exit routine.
  ~EffectLibraryLoader() { Unload(); }

  // Keeps the instance; loads `file_name` from this module's folder. False
  // when the path cannot be made (no backslash, past 260 bytes) or Load fails.
  bool LoadBesideModule(HINSTANCE instance, const char* file_name);
  // Unload, then LoadLibraryA (path) and its GetEffectsLibrary, whose answer
  // becomes the root (a null root still gives true). False without a module
  // or the export (the module then stays until the next Unload), and for a
  // path without a backslash, which the search order would resolve.
  bool Load(const char* path);
  // Forgets the root without releasing it and the export; frees the module,
  // except when the process is terminating (see AtProcessDetach). True.
  bool Unload();
  // At DLL_PROCESS_DETACH: `terminating` (a non-null reserved argument) keeps
  // the exit routine from calling FreeLibrary under the loader lock while the
  // process ends; a dynamic unload still frees the library.
  void AtProcessDetach(bool terminating) { terminating_ = terminating; }

  ::effectlib::IEffectLibrary* Root() const { return root_; }

 private:
  ::effectlib::IEffectLibrary* root_ = nullptr;
  HMODULE library_ = nullptr;
  HINSTANCE instance_ = nullptr;
  ::effectlib::GetEffectsLibraryFn entry_ = nullptr;
  bool terminating_ = false;
};

// This module's loader.
EffectLibraryLoader& TheLoader();

// An adapter DLL's DllMain: at attach the COM module with its class map
// (scripts in code page 936), the library beside the module and the control
// classes; at detach the reverse.
BOOL AdapterDllMain(HINSTANCE instance, DWORD reason, LPVOID reserved, std::span<const fx::com::ObjectMapEntry> map,
                    const GUID* libid, const char* library);

}  // namespace effecthost
