// The plug-in's end of the link to the library program: its command line,
// the checks on the WM_COPYDATA records it sends back, and the session of
// one started program (idle, started, its window known, ended).
//
// The program is started with "/exitp" and "/vesker" followed at once by the
// current vesker path in double quotes. It answers with WM_COPYDATA records
// (dwData the code): 4 started, 1 preview, 2 apply, 3 left without changes,
// 0 closing. Only a top-level window of the process this session started is
// heard; codes 1 and 2 carry a path of 1 to 261 bytes with its NUL inside.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fxlink {

inline constexpr const char* kLinkTitle = "VeskerLibraryControl";
inline constexpr const char* kProgramFileName = "Zadure.exe";

// dwData of the program's records.
inline constexpr uint32_t kCodeClosing = 0;
inline constexpr uint32_t kCodePreview = 1;
inline constexpr uint32_t kCodeApply = 2;
inline constexpr uint32_t kCodeLeft = 3;
inline constexpr uint32_t kCodeStarted = 4;
// Largest cbData of a path record: 260 characters and the NUL.
inline constexpr uint32_t kMaxPathData = 261;

// wParam of the notices (WM_USER+1) to the owner.
inline constexpr int kNoticePreview = 0;
inline constexpr int kNoticeApplied = 1;  // applied, or left without changes
inline constexpr int kNoticeClosed = 2;

// WM_COMMAND id that closes the program (the application-exit command).
inline constexpr unsigned kExitCommand = 57665;

// False for a path holding a double quote or a control character: such a
// path would change the program's arguments and is never passed.
bool PathCanBePassed(std::string_view path);

// One argument by the run time's splitting rules: quoted when empty or when
// it holds a blank, a tab or a quote; backslashes before a quote doubled, an
// inner quote escaped.
std::string QuoteArgument(std::string_view arg);

// "/vesker", a quote, the path, a quote: what the program sees after
// splitting is "/vesker" directly followed by the path. Backslashes that end
// the path are doubled, so the closing quote stays a quote.
std::string VeskerArgument(std::string_view path);

// The command line: program, "/exitp", the vesker argument. Nothing when
// the path cannot be passed.
std::optional<std::string> CommandLine(std::string_view program, std::string_view path);

// `folder` followed by "\Zadure.exe"; empty for an empty folder.
std::string ProgramInFolder(const std::string& folder);

// One record from the program, checked.
struct Record {
  uint32_t code;
  std::string path;  // codes 1 and 2 only
};
// Nothing when the record is to be ignored: an unknown code, or a code 1 or
// 2 whose data is missing, empty, longer than 261 bytes or unterminated.
// Data that codes 0, 3 and 4 bring is ignored. Reads at most cbData bytes.
std::optional<Record> ReadRecord(uint64_t code, uint32_t cbData, const void* data);

// A window of the platform, as a number.
using WindowId = uintptr_t;

// What the session needs of the system.
class LinkSystem {
 public:
  virtual ~LinkSystem() = default;
  // A search for exactly this name finds a file.
  virtual bool FileFound(const std::string& path) = 0;
  // Starts `program` (the application name) with `command_line`, without
  // waiting, and keeps the process; false when the system refused.
  virtual bool StartProcess(const std::string& program, const std::string& command_line) = 0;
  // The kept process has ended (true when none is kept).
  virtual bool ProcessEnded() = 0;
  virtual void ReleaseProcess() = 0;
  // `w` is a top-level window of the kept process (never true for 0).
  virtual bool IsProcessWindow(WindowId w) = 0;
  virtual void ShowNormal(WindowId w) = 0;
  virtual void SendExit(WindowId w) = 0;
};

class LinkSession {
 public:
  explicit LinkSession(LinkSystem& system) : system_(system) {}

  // Notices 0, 1 and 2 for the owner.
  void SetNoticeSink(std::function<void(int notice)> sink) { notice_ = std::move(sink); }
  // Told when the session starts a program (true) or returns to idle (false).
  void SetRunningSink(std::function<void(bool running)> sink) { running_ = std::move(sink); }

  // Shows the running program, or starts the first of `programs` that is
  // not empty and is found, with `path` as the current path: 1 when the
  // program runs (or was started), else 0. A kept process that has ended
  // returns the session to idle first.
  int StartLibrary(const std::vector<std::string>& programs, const std::string& path);

  // One WM_COPYDATA record from window `sender`; false when it was ignored
  // (no started process, a sender that is not a top-level window of it, a
  // record that ReadRecord refuses). Code 0 from no window is heard once
  // the program window the session knows is no longer the program's.
  bool OnCopyData(WindowId sender, uint64_t code, uint32_t cbData, const void* data);

  // Sends the exit command to the program window, once, and forgets the
  // window; false when no window was known (or it no longer is the program's).
  bool SendExit();

  const std::string& current_path() const { return current_; }
  void set_current_path(const std::string& path) { current_ = path; }
  const std::string& saved_path() const { return saved_; }
  bool started() const { return started_; }
  WindowId program_window() const { return window_; }

 private:
  void ToIdle();
  void Notify(int notice);

  LinkSystem& system_;
  std::function<void(int)> notice_;
  std::function<void(bool)> running_;
  std::string current_;
  std::string saved_;
  bool started_ = false;
  WindowId window_ = 0;
};

}  // namespace fxlink
