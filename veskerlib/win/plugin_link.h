// The link to the plug-in that started the program: its hidden dialog of
// class "#32770" titled "VeskerLibraryControl", and the WM_COPYDATA
// messages sent to it. Only a dialog of the process that started this one
// counts; other windows of that class and title are never sent anything.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace veskerlib {

inline constexpr const char* kLinkClass = "#32770";
inline constexpr const char* kLinkTitle = "VeskerLibraryControl";

// dwData of the messages; codes 1 and 2 carry the vesker's path.
enum LinkCode : uint32_t {
  kLinkClosing = 0,
  kLinkPreview = 1,
  kLinkApply = 2,
  kLinkExitWithoutChanges = 3,
  kLinkStarted = 4,
};

// How long one message may wait for the plug-in: long enough to keep the
// synchronous meaning, short enough that a hung plug-in cannot freeze us.
inline constexpr UINT kLinkTimeoutMs = 10000;

class PluginLink {
 public:
  PluginLink();
  // The process whose dialog counts (the parent process unless a test says otherwise).
  void SetOwnerProcess(DWORD pid) { owner_ = pid; }
  DWORD owner_process() const { return owner_; }

  // The link dialog, or null.
  HWND Find() const;
  // WM_COPYDATA with dwData `code`, cbData the path's length with its NUL
  // (0 and no data for an empty path), wParam `from`. False when the
  // plug-in did not answer in time.
  static bool Send(HWND link, HWND from, uint32_t code, const std::string& path);

  static DWORD ParentProcessId();

 private:
  DWORD owner_;
};

}  // namespace veskerlib
