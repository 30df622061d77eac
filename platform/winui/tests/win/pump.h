// Window tests: dispatches this thread's waiting messages, in three rounds a
// few milliseconds apart so that what they post is dispatched too.
#pragma once

#include <windows.h>

namespace winui::testing {

inline void Pump() {
  MSG m;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    Sleep(5);
  }
}

}  // namespace winui::testing
