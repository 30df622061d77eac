#include "testhost/linkfake/fake_library.h"

#include <algorithm>
#include <fstream>

namespace fxhost::linkfake {

std::string BinFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string s = path;
  return s.substr(0, s.find_last_of('\\'));
}

namespace {
void MakeFolders(const std::string& folder) {
  // The search starts at 3 to pass the root: "C:\a\b" makes "C:\a" here and the full path after
  // the loop. Results are ignored because a folder may already exist.
  for (size_t i = folder.find('\\', 3); i != std::string::npos; i = folder.find('\\', i + 1)) {
    CreateDirectoryA(folder.substr(0, i).c_str(), nullptr);
  }
  CreateDirectoryA(folder.c_str(), nullptr);
}
}  // namespace

bool InstallFake(const std::string& folder) {
  MakeFolders(folder);
  return CopyFileA((BinFolder() + "\\fake_zadure.exe").c_str(), (folder + "\\Zadure.exe").c_str(), FALSE) != 0;
}

bool WriteFile(const std::string& path, const std::string& text) {
  MakeFolders(path.substr(0, path.find_last_of('\\')));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

FakeRun::FakeRun(const std::string& folder, const std::vector<std::string>& steps) : log_(folder + "\\fake.log") {
  std::string script;
  for (const std::string& s : steps) script += s + "\n";
  WriteFile(folder + "\\fake.script", script);
  // The program appends to its log, so an old file would let WaitFor match a line from an earlier
  // run.
  DeleteFileA(log_.c_str());
  SetEnvironmentVariableA("FAKE_LIBRARY_LOG", log_.c_str());
  SetEnvironmentVariableA("FAKE_LIBRARY_SCRIPT", (folder + "\\fake.script").c_str());
}

std::vector<std::string> FakeRun::Log() const {
  std::vector<std::string> lines;
  std::ifstream in(log_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FakeRun::Lines(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& l : Log()) {
    if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
  }
  return out;
}

bool FakeRun::WaitFor(const std::string& line) const {
  return PumpUntil(
      [&] {
        const std::vector<std::string> log = Log();
        // The whole line must match; "did" does not find "did wait".
        return std::find(log.begin(), log.end(), line) != log.end();
      },
      30000);
}

bool WaitForEnd(DWORD pid, bool kill) {
  HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
  if (!h) return true;
  if (kill) TerminateProcess(h, 9);
  // A zero timeout only polls, leaving the waiting to PumpUntil. The open handle also keeps the
  // pid from being reused meanwhile.
  const bool ended = PumpUntil([&] { return WaitForSingleObject(h, 0) != WAIT_TIMEOUT; }, 30000);
  CloseHandle(h);
  return ended;
}

}  // namespace fxhost::linkfake
