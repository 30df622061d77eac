/*
 * Loads DLLs by absolute path, releases them, and finds the running program's folder.
 * PinnedDeliverable keeps a Module on the heap for its own lifetime.
 */
#include "testhost/win/module.h"

#include "testhost/deliverables.h"

#include <filesystem>

namespace fxhost {

std::string ProgramFolder() {
  char path[MAX_PATH * 2] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  // A return value equal to the buffer size means the path was cut off.
  if (n == 0 || n >= sizeof path) return ".";
  return std::filesystem::path(path).parent_path().string();
}

PinnedDeliverable::PinnedDeliverable(const std::string& path) {
  auto* module = new Module;
  std::string ignored;
  if (module->Load(path, ignored)) handle_ = module;
  else delete module;
}

PinnedDeliverable::~PinnedDeliverable() { delete static_cast<Module*>(handle_); }

bool Module::Load(const std::string& path, std::string& error) {
  // The old DLL goes first, so a failed load leaves the object empty.
  Unload();
  std::error_code ec;
  std::string full = std::filesystem::absolute(path, ec).string();
  if (ec) full = path;
  // This flag needs an absolute path, hence the conversion above.
  handle_ = LoadLibraryExA(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!handle_) {
    error = "cannot load " + full + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  return true;
}

void Module::Unload() {
  if (handle_) FreeLibrary(handle_);
  handle_ = nullptr;
}

}  // namespace fxhost
