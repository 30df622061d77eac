// The help viewer on Windows: HTML Help's HtmlHelpA from the HTML Help
// control, loaded by full path (its registered server path, else the system
// folder), never by bare name. A failed load is not retried.
#include <windows.h>

#include <mutex>

#include "effectlib/framework/library_services.h"

namespace effectlib {

namespace {

using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
constexpr UINT kHelpContext = 15;  // HH_HELP_CONTEXT

// An empty result covers a missing key, a value that is not a string and a path without a drive
// letter; the caller then falls back to the system folder.
std::string RegisteredControlPath() {
  HKEY key = nullptr;
  const char* sub = "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, sub, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::string();
  char path[MAX_PATH] = {};
  // One byte is held back because registry strings may be stored without a final zero: the query
  // can fill 259 of the 260 bytes and the last stays zero.
  DWORD size = sizeof(path) - 1;
  DWORD type = 0;
  std::string result;
  if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    path[sizeof(path) - 1] = '\0';
    char expanded[MAX_PATH] = {};
    // A path must have ':' in second place, as in C:\x.ocx; a bare hhctrl.ocx, which would start a
    // library search, is dropped.
    if (ExpandEnvironmentStringsA(path, expanded, MAX_PATH) > 0 && expanded[1] == ':') result = expanded;
  }
  RegCloseKey(key);
  return result;
}

// The module stays loaded, since the returned pointer leads into its code.
HtmlHelpFn LoadHtmlHelp() {
  std::string path = RegisteredControlPath();
  HMODULE control = path.empty() ? nullptr : LoadLibraryA(path.c_str());
  if (control == nullptr) {
    char system[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryA(system, MAX_PATH);
    // The 16 spare characters hold the 11 of the backslash and file name plus the final zero.
    if (n > 0 && n < MAX_PATH - 16) control = LoadLibraryA((std::string(system) + "\\hhctrl.ocx").c_str());
  }
  if (control == nullptr) return nullptr;
  return reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(control, "HtmlHelpA")));
}

class WindowsPlatform final : public LibraryServices::Platform {
 public:
  std::string ModulePath(HMODULE module) override {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    // A path that does not fit comes back cut, with n equal to MAX_PATH, so it is refused.
    if (n == 0 || n >= MAX_PATH) return std::string();
    return std::string(path, n);
  }
  intptr_t OpenHelp(HWND owner, const std::string& path, int context_id) override {
    // Threads arriving together wait for one load, and a null result is kept too.
    std::call_once(once_, [this] { html_help_ = LoadHtmlHelp(); });
    if (html_help_ == nullptr) return 0;
    return reinterpret_cast<intptr_t>(html_help_(owner, path.c_str(), kHelpContext, static_cast<DWORD_PTR>(context_id)));
  }

 private:
  std::once_flag once_;
  HtmlHelpFn html_help_ = nullptr;
};

}  // namespace

LibraryServices& LibraryServices::Instance() {
  // Services is built on platform, so platform must be constructed first and destroyed last.
  static WindowsPlatform platform;
  static LibraryServices services(platform);
  return services;
}

}  // namespace effectlib
