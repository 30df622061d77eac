/*
 * Prepares a separate copy of the library program, starts it and drives it from outside through
 * files, registry values, window enumeration and posted messages. The copy has to exist before
 * Process::Start, and so do the library file and placement if the program is to find them as it
 * comes up. MainWindow, FindIcon and WaitForExit poll through PumpUntil, so the calling thread
 * goes on dispatching its own messages while it waits. The placement and reading functions reach
 * the registry through one shared backend.
 */
#include "testhost/veskerlib/zadure_driver.h"

#include <cstdio>

#include "mapfx/editor/link/link_core.h"
#include "platform/regvalues/win/hklm_backend.h"
#include "veskerlib/startup.h"

namespace fxhost::zadure {

namespace {

// Copies the files of one level only; sub-folders are skipped. The copy stands left of "&& ok", so
// a failure makes the result false but the remaining files are still tried.
bool CopyFolder(const std::string& from, const std::string& to) {
  CreateDirectoryA(to.c_str(), nullptr);
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((from + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      ok = CopyFileA((from + "\\" + fd.cFileName).c_str(), (to + "\\" + fd.cFileName).c_str(), FALSE) && ok;
    }
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return ok;
}

struct Search {
  DWORD pid;
  HWND found;
};

// Returning FALSE ends the enumeration at the first match. Owned windows are passed over, so a
// visible dialog of the same process is not taken for the main window.
BOOL CALLBACK ConsiderWindow(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != s->pid || !IsWindowVisible(hwnd) || GetWindow(hwnd, GW_OWNER)) return TRUE;
  s->found = hwnd;
  return FALSE;
}

struct IconSearch {
  const char* label;
  HWND found;
};

// Matches the whole window text. The buffer holds 63 characters and the terminator, so a longer
// label never matches.
BOOL CALLBACK ConsiderIcon(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<IconSearch*>(lp);
  char text[64] = {};
  GetWindowTextA(w, text, sizeof text);
  if (std::string(text) != s->label) return TRUE;
  s->found = w;
  return FALSE;
}

// The backend is static because it must outlive the call that configures it. Call this before any
// fx::regvalues read or write here, as it sets the key they work on.
fx::regvalues::HklmBackend& Registry() {
  static fx::regvalues::HklmBackend backend;
  fx::regvalues::Configure(veskerlib::kProgramKey, &backend);
  return backend;
}

}  // namespace

bool MakeProgramCopy(const std::string& bin_folder, const std::string& folder, std::string& error) {
  // The folder and its parents.
  for (size_t i = folder.find('\\', 3);; i = folder.find('\\', i + 1)) {
    // The search starts at 3 to step over a drive root. For "C:\a\b" the first round makes "C:\a";
    // the next finds no backslash, and substr with npos makes the whole path. Results are ignored
    // because the folders may exist already; a real failure shows in the copy below.
    CreateDirectoryA(folder.substr(0, i).c_str(), nullptr);
    if (i == std::string::npos) break;
  }
  if (!CopyFileA((bin_folder + "\\Zadure.exe").c_str(), (folder + "\\Zadure.exe").c_str(), FALSE)) {
    error = "cannot copy " + bin_folder + "\\Zadure.exe to " + folder;
    return false;
  }
  // The result is ignored: a copy without its Help folder still counts as made.
  CopyFolder(bin_folder + "\\Help", folder + "\\Help");
  // A folder used before would otherwise start with the settings file left there.
  DeleteFileA((folder + "\\kh.ini").c_str());
  return true;
}

// Ends a program that is still running, with exit code 99, before giving up the handles.
Process::~Process() {
  if (info_.hProcess) {
    if (running()) TerminateProcess(info_.hProcess, 99);
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
  }
}

// Call it once per object, since info_ holds the handles of a single process.
bool Process::Start(const std::string& exe, const std::string& command_tail) {
  std::string line = fxlink::QuoteArgument(exe) + (command_tail.empty() ? "" : " " + command_tail);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  const size_t slash = exe.find_last_of('\\');
  const std::string folder = slash == std::string::npos ? std::string() : exe.substr(0, slash);
  // CreateProcessA takes a writable command line, hence the non-const string. Without a folder in
  // `exe` the program inherits the caller's current directory.
  return CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &info_) != 0;
}

// A zero timeout only polls: the process handle is signalled once the program has ended. False
// before a successful start.
bool Process::running() const {
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

// Gives up early, with null, when the process ends before showing a window.
HWND Process::MainWindow(DWORD ms) const {
  Search s{info_.dwProcessId, nullptr};
  PumpUntil(
      [&] {
        EnumWindows(ConsiderWindow, reinterpret_cast<LPARAM>(&s));
        return s.found != nullptr || !running();
      },
      ms);
  return s.found;
}

// Also true at once when nothing was started.
bool Process::WaitForExit(DWORD ms) {
  return PumpUntil([&] { return !running(); }, ms);
}

// STILL_ACTIVE stands both for a running program and for one never started.
DWORD Process::exit_code() const {
  DWORD code = STILL_ACTIVE;
  if (info_.hProcess) GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

// Waits the full time even if the program ends meanwhile, then returns null.
HWND FindIcon(HWND main, const char* label) {
  IconSearch s{label, nullptr};
  PumpUntil(
      [&] {
        EnumChildWindows(main, ConsiderIcon, reinterpret_cast<LPARAM>(&s));
        return s.found != nullptr;
      },
      30000);
  return s.found;
}

// Posting returns without waiting for the program to handle the click. Both messages carry the
// client point (20, 20).
void Click(HWND icon, UINT msg) {
  PostMessageA(icon, msg, MK_LBUTTON, MAKELPARAM(20, 20));
  PostMessageA(icon, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
}

void ClearStoredValues() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, veskerlib::kProgramKey); }

bool ReadStoredValue(const char* name, uint32_t& value) {
  Registry();
  return fx::regvalues::RegReadDword(name, &value) == 1;
}

// Negative positions are stored as their 32-bit two's complement, so -1 becomes 0xFFFFFFFF.
void StorePlacement(int left, int top, int width, int height, int tiled) {
  Registry();
  fx::regvalues::RegWriteDword("Left", static_cast<uint32_t>(left));
  fx::regvalues::RegWriteDword("Top", static_cast<uint32_t>(top));
  fx::regvalues::RegWriteDword("Width", static_cast<uint32_t>(width));
  fx::regvalues::RegWriteDword("Height", static_cast<uint32_t>(height));
  fx::regvalues::RegWriteDword("Tiled", static_cast<uint32_t>(tiled));
}

// The folders come first because fopen does not create them. Files that could not be written are
// left out of the result.
std::vector<std::string> WriteSampleVeskers(const std::string& folder) {
  std::vector<std::string> out;
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "\\Soft").c_str(), nullptr);
  for (const SampleFile& f : SampleVeskerFiles()) {
    const std::string path = folder + "\\" + f.name;
    if (WriteBytes(path, f.bytes)) out.push_back(path);
  }
  return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed even after a short write, and a failing close counts as well, since
  // buffered bytes may reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

bool WriteLibraryFile(const std::string& path, const veskerlib::LibraryBody& body) {
  return WriteBytes(path, veskerlib::WriteLibrary(body, veskerlib::LibraryFormat::Current));
}

}  // namespace fxhost::zadure
