// Native builds have no help viewer and no module paths.
#include "effectlib/framework/library_services.h"

namespace effectlib {

namespace {
class NoPlatform final : public LibraryServices::Platform {
 public:
  std::string ModulePath(HMODULE) override { return std::string(); }
  intptr_t OpenHelp(HWND, const std::string&, int) override { return 0; }
};
}  // namespace

LibraryServices& LibraryServices::Instance() {
  static NoPlatform platform;
  static LibraryServices services(platform);
  return services;
}

}  // namespace effectlib
