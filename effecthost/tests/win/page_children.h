// The adapter pages' tests: children of a page window by class.
#pragma once

#include <windows.h>

#include <cstring>

namespace effecthost {

// The first child of `page` of window class `cls`, null when none.
inline HWND ChildOfClass(HWND page, const char* cls) {
  for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[64] = {};
    GetClassNameA(c, name, sizeof name);
    if (std::strcmp(name, cls) == 0) return c;
  }
  return nullptr;
}

}  // namespace effecthost
