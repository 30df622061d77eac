#include "effectlib/framework/library_services.h"

#include <utility>

namespace effectlib {

namespace {
constexpr size_t kMaxFolder = 260;
constexpr size_t kMaxHelpName = 259;
}  // namespace

HMODULE& LibraryModule() {
  static HMODULE module = nullptr;
  return module;
}

std::string ModuleFolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos) return std::string();
  return path.substr(0, cut + 1);
}

// Memory that cannot be had leaves the services as they were (no exception
// leaves the library): the next library object tries again.
bool LibraryServices::Initialize(HMODULE module, const void* /*library*/, const char* help_file) {
  if (initialised_) return false;
  try {
    std::string folder = ModuleFolderOf(platform_.ModulePath(module));
    if (folder.size() > kMaxFolder) folder.clear();
    std::string help = help_file != nullptr ? std::string(help_file).substr(0, kMaxHelpName) : std::string();
    folder_ = std::move(folder);
    help_file_ = std::move(help);
  } catch (...) {
    return false;
  }
  initialised_ = true;
  module_ = module;
  return true;
}

intptr_t LibraryServices::ShowHelp(HWND parent, int context_id) {
  if (!initialised_ || help_file_.empty()) return 0;
  try {
    return platform_.OpenHelp(parent, HelpPath(), context_id);
  } catch (...) {
    return 0;  // no memory for the path
  }
}

}  // namespace effectlib
