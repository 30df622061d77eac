/*
 * Implements small owner-drawn child windows for a dialog: buttons, a title, a slider, a knob, a
 * position pad, a colour swatch and a screen colour picker. RegisterControls must run first, since
 * it stores the module and sets up the bitmap cache and the window classes. Attach then ties a C++
 * object to a dialog child through a pointer in the window's extra bytes, and ControlProc sends
 * that window's messages to the object's OnMessage. Mouse input changes the object's state,
 * repaints from premultiplied bitmap strips and calls the owner. Bitmaps belong to whoever
 * supplied them, so windows must go before UnregisterControls.
 */
#include "effecthost/win/control_kit.h"

#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>

#include "effecthost/panel_math.h"

namespace effecthost {

namespace {

// Until Bind has stored an object, as during CreateWindowExA, the slot is zero and messages get
// default handling. The same happens after Bind(window, nullptr), which keeps late messages from a
// dead object.
LRESULT CALLBACK ControlProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  auto* control = reinterpret_cast<BoundControl*>(GetWindowLongPtrA(window, 0));
  if (!control) return DefWindowProcA(window, msg, wp, lp);
  return control->OnMessage(window, msg, wp, lp);
}

// Registration and unregistration both walk this list, so a new control class has to be added
// here.
constexpr const char* kClasses[] = {kBitButtonClass, kKnobClass, kColorClass, kDropperClass,
                                    kXYClass,        kTitleClass, kSliderClass};
// Set by RegisterControls and needed by each window creation below, as the classes are registered
// under this module.
HINSTANCE g_module = nullptr;

// A null or invalid bitmap yields 0 x 0, which Blend then turns into no drawing at all.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP b = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof b, &b)) return {0, 0};
  return {b.bmWidth, b.bmHeight};
}

// Blends the piece (sx, sy, w x h) of `bitmap` over dc at (dx, dy), per-pixel alpha.
void Blend(HDC dc, HBITMAP bitmap, int sx, int sy, int w, int h, int dx, int dy) {
  // An empty piece is normal here: the slider's track parts shrink as the thumb moves.
  if (!bitmap || w <= 0 || h <= 0) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // The constant alpha of 255 leaves the per-pixel alpha alone in charge. AC_SRC_ALPHA expects
  // colours already multiplied by alpha, as control_art writes them; plain colours would come out
  // too bright at soft edges.
  BLENDFUNCTION f{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, dx, dy, w, h, memory, sx, sy, w, h, f);
  // The bitmap must leave the memory DC before the DC goes: a bitmap can be selected into one DC
  // at a time, and the same handle is blended again and again.
  SelectObject(memory, old);
  DeleteDC(memory);
}

void FillFace(HDC dc, const RECT& r) { FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE)); }

// The window's top-left corner and size in its parent's client coordinates.
RECT PlaceInParent(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  // The RECT is passed as two points, so both corners move from screen to parent coordinates.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A visible static child with the parent's font.
HWND Caption(HWND parent, const char* text, DWORD style, int x, int y, int w, int h) {
  HWND s = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                           g_module, nullptr);
  // A parent without a font of its own returns 0, and WM_SETFONT takes that as the system font.
  // The caller keeps the handle and destroys the window.
  if (s) SendMessageA(s, WM_SETFONT, SendMessageA(parent, WM_GETFONT, 0, 0), FALSE);
  return s;
}

// The parent may already have destroyed the child, hence the IsWindow test. Clearing the handle
// lets Destroy be called twice.
void DestroyOwn(HWND& window) {
  if (window && IsWindow(window)) DestroyWindow(window);
  window = nullptr;
}

// The window's own text, at most 259 characters.
void WindowText(HWND window, char (&text)[260]) {
  // Leaves an empty string if the window has no text or the call fails.
  text[0] = 0;
  GetWindowTextA(window, text, sizeof text);
}

// Paints through a memory-less path: begin, `draw`, end.
template <class F>
void PaintWith(HWND window, F draw) {
  // BeginPaint and EndPaint must pair even when no DC is obtained. BeginPaint also validates the
  // update region; without it WM_PAINT would keep coming.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (dc) draw(dc);
  EndPaint(window, &ps);
}

// The negative height asks for character height rather than cell height. The caller deletes the
// font.
HFONT TitleFont(int height, bool outline) {
  return CreateFontA(-height, 0, 0, 0, 500, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     outline ? OUT_OUTLINE_PRECIS : OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                     DEFAULT_PITCH, "Verdana");
}

// Shared by all swatches: ChooseColorA writes the user's custom colours back here, so they
// reappear the next time a dialog opens.
COLORREF g_custom[16] = {0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff,
                         0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff};

}  // namespace

COLORREF* CustomColours() { return g_custom; }

// ---- the cache and the classes ----

void BitmapCache::Init(HINSTANCE module) {
  module_ = module;
  // A cursor from LoadCursorA is shared and needs no destroying, which is why Clear leaves it
  // alone.
  cursor_ = LoadCursorA(module, MAKEINTRESOURCEA(kDropperCursor));
}

// The cache owns what it returns: callers must not delete the bitmap, and it is valid until Clear.
HBITMAP BitmapCache::Get(int id) {
  for (int i = 0; i < count_; ++i)
    if (ids_[i] == id) return bitmaps_[i];
  // When full, the cache still serves known ids but refuses new ones. Nothing is evicted, because
  // controls hold the handles without telling the cache. A failed load is not stored, so the next
  // call tries again.
  if (count_ >= kCapacity || !module_) return nullptr;
  // A DIB section keeps the alpha whatever the display's depth.
  auto* bitmap = static_cast<HBITMAP>(LoadImageA(module_, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) return nullptr;
  ids_[count_] = id;
  bitmaps_[count_++] = bitmap;
  return bitmap;
}

void BitmapCache::Clear() {
  // Attached controls keep raw handles to these bitmaps and must not paint after this.
  for (int i = 0; i < count_; ++i) DeleteObject(bitmaps_[i]);
  count_ = 0;
}

BitmapCache& TheBitmapCache() {
  static BitmapCache cache;
  return cache;
}

void RegisterControls(HINSTANCE module) {
  // The module and the cache come before the classes, so a control can be created as soon as its
  // class exists.
  g_module = module;
  TheBitmapCache().Init(module);
  for (const char* name : kClasses) RegisterControlClass(module, name);
}

void RegisterControlClass(HINSTANCE module, const char* name) {
  WNDCLASSA c = {};
  c.style = CS_HREDRAW | CS_VREDRAW;
  c.lpfnWndProc = &ControlProc;
  // Room for the object pointer at offset 0. Without these bytes Bind could not store it and
  // ControlProc would never find an object.
  c.cbWndExtra = sizeof(void*);
  c.hInstance = module;
  c.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
  // A system colour index plus one is the Win32 form for a class brush.
  c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  c.lpszClassName = name;
  RegisterClassA(&c);
}

void UnregisterControls() {
  // Windows refuses to unregister a class that still has windows, so the controls must be
  // destroyed first.
  for (const char* name : kClasses) UnregisterClassA(name, g_module);
  TheBitmapCache().Clear();
}

// Stores a plain pointer without ownership: the object must outlive the binding or be unbound
// first.
void BoundControl::Bind(HWND window, BoundControl* control) {
  SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(control));
}

// ---- bit button ----

bool BitButton::Create(HWND parent, int id, HBITMAP bitmap, int x, int y) {
  // The 10 x 10 size is a placeholder. Attach finds the new child by its id and gives it the
  // bitmap's size; if creation failed, Attach finds no child and returns false.
  CreateWindowExA(WS_EX_NOPARENTNOTIFY, kBitButtonClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, 10, 10, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g_module, nullptr);
  return Attach(parent, id, bitmap);
}

// The bitmap is a strip of three equal pieces one below the other, so the window takes a third of
// its height: an 84-pixel strip gives a 28-pixel button.
bool BitButton::Attach(HWND parent, int id, HBITMAP bitmap) {
  parent_ = parent;
  id_ = id;
  HWND window = GetDlgItem(parent, id);
  if (!window || !bitmap) return false;
  window_ = window;
  bitmap_ = bitmap;
  const SIZE s = BitmapSize(bitmap);
  SetWindowPos(window, nullptr, 0, 0, s.cx, s.cy / 3, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(window, &client_);
  // Bound last, so that messages sent by the resize above do not reach a half-filled object.
  Bind(window, this);
  return true;
}

void BitButton::Destroy() {
  if (window_) {
    // Unbound first, so the messages DestroyWindow sends no longer reach this object; the
    // WM_NCDESTROY case below is for windows destroyed by someone else, such as the parent.
    Bind(window_, nullptr);
    DestroyWindow(window_);
  }
  window_ = nullptr;
}

void BitButton::SetState(int state) {
  if (state == state_) return;
  state_ = state;
  Repaint();
}

void BitButton::Repaint() {
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void BitButton::BlendState(HDC dc) {
  const SIZE s = BitmapSize(bitmap_);
  // Hover and pressed-outside share piece 1. For a strip 84 high, the normal state reads from y =
  // 2 * 28 = 56.
  const int piece = state_ == kPressed ? 0 : state_ == kNormal ? 2 : 1;
  Blend(dc, bitmap_, 0, piece * (s.cy / 3), s.cx, s.cy / 3, 0, 0);
}

void BitButton::Paint(HDC dc) {
  FillFace(dc, client_);
  BlendState(dc);
}

void BitButton::OnMouseMove(POINT p) {
  // Between presses this switches normal and hover; during a press it switches pressed and
  // pressed-outside, so a user can slide off, come back and still click.
  const bool inside = PtInRect(&client_, p) != 0;
  if (state_ == kNormal && inside) {
    SetState(kHover);
    // Without capture no move message arrives once the pointer is outside, so Windows is asked for
    // one WM_MOUSELEAVE. The request is spent when it fires and is renewed at the next entry.
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, window_, HOVER_DEFAULT};
    TrackMouseEvent(&t);
  } else if (state_ == kHover && !inside) {
    SetState(kNormal);
  } else if (state_ == kPressed && !inside) {
    SetState(kPressedOutside);
  } else if (state_ == kPressedOutside && inside) {
    SetState(kPressed);
  }
}

void BitButton::OnButtonDown(POINT) {
  SetState(kPressed);
  // With the capture, moves and the release arrive even when the pointer is outside the window.
  SetCapture(window_);
}

void BitButton::OnButtonUp() {
  // A click counts when the button is released inside. The command is posted, not sent, so the
  // parent handles it after this method has returned; it carries the id and a zero lParam, not the
  // window handle.
  if (state_ == kPressed) {
    SetState(kHover);
    PostMessageA(parent_, WM_COMMAND, static_cast<WPARAM>(id_), 0);
  } else if (state_ == kPressedOutside) {
    SetState(kNormal);
  }
  // ReleaseCapture sends WM_CAPTURECHANGED before it returns, and OnMessage answers that with the
  // normal state. The hover set above therefore lasts until here and comes back with the next
  // mouse move.
  if (GetCapture() == window_) ReleaseCapture();
  Repaint();
}

LRESULT BitButton::OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      PaintWith(window, [&](HDC dc) { Paint(dc); });
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is erased; Paint fills the whole client area itself, and erasing as
      // well would flicker.
      return 1;
    case WM_MOUSEMOVE:
      OnMouseMove({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    case WM_MOUSELEAVE:
      // During a press the state follows the captured moves instead, so a leave changes nothing
      // then.
      if (state_ == kHover) SetState(kNormal);
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp();
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window in mid-press cancels the click: a later release finds
      // the normal state and posts no command.
      SetState(kNormal);
      return 0;
    case WM_NCDESTROY:
      // The window is going while the object may live on, so both directions of the link are cut
      // here.
      Bind(window, nullptr);
      if (window == window_) window_ = nullptr;
      break;
  }
  return DefWindowProcA(window, msg, wp, lp);
}

// ---- title ----

bool TitleControl::Create(HWND parent, int id, int x, int y, int width, int height, const char* text) {
  HWND w = CreateWindowExA(WS_EX_NOPARENTNOTIFY, kTitleClass, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, width,
                           height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g_module, nullptr);
  if (!w || !Attach(parent, id)) return false;
  client_ = {0, 0, width, height};
  return true;
}

bool TitleControl::Attach(HWND parent, int id) {
  HWND w = GetDlgItem(parent, id);
  if (!w) return false;
  window_ = w;
  GetClientRect(w, &client_);
  Bind(w, this);
  return true;
}

// Gives the text's size in the first font the paint code tries, without needing a window. It stops
// at 259 characters, as WindowText does. A null text or a failed font gives 0 x 0.
SIZE TitleControl::Measure(const char* text) {
  SIZE size = {0, 0};
  if (!text) return size;
  HFONT font = TitleFont(20, false);
  if (!font) return size;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, font);
  GetTextExtentPoint32A(dc, text, static_cast<int>(strnlen(text, 259)), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return size;
}

LRESULT TitleControl::OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCDESTROY) {
    Bind(window, nullptr);
    window_ = nullptr;
  }
  if (msg != WM_PAINT) return DefWindowProcA(window, msg, wp, lp);
  PaintWith(window, [&](HDC dc) {
    FillFace(dc, client_);
    char text[260];
    WindowText(window, text);
    const int length = static_cast<int>(strlen(text));
    HFONT font = TitleFont(20, false);
    SIZE s = {0, 0};
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32A(dc, text, length, &s);
    drawn_height_ = 20;
    // Remade while too wide: 20 once more with outline precision, then 19 .. 12.
    for (int remake = 0; remake < 9 && s.cx > client_.right; ++remake) {
      const int height = remake == 0 ? 20 : 20 - remake;
      // A font must not be deleted while selected, so the old one goes back into the DC before
      // each remake.
      SelectObject(dc, old);
      DeleteObject(font);
      font = TitleFont(height, true);
      old = SelectObject(dc, font);
      GetTextExtentPoint32A(dc, text, length, &s);
      drawn_height_ = height;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // Aligned to the bottom edge, so a title in a smaller font keeps its place there and the spare
    // room is above it. Text still too wide at height 12 is cut off by the window.
    TextOutA(dc, 0, client_.bottom - s.cy, text, length);
    SelectObject(dc, old);
    DeleteObject(font);
  });
  return 0;
}

// ---- slider ----

namespace {
// The thumb sits 3 pixels down and is 28 high, which makes the window 3 + 28 = 31 high while the
// track pieces are 28.
constexpr int kTrackW = 112, kTrackH = 28, kThumb = 28, kThumbY = 3, kHitH = 31;
}

bool SliderControl::Attach(SliderOwner* owner, HWND parent, int id, HBITMAP bitmap) {
  owner_ = owner;
  HWND w = GetDlgItem(parent, id);
  if (!w || !bitmap) return false;
  window_ = w;
  bitmap_ = bitmap;
  // The size comes from the constants, not from the bitmap, which must hold three 28-pixel rows:
  // the thumb, the track right of the thumb and the track left of it.
  SetWindowPos(w, nullptr, 0, 0, kTrackW, kHitH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Bind(w, this);
  return true;
}

void SliderControl::Follow(int x) {
  const float v = SliderValue(x, grab_.x);
  // A move that leaves the value as it was costs no repaint and no call to the owner.
  if (v == value_) return;
  value_ = v;
  InvalidateRect(window_, nullptr, FALSE);
  // Paints at once, so the thumb has moved before the owner starts work that may take long.
  UpdateWindow(window_);
  if (owner_) owner_->OnSliderChange(this);
}

LRESULT SliderControl::OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_PAINT:
      PaintWith(window, [&](HDC dc) {
        RECT r;
        GetClientRect(window, &r);
        FillFace(dc, r);
        // The track is split at the thumb's centre c. With the thumb at x = 40, c is 54: 54 pixels
        // come from the third row, the other 112 - 54 = 58 from the second, and the thumb is drawn
        // last, over the seam.
        const int c = SliderThumbX(value_) + kThumb / 2;
        Blend(dc, bitmap_, 0, 2 * kTrackH, c, kTrackH, 0, 0);
        Blend(dc, bitmap_, c, kTrackH, kTrackW - c, kTrackH, c, 0);
        Blend(dc, bitmap_, 0, 0, kThumb, kThumb, c - kThumb / 2, kThumbY);
      });
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      const int left = SliderThumbX(value_);
      const RECT thumb{left, kThumbY, left + kThumb, kThumbY + kThumb}, track{0, 0, kTrackW, kHitH};
      const bool on_thumb = PtInRect(&thumb, p) != 0;
      if (!on_thumb && !PtInRect(&track, p)) return 0;
      // Remembers where the thumb was caught so it does not jump under the pointer: a press at x =
      // 50 on a thumb at 40 stores 10. A press on the track stores the thumb's middle, 14, which
      // centres it on the pointer.
      grab_ = on_thumb ? POINT{p.x - left, p.y - kThumbY} : POINT{kThumb / 2, kThumb / 2};
      dragging_ = true;
      SetCapture(window);
      if (!on_thumb) Follow(p.x);  // a press on the track moves the thumb there at once
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging_) Follow(p.x);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == window) ReleaseCapture();
      dragging_ = false;
      return 0;
    case WM_CAPTURECHANGED:
      // Ends the drag if another window takes the capture; the value stays where the last move
      // left it.
      dragging_ = false;
      return 0;
    case WM_NCDESTROY:
      Bind(window, nullptr);
      window_ = nullptr;
      break;
  }
  return DefWindowProcA(window, msg, wp, lp);
}

// ---- knob ----

bool KnobControl::Attach(KnobOwner* owner, HWND parent, int id, int edit_id, HBITMAP bitmap, int frames) {
  owner_ = owner;
  id_ = id;
  // Keeps the division of the strip's height below from dividing by zero.
  frames_ = std::max(1, frames);
  HWND w = GetDlgItem(parent, id);
  if (!w || !bitmap) return false;
  window_ = w;
  bitmap_ = bitmap;
  const SIZE s = BitmapSize(bitmap);
  SetWindowPos(w, nullptr, 0, 0, s.cx, s.cy / frames_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(w, &client_);
  Bind(w, this);
  edit_ = GetDlgItem(parent, edit_id);
  if (edit_) {
    // The edit box goes directly under the knob, 3 pixels in from both sides, and the caption 2
    // pixels below the box: 17 + 2 = 19. The caption's words are the knob window's own text, which
    // the knob itself does not draw.
    const RECT r = PlaceInParent(w);
    MoveWindow(edit_, r.left + 3, r.bottom, s.cx - 6, 17, TRUE);
    char text[260];
    WindowText(w, text);
    caption_ = Caption(parent, text, SS_CENTER, r.left - 10, r.bottom + 19, s.cx + 20, 16);
  }
  return true;
}

int KnobControl::frame() const { return KnobFrame(value_, frames_); }

// For changes made by code: the owner gets false here and true from DragStep. The value is stored
// before the call, so an owner that sets the same value again from its callback returns at the
// comparison and does not recurse.
bool KnobControl::SetValue(float value) {
  const float v = Unit(value);
  if (v == value_) return false;
  value_ = v;
  if (owner_) owner_->OnKnobChange(this, false);
  if (window_) InvalidateRect(window_, nullptr, FALSE);
  return true;
}

void KnobControl::DragStep(int y) {
  // Works from the value and height at the press rather than from the last step, so small steps do
  // not add up rounding errors.
  const float v = KnobDrag(start_value_, start_y_, y);
  if (v == value_) return;
  value_ = v;
  if (window_) {
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
  }
  if (owner_) owner_->OnKnobChange(this, true);
}

// The caption is the one window this object made; the knob and its edit box belong to the dialog.
void KnobControl::Destroy() { DestroyOwn(caption_); }

LRESULT KnobControl::OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      PaintWith(window, [&](HDC dc) {
        FillFace(dc, client_);
        const int f = frame();
        // With a negative frame number just the face colour is shown, without a knob.
        if (f >= 0) Blend(dc, bitmap_, 0, f * client_.bottom, client_.right, client_.bottom, 0, 0);
      });
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      // The stored value can be negative; a drag then starts from 0.
      start_value_ = std::max(0.0f, value_);
      start_y_ = GET_Y_LPARAM(lp);
      SetCapture(window);
      dragging_ = true;
      DragStep(GET_Y_LPARAM(lp));
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) DragStep(GET_Y_LPARAM(lp));
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == window) ReleaseCapture();
      dragging_ = false;
      return 0;
    case WM_NCDESTROY:
      Bind(window, nullptr);
      window_ = nullptr;
      break;
  }
  return DefWindowProcA(window, msg, wp, lp);
}

// ---- position control ----

bool XYControl::Attach(XYOwner* owner, HWND parent, HBITMAP background, HBITMAP handle, int id, int x_edit,
                       int y_edit) {
  owner_ = owner;
  id_ = id;
  HWND w = GetDlgItem(parent, id);
  if (!w || !background || !handle) return false;
  window_ = w;
  background_ = background;
  handle_ = handle;
  const SIZE bs = BitmapSize(background), hs = BitmapSize(handle);
  SetWindowPos(w, nullptr, 0, 0, bs.cx, bs.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(w, &client_);
  // The area the handle may cover. For the 112 x 69 background it is (4, 3) to (108, 64), and the
  // travel sizes below are its width and height, 104 and 61.
  inner_ = {client_.left + 4, client_.top + 3, client_.right - 4, client_.bottom - 5};
  handle_w_ = hs.cx;
  handle_h_ = hs.cy / 3;
  travel_w_ = client_.right - 8;
  travel_h_ = client_.bottom - 8;
  Bind(w, this);
  HWND xe = GetDlgItem(parent, x_edit);
  // The edit boxes and labels stand to the right of the pad, and without an X box the Y box, the
  // labels and the caption are left out too. For a pad 69 high the X box starts 30 - 14 = 16 below
  // its top and the Y box 69 - 21 = 48.
  if (xe) {
    const RECT r = PlaceInParent(w);
    const int width = r.right - r.left, height = r.bottom - r.top;
    MoveWindow(xe, r.left + width + 22, r.top + (height - 8) / 2 - 14, 42, 17, TRUE);
    x_label_ = Caption(parent, "X", 0, r.left + width + 10, r.top + (height - 8) / 2 - 12, 10, 16);
    if (HWND ye = GetDlgItem(parent, y_edit)) {
      MoveWindow(ye, r.left + width + 22, r.top + height - 21, 42, 17, TRUE);
      y_label_ = Caption(parent, "Y", 0, r.left + width + 10, r.top + height - 19, 10, 16);
    }
    char text[260];
    WindowText(w, text);
    caption_ = Caption(parent, text, SS_CENTER, r.left, r.top + height - 2, width, 16);
  }
  return true;
}

void XYControl::PlaceHandle() {
  // Painting and hit testing both read handle_rect_, so this has to run after each change of x_ or
  // y_ and before the repaint.
  const int left = inner_.left + HandleOffset(x_, travel_w_, handle_w_);
  const int top = inner_.top + HandleOffset(y_, travel_h_, handle_h_);
  handle_rect_ = {left, top, left + handle_w_, top + handle_h_};
}

bool XYControl::SetPos(float x, float y) {
  const float cx = Unit(x), cy = Unit(y);
  const bool changed = cx != x_ || cy != y_;
  x_ = cx;
  y_ = cy;
  // Done even when nothing changed: a first call with the values the object already holds must
  // still give the handle its rectangle.
  PlaceHandle();
  if (changed) {
    if (window_) InvalidateRect(window_, nullptr, FALSE);
    if (owner_) owner_->OnXYChange(this, false);
  }
  return changed;
}

void XYControl::Destroy() {
  DestroyOwn(caption_);
  DestroyOwn(x_label_);
  DestroyOwn(y_label_);
}

LRESULT XYControl::OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_PAINT:
      PaintWith(window, [&](HDC dc) {
        FillFace(dc, client_);
        Blend(dc, background_, 0, 0, client_.right, client_.bottom, 0, 0);
        const int piece = state_ == BitButton::kPressed ? 0 : state_ == BitButton::kNormal ? 2 : 1;
        Blend(dc, handle_, 0, piece * handle_h_, handle_w_, handle_h_, handle_rect_.left, handle_rect_.top);
      });
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      // Unlike on the slider, a press beside the handle does nothing.
      if (!PtInRect(&handle_rect_, p)) return 0;
      grab_ = {p.x - handle_rect_.left, p.y - handle_rect_.top};
      SetCapture(window);
      dragging_ = true;
      state_ = BitButton::kPressed;
      InvalidateRect(window, nullptr, FALSE);
      // The owner hears of the press itself, before any movement, with the position still
      // unchanged.
      if (owner_) owner_->OnXYChange(this, true);
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) {
        // The pointer is taken together with the grab offset, so the handle stays caught at the
        // point where it was pressed.
        const float x = HandleValue(p.x, grab_.x, inner_.left, travel_w_, handle_w_);
        const float y = HandleValue(p.y, grab_.y, inner_.top, travel_h_, handle_h_);
        if (x != x_ || y != y_) {
          x_ = x, y_ = y;
          PlaceHandle();
          InvalidateRect(window, nullptr, FALSE);
          UpdateWindow(window);
          if (owner_) owner_->OnXYChange(this, true);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      state_ = state_ == BitButton::kPressed ? BitButton::kHover
               : state_ == BitButton::kPressedOutside ? BitButton::kNormal : state_;
      if (GetCapture() == window) ReleaseCapture();
      dragging_ = false;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_NCDESTROY:
      Bind(window, nullptr);
      window_ = nullptr;
      break;
  }
  return DefWindowProcA(window, msg, wp, lp);
}

// ---- swatch ----

bool ColorControl::Attach(ColorOwner* owner, HWND parent, int id, int partner_id, HBITMAP bitmap) {
  owner_ = owner;
  // The base call sets window_ and client_, which the lines below need.
  if (!BitButton::Attach(parent, id, bitmap)) return false;
  // The clear hole of the frame bitmap: a 48 x 42 piece gives (7, 7) to (41, 34).
  colour_rect_ = {client_.left + 7, client_.top + 7, client_.right - 7, client_.bottom - 8};
  if (HWND partner = GetDlgItem(parent, partner_id)) {
    const RECT r = PlaceInParent(window_);
    const int width = r.right - r.left, height = r.bottom - r.top;
    MoveWindow(partner, r.left, r.top + height - 2, width, 19, TRUE);
    char text[260];
    WindowText(window_, text);
    caption_ = Caption(parent, text, SS_CENTER, r.left - 12, r.top + 67, width + 24, 16);
  }
  return true;
}

// Does not call the owner; the eyedropper uses this for its running preview.
void ColorControl::SetColor(COLORREF colour) {
  colour_ = colour;
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void ColorControl::Destroy() { DestroyOwn(caption_); }

void ColorControl::Paint(HDC dc) {
  FillFace(dc, client_);
  HBRUSH brush = CreateSolidBrush(colour_ & 0xffffff);
  // The colour goes down first and the frame is blended over it, so the colour shows through the
  // frame's clear middle.
  FillRect(dc, &colour_rect_, brush);
  DeleteObject(brush);
  BlendState(dc);
}

void ColorControl::OnButtonUp() {
  // Read before the base method, which changes the state. The base also posts the usual
  // WM_COMMAND, and the parent receives it while the colour dialog runs its own message loop.
  const bool chosen = state_ == kPressed;
  BitButton::OnButtonUp();
  if (!chosen || !window_) return;
  CHOOSECOLORA c = {};
  c.lStructSize = sizeof c;
  c.hwndOwner = window_;
  c.rgbResult = colour_;
  c.lpCustColors = g_custom;
  c.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  // Cancelling, or a failure of the dialog, keeps the old colour and tells the owner nothing.
  if (!ChooseColorA(&c)) return;
  colour_ = c.rgbResult;
  if (owner_) owner_->OnSwatchColor(this, true);
  Repaint();
}

// ---- eyedropper ----

bool DropperControl::Attach(ColorOwner* owner, HWND parent, int id, ColorControl* swatch, HBITMAP bitmap,
                            HCURSOR cursor) {
  owner_ = owner;
  swatch_ = swatch;
  cursor_ = cursor;
  return BitButton::Attach(parent, id, bitmap);
}

void DropperControl::OnMouseMove(POINT p) {
  BitButton::OnMouseMove(p);
  if (!picking_) return;
  POINT s;
  // The position is asked for in screen coordinates, since p is relative to the button while the
  // pointer may be anywhere on the screen.
  GetCursorPos(&s);
  HDC screen = GetDC(nullptr);
  unsigned sum[3] = {};
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      // Previews the mean of a 2 x 2 block: reds of 10, 20, 30 and 41 sum to 101 and give 25.
      // Pixels that cannot be read count as black.
      const COLORREF c = GetPixel(screen, s.x + dx, s.y + dy);
      const COLORREF v = c == CLR_INVALID ? 0 : c;
      sum[0] += GetRValue(v), sum[1] += GetGValue(v), sum[2] += GetBValue(v);
    }
  ReleaseDC(nullptr, screen);
  colour_ = RGB(sum[0] / 4, sum[1] / 4, sum[2] / 4);
  if (swatch_) swatch_->SetColor(colour_);
}

void DropperControl::OnButtonDown(POINT p) {
  if (!picking_) {
    BitButton::OnButtonDown(p);
    return;
  }
  POINT s;
  GetCursorPos(&s);
  HDC screen = GetDC(nullptr);
  // The pick itself reads the single pixel under the pointer, where the preview averages four.
  const COLORREF c = GetPixel(screen, s.x, s.y);
  ReleaseDC(nullptr, screen);
  colour_ = c == CLR_INVALID ? 0 : c;
  // Must be cleared before ReleaseCapture below: while it is set, OnMessage swallows
  // WM_CAPTURECHANGED.
  picking_ = false;
  if (owner_) {
    owner_->OnDropper(true);
    owner_->OnDropperColor(this, true);
  }
  if (GetCapture() == window_) ReleaseCapture();
  state_ = kNormal;
  Repaint();
}

void DropperControl::OnButtonUp() {
  if (picking_) return;
  // A finished click starts picking instead of posting WM_COMMAND as the base does. The owner gets
  // OnDropper(false) here and OnDropper(true) when the pick is made.
  if (state_ == kPressed) {
    if (owner_) owner_->OnDropper(false);
    // Set by hand because Windows sends no WM_SETCURSOR while the mouse is captured.
    if (cursor_) SetCursor(cursor_);
    picking_ = true;
    SetState(kHover);
    return;  // the capture stays: the next press anywhere picks
  }
  state_ = kNormal;
  if (GetCapture() == window_) ReleaseCapture();
  Repaint();
}

LRESULT DropperControl::OnMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (picking_ && msg == WM_SETCURSOR && cursor_) {
    SetCursor(cursor_);
    // TRUE stops further handling, which would put the class's arrow back.
    return TRUE;
  }
  // While picking the mouse belongs to the eyedropper until its next press.
  if (picking_ && msg == WM_CAPTURECHANGED) return 0;
  return BitButton::OnMessage(window, msg, wp, lp);
}

}  // namespace effecthost
