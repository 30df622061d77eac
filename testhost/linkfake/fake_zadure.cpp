// A stand-in for the library program in the link tests. It records how it
// was started into the file named by FAKE_LIBRARY_LOG, makes a hidden
// top-level window (with a child window), then runs the steps of the file
// named by FAKE_LIBRARY_SCRIPT, one a line, logging each:
//   send CODE [PATH]         WM_COPYDATA to the link dialog, cbData the path's length + 1 (0 without)
//   raw CODE CB [TEXT]       cbData CB over TEXT, its NUL and 'x' after it
//   unterminated CODE TEXT   cbData the length of TEXT, no NUL
//   child CODE [PATH]        as send, from the child window
//   nowindow CODE [PATH]     as send, with no window (wParam 0)
//   destroy                  destroys the main window (the program sends code 0 that way as it exits)
//   wait                     until WM_COMMAND 57665 arrives (at most a minute)
//   hold                     handle messages for a minute
//   answer                   from now on answer WM_COMMAND 57665 with code 0 before returning
//   quit                     end at once, as a killed program does
// Every WM_COMMAND it receives is logged as "command ID". Like the library
// program, it reports only to the link dialog of the process that started it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "veskerlib/win/plugin_link.h"

namespace {

std::string g_log;
bool g_exit_command = false;
bool g_answer_exit = false;

void Send(HWND from, unsigned long code, DWORD cb, const void* data);

void Log(const std::string& line) {
  if (g_log.empty()) return;
  if (FILE* f = std::fopen(g_log.c_str(), "ab")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) {
    Log("command " + std::to_string(LOWORD(wp)));
    if (LOWORD(wp) == 57665) {
      g_exit_command = true;
      if (g_answer_exit) Send(hwnd, 0, 0, nullptr);
    }
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

void Pump(DWORD ms, const bool* until) {
  const DWORD end = GetTickCount() + ms;
  while (!(until && *until) && static_cast<int>(end - GetTickCount()) > 0) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    if (until && *until) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

void Send(HWND from, unsigned long code, DWORD cb, const void* data) {
  HWND link = veskerlib::PluginLink().Find();
  if (!link) {
    Log("no link");
    return;
  }
  COPYDATASTRUCT cds{};
  cds.dwData = code;
  cds.cbData = cb;
  cds.lpData = const_cast<void*>(data);
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(link, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&cds),
                      SMTO_NORMAL, 10000, &answer);
  Log("answer " + std::to_string(answer));
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* log = std::getenv("FAKE_LIBRARY_LOG")) g_log = log;
  Log("start " + std::to_string(GetCurrentProcessId()));
  Log("argc " + std::to_string(argc));
  for (int i = 0; i < argc; ++i) Log("arg" + std::to_string(i) + " " + argv[i]);

  WNDCLASSA wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "FakeLibraryMain";
  RegisterClassA(&wc);
  HWND main = CreateWindowExA(0, wc.lpszClassName, "Fake library", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr,
                              nullptr, wc.hInstance, nullptr);
  HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, nullptr, wc.hInstance,
                               nullptr);

  std::vector<std::string> steps;
  if (const char* script = std::getenv("FAKE_LIBRARY_SCRIPT")) {
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) steps.push_back(line);
    }
  }
  for (const std::string& step : steps) {
    std::istringstream words(step);
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (verb == "send" || verb == "child" || verb == "nowindow" || verb == "raw" || verb == "unterminated") {
      std::istringstream args(rest);
      unsigned long code = 0;
      args >> code;
      DWORD cb = 0;
      if (verb == "raw") args >> cb;
      std::string text;
      std::getline(args >> std::ws, text);
      std::vector<char> data(text.begin(), text.end());
      data.push_back('\0');
      if (verb == "raw" && data.size() < cb) data.resize(cb, 'x');
      const bool plain = verb == "send" || verb == "child" || verb == "nowindow";
      if (plain) cb = text.empty() ? 0 : static_cast<DWORD>(text.size() + 1);
      if (verb == "unterminated") cb = static_cast<DWORD>(text.size());
      HWND from = verb == "child" ? child : verb == "nowindow" ? nullptr : main;
      Send(from, code, cb, plain && text.empty() ? nullptr : data.data());
    } else if (verb == "destroy") {
      DestroyWindow(main);
    } else if (verb == "wait") {
      Pump(60000, &g_exit_command);
    } else if (verb == "answer") {
      g_answer_exit = true;
    } else if (verb == "hold") {
      Pump(60000, nullptr);
    } else if (verb == "quit") {
      Log("did quit");
      ExitProcess(3);
    }
    Log("did " + step);
  }
  Log("end");
  return 0;
}
