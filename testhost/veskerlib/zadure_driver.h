// Driving the library program from outside, as the plug-ins do: a copy of
// the program in a folder of its own, started with a quoted command line;
// its main window; its stored values in the registry; sample veskers and a
// library of them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testhost/veskerlib/sample_veskers.h"
#include "veskerlib/library_file.h"

namespace fxhost::zadure {

// `folder` gets Zadure.exe (from `bin_folder`) and its Help folder; the
// copy's folder is its install folder, so its "kh.ini" stays there.
bool MakeProgramCopy(const std::string& bin_folder, const std::string& folder, std::string& error);

class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();
  // `command_tail` follows the quoted program path as it stands.
  bool Start(const std::string& exe, const std::string& command_tail);
  DWORD id() const { return info_.dwProcessId; }
  bool running() const;
  // The program's visible top-level window, waiting up to `ms`.
  HWND MainWindow(DWORD ms) const;
  // Waits up to `ms`, dispatching this thread's messages meanwhile.
  bool WaitForExit(DWORD ms);
  DWORD exit_code() const;

 private:
  PROCESS_INFORMATION info_{};
};

// Dispatches this thread's messages until `done` or `ms` have passed.
template <typename F>
bool PumpUntil(F done, DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  for (;;) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    if (done()) return true;
    if (static_cast<int>(end - GetTickCount()) <= 0) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

// The program's icon of a vesker, by its label, waiting up to 30 s for the icon view.
HWND FindIcon(HWND main, const char* label);
// Posts `msg` (a button-down or double-click message) and a button-up to `icon`.
void Click(HWND icon, UINT msg);

// The program's stored values (HKEY_LOCAL_MACHINE, its fixed key).
void ClearStoredValues();
bool ReadStoredValue(const char* name, uint32_t& value);
void StorePlacement(int left, int top, int width, int height, int tiled);

// The sample veskers written into `folder` and its sub-folder "Soft"; their paths.
std::vector<std::string> WriteSampleVeskers(const std::string& folder);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteLibraryFile(const std::string& path, const veskerlib::LibraryBody& body);

}  // namespace fxhost::zadure
