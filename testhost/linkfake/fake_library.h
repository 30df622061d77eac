// Runs of the fake library program (fake_zadure.exe) for the link tests:
// its copy as "Zadure.exe" in a folder, the script and log of the next
// start, and a start of it that no link made.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "testhost/veskerlib/zadure_driver.h"

namespace fxhost::linkfake {

using zadure::Process;
using zadure::PumpUntil;

// The folder of this test program.
std::string BinFolder();
// Makes `folder` (and its parents) and copies the fake into it as Zadure.exe.
bool InstallFake(const std::string& folder);
// Creates a file holding `text` (and its folder).
bool WriteFile(const std::string& path, const std::string& text);

// The script and log of the fakes started from now on (the environment
// they inherit); the log starts empty.
class FakeRun {
 public:
  FakeRun(const std::string& folder, const std::vector<std::string>& steps);
  std::vector<std::string> Log() const;
  // Lines of the log that begin with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) const;
  // Dispatches this thread's messages until the log holds `line` (up to 30 s).
  bool WaitFor(const std::string& line) const;

 private:
  std::string log_;
};

// Waits, dispatching messages, until process `pid` has ended; kills it first when `kill`.
bool WaitForEnd(DWORD pid, bool kill);

}  // namespace fxhost::linkfake
