/*
 * Builds a small tree of nested windows and logs selected messages sent to them. The constructor
 * creates the windows with a default procedure, then ties each to the tree by a window property
 * and switches it to Proc, which finds the tree through that property and appends to `messages`.
 * Messages that arrive during creation are therefore not recorded.
 */
#include "testhost/win/fake_host.h"

namespace fxhost {

namespace {
constexpr const char* kClass = "FxFakeHostWindow";

bool Recorded(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SHOWWINDOW || msg == WM_CLOSE || msg == WM_USER + 1;
}

// Classes already registered are skipped, so further trees can be built in the same program.
void RegisterClasses() {
  for (const char* name : {kClass, "Reriz_TrackView"}) {
    WNDCLASSA wc{};
    if (GetClassInfoA(GetModuleHandleA(nullptr), name, &wc)) continue;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
  }
}
}  // namespace

// Without the property, as during teardown, nothing is recorded but the replies stay the same.
LRESULT CALLBACK FakeHostTree::Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  auto* tree = reinterpret_cast<FakeHostTree*>(GetPropA(w, "FxFakeHost"));
  if (tree && Recorded(msg)) tree->messages.push_back({w, msg, wp, lp});
  if (msg == WM_CLOSE) return 0;  // recorded only: the tree stays whole
  if (msg == WM_USER + 1) return 1;
  return DefWindowProcA(w, msg, wp, lp);
}

FakeHostTree::FakeHostTree(bool floating) {
  RegisterClasses();
  const HINSTANCE inst = GetModuleHandleA(nullptr);
  const DWORD top = floating ? WS_POPUP | WS_CAPTION | WS_SYSMENU : WS_OVERLAPPED | WS_CAPTION;
  // Created without WS_VISIBLE, so the whole tree stays off the screen until this window is shown.
  effectWindow = CreateWindowExA(WS_EX_TOOLWINDOW, kClass, "Effect", top, 40, 40, 200, 260, nullptr, nullptr, inst,
                                 nullptr);
  pane = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 190, 240, effectWindow, nullptr, inst, nullptr);
  timeline = CreateWindowExA(0, "Reriz_TrackView", "", WS_CHILD, 0, 0, 10, 10, pane, nullptr, inst, nullptr);
  holder = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 4, 4, 176, 226, pane, nullptr, inst, nullptr);
  parent = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 2, 2, 170, 220, holder, nullptr,
                           inst, nullptr);
  for (HWND w : {effectWindow, pane, timeline, holder, parent}) {
    if (!w) continue;
    // Set before the procedure is switched, so Proc finds the tree from its first message on. The
    // stored address is why the object must not be copied or moved.
    SetPropA(w, "FxFakeHost", this);
    SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FakeHostTree::Proc));
  }
}

FakeHostTree::~FakeHostTree() {
  // The properties go first, so messages sent while the windows are destroyed no longer touch this
  // object. Destroying the effect window then takes its children with it.
  for (HWND w : {parent, holder, timeline, pane, effectWindow})
    if (w && IsWindow(w)) RemovePropA(w, "FxFakeHost");
  if (effectWindow) DestroyWindow(effectWindow);
}

std::vector<HostMessage> FakeHostTree::Got(HWND window, UINT message) const {
  std::vector<HostMessage> out;
  for (const HostMessage& m : messages)
    if (m.window == window && (!message || m.message == message)) out.push_back(m);
  return out;
}

}  // namespace fxhost
