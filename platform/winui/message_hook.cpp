#include "platform/winui/message_hook.h"

#include "platform/winui/window.h"

namespace winui {

namespace {

thread_local HHOOK t_hook = nullptr;
thread_local int t_windows = 0;

LRESULT CALLBACK GetMessageHook(int code, WPARAM wp, LPARAM lp) {
  // Only messages that leave the queue: a peek without removal sees the same
  // message again later.
  if (code == HC_ACTION && wp == PM_REMOVE && lp) {
    MSG* msg = reinterpret_cast<MSG*>(lp);
    if (msg->message != WM_NULL && PreTranslate(msg)) {
      msg->message = WM_NULL;
      msg->wParam = 0;
      msg->lParam = 0;
    }
  }
  return CallNextHookEx(t_hook, code, wp, lp);
}

}  // namespace

bool PreTranslate(MSG* msg) {
  // Depth bound: a parent chain is short; a cycle through owners must not hang.
  int depth = 0;
  for (HWND h = msg->hwnd; h && depth < 64; h = GetParent(h), ++depth) {
    Window* w = Window::FromHandle(h);
    if (w && w->PreTranslateMessage(msg)) return true;
  }
  return false;
}

void HookWindowAdded() {
  if (t_windows++ == 0 && !t_hook) {
    t_hook = SetWindowsHookExA(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
  }
}

void HookWindowRemoved() {
  if (t_windows > 0 && --t_windows == 0 && t_hook) {
    UnhookWindowsHookEx(t_hook);
    t_hook = nullptr;
  }
}

bool HookInstalled() { return t_hook != nullptr; }

}  // namespace winui
