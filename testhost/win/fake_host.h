// A stand-in for the host's windows around an embedded effect panel: a
// floating effect window (a pop-up with caption) holding a pane, in which sit
// the timeline window (class "Reriz_TrackView") and a holder whose child is
// the window the panel is placed in. Every window records the keys, shows,
// closes and notifications it gets.
#pragma once

#include <windows.h>

#include <vector>

namespace fxhost {

struct HostMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class FakeHostTree {
 public:
  // `floating` false makes the effect window a plain child-less overlapped
  // window without the pop-up bit.
  explicit FakeHostTree(bool floating = true);
  ~FakeHostTree();
  FakeHostTree(const FakeHostTree&) = delete;
  FakeHostTree& operator=(const FakeHostTree&) = delete;

  bool ok() const { return effectWindow && pane && timeline && holder && parent; }
  // The recorded messages of one window (0: any message).
  std::vector<HostMessage> Got(HWND window, UINT message = 0) const;
  void Clear() { messages.clear(); }

  HWND effectWindow = nullptr;  // A3
  HWND pane = nullptr;          // A2
  HWND timeline = nullptr;      // child of A2
  HWND holder = nullptr;        // A1
  HWND parent = nullptr;        // P, the panel's parent
  std::vector<HostMessage> messages;

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
};

}  // namespace fxhost
