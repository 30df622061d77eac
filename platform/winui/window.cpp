/*
 * Routes window messages to C++ objects through a handle map that threads share under one mutex.
 * An object enters the map either during creation, when the window's first message finds it in a
 * thread-local slot, or by subclassing a window that exists. After that the window procedure looks
 * the object up, runs WindowProc while counting the nesting depth, and finally delivers
 * OnDestroyed if the handle is gone. WindowProc offers a message to the sending control's object,
 * then to the message map, then to the virtual handlers, and last to the default procedure.
 */
#include "platform/winui/window.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/winui/menu.h"
#include "platform/winui/message_hook.h"

namespace winui {

namespace {

std::atomic<long> g_windows{0};
std::atomic<long> g_gdi{0};

// The lock and the map are function-local statics, built on first use, so they are ready even for
// a window bound during another file's static initialisation.
std::mutex& MapLock() {
  static std::mutex m;
  return m;
}
std::unordered_map<HWND, Window*>& Map() {
  static std::unordered_map<HWND, Window*> m;
  return m;
}

thread_local Window* t_creating = nullptr;
thread_local Menu* t_tracked_menu = nullptr;

}  // namespace

LiveCounts GetLiveCounts() { return {g_windows.load(), g_gdi.load()}; }
void CountGdiObject(int delta) { g_gdi += delta; }

void SetTrackedMenu(Menu* menu) { t_tracked_menu = menu; }
Menu* TrackedMenu() { return t_tracked_menu; }

HINSTANCE Window::Module() {
  HMODULE m = nullptr;
  // The address of a function identifies the module that contains it, so code in a DLL gets the
  // DLL and not the host's executable. The reference count stays unchanged, so there is no handle
  // to free.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&Window::Module), &m);
  return m;
}

// Runs one message. OnDestroyed waits until the window's outermost message
// has returned, since it may delete the object: the caller calls
// FinishMessage as its last use of the object.
LRESULT RunMessage(Window* w, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // A handler can cause further messages to the same window. Each nested call overwrites current_,
  // and restoring it lets Default() in the outer handler still forward the outer message.
  const Window::Current saved = w->current_;
  w->current_ = {msg, wp, lp};
  ++w->depth_;
  LRESULT r = w->WindowProc(msg, wp, lp);
  --w->depth_;
  w->current_ = saved;
  // If the handler has already detached the object, hwnd_ is null and this is skipped; a second
  // Unbind would lower the window count twice.
  if (msg == WM_NCDESTROY && w->hwnd_ == hwnd) {
    w->Unbind();
    w->destroyed_pending_ = true;
  }
  return r;
}

void FinishMessage(Window* w) {
  // When a WM_COMMAND handler destroys its own window, WM_NCDESTROY finishes with depth_ still 1
  // and nothing happens here. The call that follows WM_COMMAND finds 0 and delivers.
  if (w->depth_ == 0 && w->destroyed_pending_) {
    // Cleared before the call, because the object may no longer exist after it.
    w->destroyed_pending_ = false;
    w->OnDestroyed();
  }
}

LRESULT CALLBACK LayerWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Window::FromHandle(hwnd);
  // The first message arrives before CreateWindowExA has returned the handle, so an unknown handle
  // claims the object waiting on this thread. The slot is emptied at once, or the next unknown
  // window of this class would claim the same object.
  if (!w && t_creating) {
    w = t_creating;
    t_creating = nullptr;
    w->Bind(hwnd);
  }
  if (!w) return DefWindowProcA(hwnd, msg, wp, lp);
  const LRESULT r = RunMessage(w, hwnd, msg, wp, lp);
  FinishMessage(w);
  return r;
}

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Window::FromHandle(hwnd);
  if (!w) return DefWindowProcA(hwnd, msg, wp, lp);
  const LRESULT r = RunMessage(w, hwnd, msg, wp, lp);
  FinishMessage(w);
  return r;
}

const char* Window::ClassName() {
  // One class per module: a plug-in unloaded and loaded again finds its old
  // registration (classes of a DLL outlive it) and replaces it.
  static const std::string name = [] {
    char buf[64];
    wsprintfA(buf, "WinuiWindow%p", static_cast<void*>(Module()));
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LayerWindowProc;
    wc.hInstance = Module();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour given in place of a brush must be its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = buf;
    if (!RegisterClassA(&wc) && GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
      UnregisterClassA(buf, Module());
      RegisterClassA(&wc);
    }
    return std::string(buf);
  }();
  return name.c_str();
}

Window::Window() = default;

Window::~Window() {
  // Handlers may refer to parts of the object already gone.
  map_.clear();
  if (!hwnd_) return;
  if (owns_) {
    // The derived part of the object is gone by now, so messages sent during destruction reach
    // Window's own virtuals, and its empty OnDestroyed cannot delete the object again.
    DestroyWindow(hwnd_);
    // WM_NCDESTROY normally unbinds the object. If it did not, the map entry must still go, since
    // it would point to a dead object.
    if (hwnd_) Unbind();
  } else {
    Detach();
  }
}

Window* Window::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::mutex> lock(MapLock());
  auto it = Map().find(hwnd);
  return it == Map().end() ? nullptr : it->second;
}

void Window::Bind(HWND hwnd) {
  hwnd_ = hwnd;
  {
    std::lock_guard<std::mutex> lock(MapLock());
    Map()[hwnd] = this;
  }
  ++g_windows;
  // The lock is released before the hook runs: the mutex is not recursive, so a FromHandle call
  // made under it would deadlock.
  HookWindowAdded();
}

void Window::Unbind() {
  {
    std::lock_guard<std::mutex> lock(MapLock());
    // hwnd_ is the map key, so the entry has to go before the field is cleared.
    Map().erase(hwnd_);
  }
  hwnd_ = nullptr;
  previous_ = nullptr;
  owns_ = false;
  --g_windows;
  HookWindowRemoved();
}

bool Window::CreateEx(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x, int y, int w,
                      int h, HWND parent, UINT id_or_menu) {
  if (hwnd_) return false;
  HMENU menu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id_or_menu));
  if (!class_name || !*class_name) {
    t_creating = this;
    HWND made = CreateWindowExA(ex_style, ClassName(), title, style, x, y, w, h, parent, menu, Module(), nullptr);
    // Creation can fail before a message claims the object; left in the slot, it would be bound to
    // some later window.
    t_creating = nullptr;
    // The handles match only if the object was claimed during creation and is still bound.
    owns_ = made != nullptr && hwnd_ == made;
    return owns_;
  }
  // Attach can run only once this call has returned, so the object does not see WM_CREATE or the
  // other creation messages of such a window.
  HWND made = CreateWindowExA(ex_style, class_name, title, style, x, y, w, h, parent, menu, Module(), nullptr);
  if (!made) return false;
  if (!Attach(made)) {
    DestroyWindow(made);
    return false;
  }
  owns_ = true;
  return true;
}

bool Window::Attach(HWND hwnd) {
  // One object holds at most one handle, and one handle has at most one object.
  if (hwnd_ || !hwnd || FromHandle(hwnd)) return false;
  // Binding comes before the procedure is swapped, so SubclassProc finds the object from its first
  // message on.
  Bind(hwnd);
  previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  return true;
}

bool Window::AttachChild(HWND parent, int id) { return Attach(GetDlgItem(parent, id)); }

HWND Window::Detach() {
  HWND h = hwnd_;
  if (!h) return nullptr;
  // The old procedure goes back only while SubclassProc is still the outermost one. If other code
  // has subclassed the window since, writing previous_ would cut that code out of the chain.
  if (previous_ &&
      GetWindowLongPtrA(h, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(SubclassProc)) {
    SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
  }
  Unbind();
  return h;
}

void Window::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

std::string Window::Text() const {
  const int n = GetWindowTextLengthA(hwnd_);
  // The length excludes the terminating null: "abc" gives n = 3, a buffer of 4 and got = 3. The
  // reported length may exceed the real one, so the string is then cut to what was copied.
  std::string s(static_cast<size_t>(n < 0 ? 0 : n) + 1, '\0');
  const int got = GetWindowTextA(hwnd_, s.data(), static_cast<int>(s.size()));
  s.resize(static_cast<size_t>(got < 0 ? 0 : got));
  return s;
}

RECT Window::ClientRect() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  return r;
}

RECT Window::WindowRect() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return r;
}

void Window::OnMessage(UINT msg, Handler h) {
  map_.push_back({MapEntry::Message, msg, 0, 0, 0, std::move(h), {}, {}});
}

void Window::OnCommandRange(int first, int last, int code, std::function<void(int)> h) {
  map_.push_back({MapEntry::Command, 0, first, last, code, {}, std::move(h), {}});
}

void Window::OnCommandId(int id, std::function<void()> h) {
  OnCommandRange(id, id, -1, [h = std::move(h)](int) { h(); });
}

void Window::OnNotifyCode(int id, UINT code, std::function<LRESULT(NMHDR*)> h) {
  map_.push_back({MapEntry::Notify, code, id, id, 0, {}, {}, std::move(h)});
}

// Entries are tried in the order they were added and the first match ends the search, so a later
// entry for the same message is not reached. A handler must not add entries while it runs, as
// growing map_ would move the function being executed.
bool Window::Dispatch(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  for (const MapEntry& e : map_) {
    switch (e.kind) {
      case MapEntry::Message:
        if (e.msg_or_code == msg) {
          result = e.message(wp, lp);
          return true;
        }
        break;
      case MapEntry::Command:
        if (msg == WM_COMMAND) {
          const int id = LOWORD(wp);
          const int code = HIWORD(wp);
          // For ids 100..199 with code -1, a wp of 0x0001006E splits into id 110 and code 1 and
          // matches; with command_code 0 it would not.
          if (id >= e.first && id <= e.last && (e.command_code < 0 || e.command_code == code)) {
            e.command(id);
            result = 0;
            return true;
          }
        }
        break;
      case MapEntry::Notify:
        if (msg == WM_NOTIFY && lp) {
          NMHDR* hdr = reinterpret_cast<NMHDR*>(lp);
          if (hdr->code == e.msg_or_code && (e.first < 0 || static_cast<UINT_PTR>(e.first) == hdr->idFrom)) {
            result = e.notify(hdr);
            return true;
          }
        }
        break;
    }
  }
  return false;
}

// The menu object whose own items include owner-drawn item `id`, searched
// from `root` through its submenus.
Menu* MenuOfItem(HMENU root, UINT id, int depth) {
  // The root has depth 0, so at most nine levels are searched.
  if (!root || depth > 8) return nullptr;
  const int n = GetMenuItemCount(root);
  for (int i = 0; i < n; ++i) {
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
    if (!GetMenuItemInfoA(root, static_cast<UINT>(i), TRUE, &mi)) continue;
    // An item that opens a submenu is searched but not matched by its own id.
    if (mi.hSubMenu) {
      if (Menu* m = MenuOfItem(mi.hSubMenu, id, depth + 1)) return m;
    } else if (mi.wID == id && (mi.fType & MFT_OWNERDRAW)) {
      if (Menu* m = Menu::FromHandle(root)) return m;
    }
  }
  return nullptr;
}

// Messages whose lParam points into the sender's memory. Sent from another
// thread they may come from another process, where the pointer means
// nothing here: such messages get only the default handling.
bool SentWithForeignPointer(UINT msg) {
  if (msg != WM_NOTIFY && msg != WM_DRAWITEM && msg != WM_MEASUREITEM) return false;
  // None of these flags is set for a message sent by the same thread, so ordinary notifications
  // from child controls pass.
  return (InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) != 0;
}

bool Window::Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  Window* child = nullptr;
  switch (msg) {
    case WM_COMMAND:
      // Menu and accelerator commands carry no control handle; the lookup gives null and they go
      // on to the message map.
      child = FromHandle(reinterpret_cast<HWND>(lp));
      break;
    case WM_NOTIFY:
      if (lp) child = FromHandle(reinterpret_cast<NMHDR*>(lp)->hwndFrom);
      break;
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!dis) return false;
      if (dis->CtlType == ODT_MENU) {
        // For menus, hwndItem holds the menu handle rather than a window.
        Menu* m = Menu::FromHandle(reinterpret_cast<HMENU>(dis->hwndItem));
        if (!m) return false;
        m->DrawItem(dis);
        result = TRUE;
        return true;
      }
      child = FromHandle(dis->hwndItem);
      break;
    }
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mis) return false;
      if (mis->CtlType == ODT_MENU) {
        // The message names no menu: the tracked popup, else the window's menu bar.
        Menu* tracked = TrackedMenu();
        Menu* m = MenuOfItem(tracked ? tracked->handle() : GetMenu(hwnd_), mis->itemID, 0);
        if (!m) m = tracked;
        if (!m) return false;
        m->MeasureItem(mis);
        result = TRUE;
        return true;
      }
      // This message carries a control id but no handle, so the control is looked up among this
      // window's children.
      child = FromHandle(GetDlgItem(hwnd_, static_cast<int>(mis->CtlID)));
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
      child = FromHandle(reinterpret_cast<HWND>(lp));
      break;
    default:
      return false;
  }
  if (!child || child == this) return false;
  return child->OnReflected(msg, wp, lp, result);
}

LRESULT Window::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = 0;
  // This check must come first, because the steps below read through lp.
  if (SentWithForeignPointer(msg)) return DefaultFor(msg, wp, lp);
  if (Reflect(msg, wp, lp, r)) return r;
  if (Dispatch(msg, wp, lp, r)) return r;
  if (msg == WM_COMMAND && OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp))) return 0;
  if (msg == WM_NOTIFY && lp) {
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    if (OnNotify(static_cast<int>(hdr->idFrom), hdr, r)) return r;
  }
  return DefaultFor(msg, wp, lp);
}

bool Window::PreTranslateMessage(MSG*) { return false; }
bool Window::OnCommand(int, int, HWND) { return false; }
bool Window::OnNotify(int, NMHDR*, LRESULT&) { return false; }
bool Window::OnReflected(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

namespace {
HWND Above(HWND hwnd, Window::Up up) {
  if (!hwnd) return nullptr;
  // GetParent returns the owner for a top-level popup, so kParent can reach an owner as well.
  return up == Window::Up::kOwner ? GetWindow(hwnd, GW_OWNER) : GetParent(hwnd);
}
}  // namespace

LRESULT Window::SendToParent(UINT msg, WPARAM wp, LPARAM lp, Up up) const {
  HWND target = Above(hwnd_, up);
  return target ? SendMessageA(target, msg, wp, lp) : 0;
}

void Window::PostToParent(UINT msg, WPARAM wp, LPARAM lp, Up up) const {
  if (HWND target = Above(hwnd_, up)) PostMessageA(target, msg, wp, lp);
}

LRESULT Window::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) { return DefaultFor(msg, wp, lp); }
// Outside a handler current_ is all zeros, so this forwards message 0, WM_NULL.
LRESULT Window::Default() { return DefaultFor(current_.msg, current_.wp, current_.lp); }

LRESULT Window::DefaultFor(UINT msg, WPARAM wp, LPARAM lp) {
  // The stored value may be a special handle instead of a function address, so it must be called
  // through CallWindowProcA.
  if (previous_) return CallWindowProcA(previous_, hwnd_, msg, wp, lp);
  return DefWindowProcA(hwnd_, msg, wp, lp);
}

}  // namespace winui
