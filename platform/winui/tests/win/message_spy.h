// Window tests: a hidden top-level window that stands in for a parent or an
// owner and records the messages it is sent or posted in a range.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/winui/window.h"

namespace winui::testing {

class MessageSpy : public winui::Window {
 public:
  struct Msg {
    UINT m;
    int w, l;
  };
  // Records every message first .. last; answers each with 1.
  MessageSpy(UINT first, UINT last, DWORD style = WS_POPUP, int w = 10, int h = 10) {
    CreateEx(0, "", "spy", style, 20, 20, w, h, nullptr, 0);
    for (UINT m = first; m <= last; ++m)
      OnMessage(m, [this, m](WPARAM wp, LPARAM lp) {
        got.push_back({m, static_cast<int>(wp), static_cast<int>(lp)});
        return LRESULT{1};
      });
  }
  bool Got(UINT m, int w, int l) const {
    for (const Msg& g : got)
      if (g.m == m && g.w == w && g.l == l) return true;
    return false;
  }
  std::vector<Msg> got;
};

}  // namespace winui::testing
