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

// Hot-key id of a Ctrl+key press, or -1.
int KeyHotKeyId(const MSG* msg) {
  if (msg->message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0) return -1;
  switch (msg->wParam) {
    case 'Z': return 0;
    case 'X': return 1;
    case 'A': return 2;
    default: return -1;
  }
}

}  // namespace

bool PreTranslate(MSG* msg) {
  const int hot = KeyHotKeyId(msg);
  // Depth bound: a parent chain is short; a cycle through owners must not hang.
  int depth = 0;
  for (HWND h = msg->hwnd; h && depth < 64; h = GetParent(h), ++depth) {
    Window* w = Window::FromHandle(h);
    if (!w) continue;
    if (hot >= 0 && w->key_hot_keys()) {
      MSG as_hot_key = *msg;
      as_hot_key.hwnd = h;
      as_hot_key.message = WM_HOTKEY;
      as_hot_key.wParam = static_cast<WPARAM>(hot);
      as_hot_key.lParam = MAKELPARAM(MOD_CONTROL, msg->wParam);
      if (w->PreTranslateMessage(&as_hot_key)) return true;
    }
    if (w->PreTranslateMessage(msg)) return true;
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
