/*
 * Carries an adapter DLL through process attach and detach, and loads the effect library that sits
 * beside it. On attach, LoadBesideModule builds the full path and hands it to Load, which resolves
 * the export and calls it for the root that TheLoader().Root() later returns. Detach only records
 * how the module is ending; the static loader's destructor then does the final Unload.
 */
#include "effecthost/win/effect_library_loader.h"

#include <cstring>
#include <string>

#include "effecthost/library_path.h"
#include "effecthost/win/control_kit.h"

namespace effecthost {

namespace {
// Constant-initialised before any DllMain runs; its destructor is the exit routine.
constinit EffectLibraryLoader g_loader;
}  // namespace

EffectLibraryLoader& TheLoader() { return g_loader; }

BOOL AdapterDllMain(HINSTANCE instance, DWORD reason, LPVOID reserved, std::span<const fx::com::ObjectMapEntry> map,
                    const GUID* libid, const char* library) {
  if (reason == DLL_PROCESS_ATTACH) {
    fx::com::ThisModule().Init(map, instance, libid);
    fx::com::ThisModule().SetScriptCodePage(936);
    // A failed load does not fail the attach; Root() is then null, a case PanelPage::InitControls
    // allows for.
    TheLoader().LoadBesideModule(instance, library);
    RegisterControls(instance);
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    fx::com::ThisModule().Term();
    if (!reserved) UnregisterControls();
    TheLoader().AtProcessDetach(reserved != nullptr);
  }
  return TRUE;
}

bool EffectLibraryLoader::LoadBesideModule(HINSTANCE instance, const char* file_name) {
  instance_ = instance;
  char module[kMaxLibraryPath];
  const DWORD n = GetModuleFileNameA(instance, module, sizeof module);
  // A truncated path comes back with a length equal to the buffer size, hence >= and not >.
  if (n == 0 || n >= sizeof module) return false;
  std::string path;
  if (!LibraryPathBeside(std::string_view(module, n), file_name, path)) return false;
  return Load(path.c_str());
}

bool EffectLibraryLoader::Load(const char* path) {
  Unload();
  if (!path || !std::strchr(path, '\\')) return false;
  library_ = LoadLibraryA(path);
  if (!library_) return false;
  entry_ = reinterpret_cast<::effectlib::GetEffectsLibraryFn>(
      reinterpret_cast<void*>(GetProcAddress(library_, "GetEffectsLibrary")));
  if (!entry_) return false;
  root_ = entry_();
  return true;
}

bool EffectLibraryLoader::Unload() {
  root_ = nullptr;
  entry_ = nullptr;
  if (library_) {
    if (!terminating_) FreeLibrary(library_);
    library_ = nullptr;
  }
  return true;
}

}  // namespace effecthost
