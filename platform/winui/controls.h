// Thin wrappers over the standard and common controls. Each is a Window, so
// it can be created (CreateEx with its class) or bound to a template child
// (AttachChild), and receives what its parent reflects.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/winui/gdi.h"
#include "platform/winui/window.h"

namespace winui {

class Button : public Window {
 public:
  int GetCheck() const { return static_cast<int>(Send(BM_GETCHECK)); }
  void SetCheck(int state) const { Send(BM_SETCHECK, static_cast<WPARAM>(state)); }
};

// An owner-drawn button showing one of four bitmaps by its state: up, down
// (pushed), focus and disabled; a missing bitmap (id 0) falls back to up.
// A bitmap smaller than the button is drawn centred on the button face.
class BitmapButton : public Button {
 public:
  bool LoadBitmaps(HINSTANCE module, int up, int down = 0, int focus = 0, int disabled = 0);
  void SetBitmaps(Bitmap up, Bitmap down, Bitmap focus, Bitmap disabled);
  // The bitmap drawn for a state (ODS_* flags of a draw call).
  HBITMAP BitmapFor(UINT state) const;
  // Sizes the button to its up bitmap.
  void SizeToContent() const;
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  virtual void DrawItem(const DRAWITEMSTRUCT& dis);

 private:
  Bitmap up_, down_, focus_, disabled_;
};

// A bitmap button that draws a plain push-button face with its label while
// it has no bitmaps (their resources missing).
class LabelledBitmapButton : public BitmapButton {
 public:
  const char* label = "";
  void DrawItem(const DRAWITEMSTRUCT& dis) override;
};

class Static : public Window {
 public:
  HANDLE SetImage(UINT type, HANDLE image) const {
    return reinterpret_cast<HANDLE>(Send(STM_SETIMAGE, type, reinterpret_cast<LPARAM>(image)));
  }
};

class Edit : public Window {
 public:
  void SetLimit(int n) const { Send(EM_LIMITTEXT, static_cast<WPARAM>(n)); }
  void SetSel(int first, int last) const { Send(EM_SETSEL, static_cast<WPARAM>(first), last); }
};

class ComboBox : public Window {
 public:
  int AddString(const std::string& s) const {
    return static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str())));
  }
  int InsertString(int at, const std::string& s) const {
    return static_cast<int>(Send(CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(s.c_str())));
  }
  void ResetContent() const { Send(CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(Send(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(Send(CB_GETCURSEL)); }
  void SetCurSel(int i) const { Send(CB_SETCURSEL, static_cast<WPARAM>(i)); }
  void SetItemHeight(int item, int h) const { Send(CB_SETITEMHEIGHT, static_cast<WPARAM>(item), h); }
  std::string GetItemText(int i) const;
};

class Trackbar : public Window {
 public:
  void SetRange(int lo, int hi, bool redraw = true) const { Send(TBM_SETRANGE, redraw, MAKELPARAM(lo, hi)); }
  int GetPos() const { return static_cast<int>(Send(TBM_GETPOS)); }
  void SetPos(int p) const { Send(TBM_SETPOS, TRUE, p); }
  void SetTicFreq(int f) const { Send(TBM_SETTICFREQ, static_cast<WPARAM>(f)); }
  void ClearTics() const { Send(TBM_CLEARTICS, TRUE); }
  void SetTic(int p) const { Send(TBM_SETTIC, 0, p); }
  void SetSelection(int lo, int hi) const { Send(TBM_SETSEL, TRUE, MAKELPARAM(lo, hi)); }
  void SetLineSize(int n) const { Send(TBM_SETLINESIZE, 0, n); }
  void SetPageSize(int n) const { Send(TBM_SETPAGESIZE, 0, n); }
  RECT ChannelRect() const;
  RECT ThumbRect() const;
};

class TabControl : public Window {
 public:
  int InsertItem(int at, const std::string& text) const;
  int GetCurSel() const { return static_cast<int>(Send(TCM_GETCURSEL)); }
  void SetCurSel(int i) const { Send(TCM_SETCURSEL, static_cast<WPARAM>(i)); }
  // Window rectangle to display rectangle (larger = false) or back.
  void AdjustRect(bool larger, RECT& r) const { Send(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(&r)); }
};

class UpDown : public Window {
 public:
  void SetRange(int lo, int hi) const { Send(UDM_SETRANGE32, static_cast<WPARAM>(lo), hi); }
  void SetBuddy(HWND buddy) const { Send(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy)); }
};

class Progress : public Window {
 public:
  void SetRange(int lo, int hi) const { Send(PBM_SETRANGE32, static_cast<WPARAM>(lo), hi); }
  void SetPos(int p) const { Send(PBM_SETPOS, static_cast<WPARAM>(p)); }
  int GetPos() const { return static_cast<int>(Send(PBM_GETPOS)); }
};

class Tooltip : public Window {
 public:
  bool Create(HWND owner, DWORD style = TTS_ALWAYSTIP);
  void Activate(bool on) const { Send(TTM_ACTIVATE, on); }
  // A tool that is a whole window, or a rectangle of `window` with id `id`.
  bool AddTool(HWND window, const std::string& text);
  bool AddTool(HWND window, const std::string& text, const RECT& r, UINT id);
  void UpdateTipText(HWND window, const std::string& text, UINT id = 0);
  void RelayEvent(MSG* msg) const { Send(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
  void Pop() const { Send(TTM_POP); }
  void SetMaxTipWidth(int w) const { Send(TTM_SETMAXTIPWIDTH, 0, w); }
  void SetDelayTime(DWORD which, int ms) const { Send(TTM_SETDELAYTIME, which, MAKELPARAM(ms, 0)); }
  HWND Owner() const { return owner_; }
  // Follows a process-wide tooltips switch: when `on` differs from `shown`,
  // pops a shown tip (switching off) and activates or deactivates; `shown`
  // then takes `on`.
  void Follow(int on, int& shown) const;
  // WM_SETCURSOR of `window`: relays a made-up mouse move at (4, 4) of its
  // window rectangle, for `window` itself on a button press (`trigger` the
  // mouse message), else for `under` (the window under the cursor).
  void RelayCursorMove(HWND window, UINT trigger, HWND under) const;

 private:
  TTTOOLINFOA Info(HWND window, UINT id, UINT flags) const;
  HWND owner_ = nullptr;
};

class TreeCtrl : public Window {
 public:
  HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST,
                       LPARAM data = 0) const;
  bool SortChildren(HTREEITEM item) const { return Send(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(item)) != 0; }
  HTREEITEM HitTest(POINT client, UINT* flags = nullptr) const;
  void SelectDropTarget(HTREEITEM item) const {
    Send(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item));
  }
  void Expand(HTREEITEM item, UINT code) const { Send(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)); }
  HTREEITEM GetNext(HTREEITEM item, UINT code) const {
    return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  std::string GetItemText(HTREEITEM item) const;
  void DeleteAllItems() const { Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)); }
};

}  // namespace winui
