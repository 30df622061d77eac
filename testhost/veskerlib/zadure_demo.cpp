// zadure_demo --out FOLDER: runs the library program on a sample library of
// generated veskers and saves a picture of its main window, the previews
// half way through their wipes, as FOLDER\zadure.png. The program runs from
// a copy in FOLDER\zadure.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/winui/window_picture.h"
#include "testhost/veskerlib/zadure_driver.h"

int main(int argc, char** argv) {
  using namespace fxhost::zadure;
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: zadure_demo --out FOLDER\n");
    return 2;
  }
  char full[MAX_PATH] = {};
  if (!GetFullPathNameA(argv[2], sizeof full, full, nullptr)) return 2;
  const std::string out = full;
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, sizeof self);
  const std::string bin = std::string(self).substr(0, std::string(self).find_last_of('\\'));
  const std::string folder = out + "\\zadure";
  std::string error;
  CreateDirectoryA(out.c_str(), nullptr);
  if (!MakeProgramCopy(bin, folder, error)) {
    std::fprintf(stderr, "zadure_demo: %s\n", error.c_str());
    return 1;
  }
  const std::string samples = folder + "\\Sample Veskers";
  if (!WriteLibraryFile(folder + "\\Library.khf", SampleLibrary(samples, WriteSampleVeskers(samples)))) {
    std::fprintf(stderr, "zadure_demo: cannot write the sample library\n");
    return 1;
  }
  StorePlacement(40, 40, 900, 600, 0);
  Process p;
  HWND main = p.Start(folder + "\\Zadure.exe", "") ? p.MainWindow(30000) : nullptr;
  if (!main) {
    std::fprintf(stderr, "zadure_demo: the program did not open its window\n");
    return 1;
  }
  SetForegroundWindow(main);
  // at normal speed a wipe takes 3.2 seconds: the picture comes half way
  PostMessageA(main, WM_COMMAND, 32818, 0);  // "Double Speed" off
  PumpUntil([] { return false; }, 1600);
  const std::string picture = out + "\\zadure.png";
  // below the caption, as the program paints it by itself (no repaint asked for)
  RECT r{};
  GetWindowRect(main, &r);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  r.top = origin.y - GetSystemMetrics(SM_CYMENU) - 1;
  const bool saved = winui::SaveScreenPicture(r, picture);
  PostMessageA(main, WM_COMMAND, 57665, 0);
  p.WaitForExit(30000);
  if (!saved) {
    std::fprintf(stderr, "zadure_demo: cannot save %s\n", picture.c_str());
    return 1;
  }
  std::printf("zadure: %s\n", picture.c_str());
  return 0;
}
