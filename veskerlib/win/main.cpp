// The library program.
#include <windows.h>

#include "veskerlib/win/vesker_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  veskerlib::CVeskerApp app;
  // Exit code 1 reports a failed start; Run is then skipped.
  if (!app.EnsureInitialised()) return 1;
  return app.Run();
}
