/*
 * Locates the plug-in's dialog among the top-level windows and sends it WM_COPYDATA messages. The
 * parent process id is taken once, in the constructor, from a process snapshot, and Find then
 * enumerates afresh at each call, so a dialog that has opened or closed since is noticed.
 */
#include "veskerlib/win/plugin_link.h"

#include <tlhelp32.h>

#include <cstring>

namespace veskerlib {

namespace {

struct Search {
  DWORD owner;
  HWND found;
};

BOOL CALLBACK Consider(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  char cls[16] = {}, title[32] = {};
  // The 20-character title fits its 32-byte buffer; a longer title is cut at 31 characters and so
  // cannot compare equal.
  if (GetClassNameA(hwnd, cls, sizeof cls) == 0 || std::strcmp(cls, kLinkClass) != 0) return TRUE;
  if (GetWindowTextA(hwnd, title, sizeof title) == 0 || std::strcmp(title, kLinkTitle) != 0) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != s->owner) return TRUE;
  s->found = hwnd;
  // FALSE ends the enumeration, so the first match wins.
  return FALSE;
}

}  // namespace

PluginLink::PluginLink() : owner_(ParentProcessId()) {}

DWORD PluginLink::ParentProcessId() {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return 0;
  const DWORD self = GetCurrentProcessId();
  DWORD parent = 0;
  PROCESSENTRY32 e{};
  e.dwSize = sizeof e;
  for (BOOL more = Process32First(snap, &e); more; more = Process32Next(snap, &e)) {
    if (e.th32ProcessID == self) {
      parent = e.th32ParentProcessID;
      break;
    }
  }
  CloseHandle(snap);
  return parent;
}

HWND PluginLink::Find() const {
  if (owner_ == 0) return nullptr;
  Search s{owner_, nullptr};
  EnumWindows(Consider, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

bool PluginLink::Send(HWND link, HWND from, uint32_t code, const std::string& path) {
  COPYDATASTRUCT cds{};
  cds.dwData = code;
  if (!path.empty()) {
    // The terminating NUL travels too: "a.k" gives cbData 4.
    cds.cbData = static_cast<DWORD>(path.size() + 1);
    cds.lpData = const_cast<char*>(path.c_str());
  }
  DWORD_PTR answer = 0;
  return SendMessageTimeoutA(link, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&cds),
                             SMTO_NORMAL | SMTO_ABORTIFHUNG, kLinkTimeoutMs, &answer) != 0;
}

}  // namespace veskerlib
