// The hidden dialog that the library program finds by its class ("#32770")
// and caption ("VeskerLibraryControl"): it starts the program, hears its
// WM_COPYDATA records through a LinkSession and tells its owner with
// WM_USER+1 (and the notice handler). Each plug-in derives its own dialog
// for where the program file is looked for and where the dialog sits.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "mapfx/editor/link/link_core.h"
#include "mapfx/editor/link/vesker_library.h"
#include "platform/winui/dialog.h"

namespace fxlink {

// Processes and windows through Win32. The started process's handle is kept
// until the session lets it go, so its id cannot be reused meanwhile.
class WinLinkSystem : public LinkSystem {
 public:
  WinLinkSystem() = default;
  WinLinkSystem(const WinLinkSystem&) = delete;
  WinLinkSystem& operator=(const WinLinkSystem&) = delete;
  ~WinLinkSystem() override { ReleaseProcess(); }

  // A file (not a folder) of exactly this name; names with wildcards find nothing.
  bool FileFound(const std::string& path) override;
  bool StartProcess(const std::string& program, const std::string& command_line) override;
  bool ProcessEnded() override;
  void ReleaseProcess() override;
  bool IsProcessWindow(WindowId w) override;
  void ShowNormal(WindowId w) override;
  // Sent, with a time-out so that a hung program cannot hold this thread.
  void SendExit(WindowId w) override;

  // The kept process, 0 when none.
  DWORD process_id() const { return pid_; }

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};

inline constexpr int kLinkTemplate = 8014;
inline constexpr UINT kNoticeMessage = WM_USER + 1;
// How long the exit command may wait for the program.
inline constexpr UINT kExitTimeoutMs = 5000;

class LinkDialog : public winui::Dialog, public VeskerLibrary {
 public:
  LinkDialog();
  // Sends the exit command when the program window is still known, then
  // destroys the window; no notice is given from here on.
  ~LinkDialog() override;

  // Remembers `owner` and creates the hidden dialog with it as parent.
  bool Create(HWND owner);
  // 1 when the program runs or was started, else 0.
  int StartLibrary(const std::string& path);
  // WM_USER+1 with `wparam` to the owner, and the notice handler.
  void NotifyOwner(int wparam);

  const std::string& current_path() const { return session_.current_path(); }
  void set_current_path(const std::string& path) { session_.set_current_path(path); }
  const LinkSession& session() const { return session_; }
  const WinLinkSystem& system() const { return system_; }
  HWND owner() const { return owner_; }

  bool StartOrShow(const std::string& path) override { return StartLibrary(path) == 1; }
  // The exit command to the known program window, which is then forgotten.
  void Exit() override;
  void SetNoticeHandler(NoticeHandler handler) override { handler_ = std::move(handler); }

 protected:
  // The program files to try, in order.
  virtual std::vector<std::string> Programs() const = 0;
  // After Exit sent the command.
  virtual void OnExitSent() {}
  // No notice from here on (a dialog being destroyed: the program may answer the exit command at once).
  void StopNotices() {
    handler_ = nullptr;
    owner_ = nullptr;
  }
  LinkSession& own_session() { return session_; }

 private:
  WinLinkSystem system_;
  LinkSession session_;
  HWND owner_ = nullptr;
  NoticeHandler handler_;
};

}  // namespace fxlink
