/*
 * Carries out the session's requests with Win32 processes and windows, and feeds the dialog's
 * WM_COPYDATA records back into the session. Notices from the session go through NotifyOwner to
 * the owner window first and then to the handler. Exit is reached by a direct call, by WM_DESTROY
 * and from the destructor, so it must bear being called more than once.
 */
#include "mapfx/editor/link/win/link_dialog.h"

namespace fxlink {

bool WinLinkSystem::FileFound(const std::string& path) {
  // FindFirstFileA would expand * and ? and could report some other file.
  if (path.empty() || path.find_first_of("*?") != std::string::npos) return false;
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA(path.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool WinLinkSystem::StartProcess(const std::string& program, const std::string& command_line) {
  ReleaseProcess();
  std::vector<char> line(command_line.begin(), command_line.end());
  line.push_back('\0');
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    return false;
  }
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  pid_ = pi.dwProcessId;
  return true;
}

// Without a kept handle the process counts as ended; the zero time-out makes this a poll that does
// not block.
bool WinLinkSystem::ProcessEnded() { return !process_ || WaitForSingleObject(process_, 0) != WAIT_TIMEOUT; }

void WinLinkSystem::ReleaseProcess() {
  if (process_) CloseHandle(process_);
  process_ = nullptr;
  pid_ = 0;
}

bool WinLinkSystem::IsProcessWindow(WindowId w) {
  HWND h = reinterpret_cast<HWND>(w);
  // A child window of the program is refused too: only a window that is its own root passes.
  if (!pid_ || !IsWindow(h) || GetAncestor(h, GA_ROOT) != h) return false;
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  return pid == pid_;
}

void WinLinkSystem::ShowNormal(WindowId w) { ShowWindow(reinterpret_cast<HWND>(w), SW_SHOWNORMAL); }

void WinLinkSystem::SendExit(WindowId w) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(reinterpret_cast<HWND>(w), WM_COMMAND, kExitCommand, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                      kExitTimeoutMs, &answer);
}

LinkDialog::LinkDialog() : winui::Dialog(kLinkTemplate), session_(system_) {
  session_.SetNoticeSink([this](int notice) { NotifyOwner(notice); });
  OnMessage(WM_COPYDATA, [this](WPARAM wp, LPARAM lp) -> LRESULT {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    if (cds) session_.OnCopyData(static_cast<WindowId>(wp), cds->dwData, cds->cbData, cds->lpData);
    return TRUE;
  });
  OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) -> LRESULT {
    Exit();
    return 0;
  });
}

LinkDialog::~LinkDialog() {
  // Notices stop first, because records can still come in while Exit waits for the answer. Destroy
  // raises WM_DESTROY and so Exit again, which returns at once when the program window is no
  // longer known.
  StopNotices();
  Exit();
  Destroy();
}

bool LinkDialog::Create(HWND owner) {
  owner_ = owner;
  return winui::Dialog::Create(owner);
}

int LinkDialog::StartLibrary(const std::string& path) { return session_.StartLibrary(Programs(), path); }

void LinkDialog::NotifyOwner(int wparam) {
  if (owner_ && IsWindow(owner_)) SendMessageA(owner_, kNoticeMessage, static_cast<WPARAM>(wparam), 0);
  if (handler_) handler_(wparam, session_.current_path());
}

void LinkDialog::Exit() {
  if (!session_.program_window()) return;
  session_.SendExit();
  OnExitSent();
}

}  // namespace fxlink
