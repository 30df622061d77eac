/*
 * Loads an effect library DLL and keeps its root object until Unload. A failure after the module
 * is loaded unloads it again and puts the reason in error.
 */
#include "testhost/effectlib/win/effect_library_module.h"

namespace fxhost::effectlib {

namespace {
bool IsFullPath(const std::string& p) {
  return (p.size() > 2 && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) || (p.size() > 2 && p[0] == '\\' && p[1] == '\\');
}
}  // namespace

bool EffectLibraryModule::Load(const std::string& path, std::string& error) {
  // Drops an earlier library first, so even a refused path leaves nothing loaded from before.
  Unload();
  if (!IsFullPath(path)) {
    error = "effect libraries are loaded by full path, not " + path;
    return false;
  }
  if (!module_.Load(path, error)) return false;
  auto get = module_.Proc<::effectlib::GetEffectsLibraryFn>("GetEffectsLibrary");
  if (get == nullptr) {
    error = path + " does not export GetEffectsLibrary";
    module_.Unload();
    return false;
  }
  root_ = get();
  if (root_ == nullptr) {
    error = "GetEffectsLibrary of " + path + " gave no library";
    module_.Unload();
    return false;
  }
  return true;
}

void EffectLibraryModule::Unload() {
  // Must come before the module is unloaded, because the code of Release lies in that module.
  if (root_ != nullptr) root_->Release();
  root_ = nullptr;
  module_.Unload();
}

}  // namespace fxhost::effectlib
