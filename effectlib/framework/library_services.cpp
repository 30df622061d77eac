#include "effectlib/framework/library_services.h"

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

bool LibraryServices::Initialize(HMODULE module, const void* /*library*/, const char* help_file) {
  if (initialised_) return false;
  initialised_ = true;
  module_ = module;
  folder_ = ModuleFolderOf(platform_.ModulePath(module));
  if (folder_.size() > kMaxFolder) folder_.clear();
  help_file_ = help_file != nullptr ? std::string(help_file).substr(0, kMaxHelpName) : std::string();
  return true;
}

intptr_t LibraryServices::ShowHelp(HWND parent, int context_id) {
  if (!initialised_ || help_file_.empty()) return 0;
  return platform_.OpenHelp(parent, HelpPath(), context_id);
}

}  // namespace effectlib
