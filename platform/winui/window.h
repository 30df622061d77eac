// Windows as objects: one object per window handle, virtual message
// handlers, a per-object message map, reflection of control notifications to
// the control's own object, and subclassing of existing windows.
//
// Threading: a window object belongs to the thread that created or attached
// its handle; the handle map itself may be read from any thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace winui {

class Menu;

// Live counts of what this layer made, for leak tests (the system's own
// per-process counters are not available everywhere).
struct LiveCounts {
  long windows;      // window objects with a handle
  long gdi_objects;  // GDI objects owned by wrappers
};
LiveCounts GetLiveCounts();
void CountGdiObject(int delta);  // for wrappers that own GDI handles

class Window {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND hwnd() const { return hwnd_; }
  operator HWND() const { return hwnd_; }

  // The object of a handle, or null when the handle has none.
  static Window* FromHandle(HWND hwnd);

  // Creates a window of this layer's window class (`class_name` empty) or of
  // a system class such as a common control (then subclassed).
  bool CreateEx(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x, int y, int w, int h,
                HWND parent, UINT id_or_menu);
  // Subclasses an existing window; the previous procedure stays its default.
  bool Attach(HWND hwnd);
  // Binds the child `id` of `parent` (a dialog's template control).
  bool AttachChild(HWND parent, int id);
  // Undoes Attach without destroying the window.
  HWND Detach();
  void Destroy();

  // Message hooks for subclasses. `WindowProc` dispatches through the message
  // map, then to the handlers below, then to `Default`.
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
  // Called for messages of this window or its descendants taken from the
  // thread's queue; true swallows the message.
  virtual bool PreTranslateMessage(MSG* msg);

  // Ctrl+Z, Ctrl+X and Ctrl+A pressed in this window or a descendant reach
  // this window's PreTranslateMessage as WM_HOTKEY with ids 0, 1 and 2 (no
  // system-wide hot key is registered).
  void SetKeyHotKeys(bool on) { key_hot_keys_ = on; }
  bool key_hot_keys() const { return key_hot_keys_; }

  // WM_COMMAND from a menu, accelerator or child control; true = handled.
  virtual bool OnCommand(int id, int code, HWND control);
  // WM_NOTIFY; true = handled with `result`.
  virtual bool OnNotify(int id, NMHDR* hdr, LRESULT& result);
  // A notification or owner-draw message this control sent to its parent,
  // offered to the control first. WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
  // WM_MEASUREITEM, WM_CTLCOLOR*; true = handled with `result`.
  virtual bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // After WM_NCDESTROY, once every message of the window has returned; the
  // handle is gone and the object may delete itself here.
  virtual void OnDestroyed() {}

  // Message map. Handlers return the message result.
  using Handler = std::function<LRESULT(WPARAM, LPARAM)>;
  void OnMessage(UINT msg, Handler h);
  // WM_COMMAND for ids first..last with notification `code` (-1 = any).
  void OnCommandRange(int first, int last, int code, std::function<void(int id)> h);
  void OnCommandId(int id, std::function<void()> h);
  // WM_NOTIFY with notification `code` from control `id` (-1 = any id).
  void OnNotifyCode(int id, UINT code, std::function<LRESULT(NMHDR*)> h);

  // The previous procedure (attached windows) or the system default.
  LRESULT Default();
  LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);

  // Convenience over the handle.
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return SendMessageA(hwnd_, msg, wp, lp); }
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  std::string Text() const;
  void SetText(const std::string& s) const { SetWindowTextA(hwnd_, s.c_str()); }
  RECT ClientRect() const;
  RECT WindowRect() const;
  void Move(int x, int y, int w, int h, bool repaint = true) const { MoveWindow(hwnd_, x, y, w, h, repaint); }
  void Show(int cmd) const { ShowWindow(hwnd_, cmd); }
  // To the parent window, or the owner with kOwner; without one nothing is
  // sent and the answer is 0.
  enum class Up { kParent, kOwner };
  LRESULT SendToParent(UINT msg, WPARAM wp, LPARAM lp, Up up = Up::kParent) const;
  void PostToParent(UINT msg, WPARAM wp, LPARAM lp, Up up = Up::kParent) const;

  static const char* ClassName();  // this layer's window class
  static HINSTANCE Module();       // the module this layer lives in

 protected:
  // Default for dialogs: "not handled", so the dialog manager proceeds.
  virtual LRESULT DefaultFor(UINT msg, WPARAM wp, LPARAM lp);

 private:
  friend class Dialog;
  friend LRESULT CALLBACK LayerWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);
  friend INT_PTR CALLBACK LayerDialogProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT RunMessage(Window* w, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  friend void FinishMessage(Window* w);

  void Bind(HWND hwnd);
  void Unbind();
  bool Dispatch(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

  struct MapEntry {
    enum Kind { Message, Command, Notify } kind;
    UINT msg_or_code;
    int first, last;
    int command_code;
    Handler message;
    std::function<void(int)> command;
    std::function<LRESULT(NMHDR*)> notify;
  };
  std::vector<MapEntry> map_;

  HWND hwnd_ = nullptr;
  WNDPROC previous_ = nullptr;  // attached windows
  bool owns_ = false;           // destroyed with the object (made by CreateEx)
  bool key_hot_keys_ = false;
  int depth_ = 0;                   // messages of this window being handled
  bool destroyed_pending_ = false;  // OnDestroyed waits for depth_ 0
  // The message being handled, for Default().
  struct Current {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
  } current_{};
};

// True for WM_NOTIFY, WM_DRAWITEM and WM_MEASUREITEM sent from another
// thread (perhaps another process, where the lParam pointer means nothing
// here); such messages get only the default handling.
bool SentWithForeignPointer(UINT msg);

// The popup menu being tracked on this thread, so that owner-drawn menu
// messages reach its object.
void SetTrackedMenu(Menu* menu);
Menu* TrackedMenu();

}  // namespace winui
