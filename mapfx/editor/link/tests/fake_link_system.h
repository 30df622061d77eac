// The system as a link session sees it, for tests.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "mapfx/editor/link/link_core.h"

namespace fxlink {

// Windows 10..19 are top-level windows
// of the started process, 20 a window of another process.
class FakeLinkSystem : public LinkSystem {
 public:
  bool FileFound(const std::string& path) override { return files.count(path) != 0; }
  bool StartProcess(const std::string& program, const std::string& line) override {
    starts.push_back({program, line});
    if (refuse) return false;
    running = true;
    return true;
  }
  bool ProcessEnded() override { return !running; }
  void ReleaseProcess() override {
    ++releases;
    running = false;
  }
  bool IsProcessWindow(WindowId w) override { return running && w >= 10 && w < 20 && !gone.count(w); }
  void ShowNormal(WindowId w) override { shown.push_back(w); }
  void SendExit(WindowId w) override { exits.push_back(w); }

  struct Start {
    std::string program, line;
  };
  std::set<std::string> files{"C:\\p\\Zadure.exe", "C:\\v\\a.bmp", "C:\\v\\b.bmp", "C:\\v\\c.bmp"};
  std::vector<Start> starts;
  std::vector<WindowId> shown, exits;
  std::set<WindowId> gone;  // destroyed windows
  bool running = false;
  bool refuse = false;
  int releases = 0;
};

}  // namespace fxlink
