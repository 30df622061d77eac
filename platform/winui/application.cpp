/*
 * Publishes the application object, derives paths from its module and drives the message loop. The
 * constructor stores the object in g_current, so the one constructed last is what Current returns.
 * Run alternates between dispatching messages and OnIdle, then calls ExitInstance once the loop
 * ends.
 */
#include "platform/winui/application.h"

#include <shellapi.h>

namespace winui {

namespace {
Application* g_current = nullptr;
}

Application::Application(HMODULE module) : module_(module ? module : Window::Module()) { g_current = this; }

Application::~Application() {
  // A later application may have replaced the pointer, and its entry must survive this destructor.
  if (g_current == this) g_current = nullptr;
}

Application* Application::Current() { return g_current; }

bool Application::EnsureInitialised() {
  // Failure is stored as 2, so InitInstance is not tried again after it has returned false.
  if (init_state_ == 0) init_state_ = InitInstance() ? 1 : 2;
  return init_state_ == 1;
}

std::string Application::ModulePath() const {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(module_, path, MAX_PATH);
  // GetModuleFileNameA returns 0 on failure and MAX_PATH when the path was cut; both give an empty
  // string, not a partial path.
  return std::string(path, n < MAX_PATH ? n : 0);
}

std::string Application::ModuleFolder() const {
  const std::string p = ModulePath();
  const size_t slash = p.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

std::string Application::HelpFilePath() const {
  std::string p = ModulePath();
  const size_t slash = p.find_last_of("\\/");
  const size_t dot = p.rfind('.');
  // Only a dot after the last slash starts an extension: "C:\a.b\tool" becomes "C:\a.b\tool.hlp",
  // with the folder's dot left alone.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.erase(dot);
  return p + ".hlp";
}

void Application::WinHelp(DWORD_PTR, UINT) {
  const std::string folder = ModuleFolder() + "\\help";
  ShellOpen(folder + "\\help.htm", folder);
}

void Application::ShellOpen(const std::string& file, const std::string& folder) {
  ShellExecuteA(nullptr, "open", file.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
}

std::vector<std::string> Application::Arguments() const {
  std::vector<std::string> all = SplitCommandLine(GetCommandLineA());
  if (!all.empty()) all.erase(all.begin());
  return all;
}

void Application::OnIdle() {
  if (main_frame_ && main_frame_->hwnd()) main_frame_->UpdateToolBar();
}

int Application::Run() {
  MSG msg{};
  bool idle = true;
  for (;;) {
    // PM_NOREMOVE leaves the message for GetMessageA. Clearing idle afterwards limits OnIdle to
    // one call per dispatched message, so the loop then blocks instead of spinning.
    if (idle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      OnIdle();
      idle = false;
    }
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    // Zero means WM_QUIT and -1 an error; both end the loop.
    if (got <= 0) break;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    idle = true;
  }
  const int code = ExitInstance();
  return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : code;
}

}  // namespace winui
