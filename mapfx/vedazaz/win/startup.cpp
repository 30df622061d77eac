/*
 * Passes the portable core what it needs from Windows: a registry, a program folder and a worker
 * count.
 */
#include "mapfx/vedazaz/win/startup.h"

#include <string>

#include "mapfx/core/effect/app.h"
#include "mapfx/core/effect/win/registry_win.h"
#include "mapfx/core/kernels/bands.h"

namespace {

bool EntryExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

void FxStartUp(HMODULE module) {
  static FxWinRegistry registry;
  FxSetRegistry(&registry);
  char path[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  // A length of 0 means failure and MAX_PATH a cut-off path; both give an empty path.
  std::string modulePath = (n > 0 && n < MAX_PATH) ? std::string(path, n) : std::string();
  FxProgramFolder = FxFindProgramFolder(modulePath, EntryExists);
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  FxWorkerCount.store(FxClampWorkerCount(static_cast<long>(info.dwNumberOfProcessors)));
}
