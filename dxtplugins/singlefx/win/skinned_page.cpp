/*
 * Drives a property page drawn from bitmaps, with its sliders, combos and extra control described
 * by a layout table. Init loads the pictures and subclasses the sliders, Show copies the record to
 * the controls, and OnMessage routes input until Free lets everything go. An edit writes the
 * property record by byte offset, calls the apply callback and refreshes what is shown. mode_
 * carries a drag from Press through Move: 0 is idle, 4 the colour strip, 5 the dropper, and other
 * values name a slider.
 */
#include "dxtplugins/singlefx/win/skinned_page.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/com/com.h"

namespace singlefx {
namespace {

HINSTANCE Resources() { return fx::com::ThisModule().GetResourceInstance(); }

// Loads at the picture's own size. The caller owns the handle and frees it with Release; a failed
// load gives null.
HBITMAP LoadPicture(int id) {
  return static_cast<HBITMAP>(LoadImageW(Resources(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

// Clearing the handle lets Free run repeatedly without deleting a bitmap twice.
void Release(HBITMAP& b) {
  if (b) DeleteObject(b);
  b = nullptr;
}

// The page still owns the picture, so Free takes it off the control before deleting it.
void SetPicture(HWND control, HBITMAP picture) {
  SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
}

// Copies columns [x0, x1) of `bitmap` to the same columns of the item.
void CopyColumns(HDC target, HDC source, HBITMAP bitmap, int x0, int x1, int height) {
  if (!bitmap || x1 <= x0) return;
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(target, x0, 0, x1 - x0, height, source, x0, 0, SRCCOPY);
  // A bitmap still selected into a device context cannot be deleted, so the old one goes back
  // first.
  SelectObject(source, old);
}

// The system's services.
struct SystemSeams final : IPageSeams {
  STDMETHOD(QueryInterface)(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The one instance is static, so references are not counted and Release destroys nothing.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  BOOL STDMETHODCALLTYPE ChooseColour(HWND owner, COLORREF* color) override {
    // Static, so custom colours chosen in one dialog are there again in the next, on whichever
    // page opens it.
    static COLORREF custom[16] = {};
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    cc.rgbResult = *color;
    cc.lpCustColors = custom;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    // Cancel or failure leaves the caller's colour as it was.
    if (!ChooseColorW(&cc)) return FALSE;
    *color = cc.rgbResult;
    return TRUE;
  }
  void STDMETHODCALLTYPE OpenAddress(HWND owner, const wchar_t* address) override {
    ShellExecuteW(owner, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
  }
  LONG STDMETHODCALLTYPE Seconds() override { return static_cast<LONG>(std::time(nullptr)); }
  void STDMETHODCALLTYPE CursorPos(POINT* at) override {
    if (!GetCursorPos(at)) *at = POINT{};
  }
};
// Used wherever seams_ is null, that is, when the effect object offers no IPageSeams.
SystemSeams g_system;

}  // namespace

// Fields are byte offsets into the record; memcpy reads them without relying on alignment or a
// typed pointer. The offset must be that of a double.
double SkinnedPage::Value(size_t field) const {
  double v;
  std::memcpy(&v, record_ + field, sizeof v);
  return v;
}
void SkinnedPage::SetValue(size_t field, double v) { std::memcpy(record_ + field, &v, sizeof v); }
// For 32-bit fields. A colour is three of them in a row, at offsets 0, 4 and 8 from extra_field.
int SkinnedPage::Int(size_t field) const {
  int32_t v;
  std::memcpy(&v, record_ + field, sizeof v);
  return v;
}
void SkinnedPage::SetInt(size_t field, int v) {
  const int32_t stored = v;
  std::memcpy(record_ + field, &stored, sizeof stored);
}

// Prepares the controls but does not show the record's values; Show does that and needs the page_
// set here.
void SkinnedPage::Init(HWND page, IUnknown* object, std::function<void()> apply) {
  // Releases what an earlier Init loaded, while page_ still names the old window.
  Free();
  page_ = page;
  apply_ = std::move(apply);
  mode_ = 0;
  // On success this reference is owned until Free; on failure seams_ stays null and g_system
  // serves instead.
  if (object) object->QueryInterface(IID_IPageSeams, reinterpret_cast<void**>(&seams_));
  for (const ComboRow& c : layout_.combos) {
    HWND combo = Item(c.id);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    // Strings are added in id order because the item's index is the value stored in the record.
    for (int i = 0; i < c.count; ++i) {
      wchar_t text[64] = {};
      LoadStringW(Resources(), c.first_string + i, text, 64);
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
  }
  filled_ = LoadPicture(kFilledBitmap);
  empty_ = LoadPicture(kEmptyBitmap);
  skin_ = LoadPicture(kSkinBitmap);
  SetPicture(Item(kSkinControl), skin_);
  // hints_ has room for eight pictures, so a longer layout is cut there; ShowHint applies the same
  // limit.
  for (int i = 0; i < layout_.hint_count && i < 8; ++i) hints_[i] = LoadPicture(layout_.first_hint + i);
  if (layout_.extra == PageExtra::ColorArea) {
    strip_ = LoadPicture(kStripBitmap);
    dropper_ = LoadPicture(kDropperBitmap);
  } else if (layout_.extra == PageExtra::LinkButton) {
    links_[0] = LoadPicture(kUnlinkedBitmap);
    links_[1] = LoadPicture(kLinkedBitmap);
  }
  arrow_ = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  hand_ = LoadCursorW(nullptr, MAKEINTRESOURCEW(32649));   // IDC_HAND
  if (!hand_) hand_ = arrow_;
  dropper_cursor_ = LoadCursorW(Resources(), MAKEINTRESOURCEW(kDropperCursor));
  if (!dropper_cursor_) dropper_cursor_ = arrow_;
  // The subclass keeps a raw pointer to this object, so it must stay alive and in place until Free
  // removes the subclass. Free must use the same procedure and id 1.
  for (const SliderRow& s : layout_.sliders) SetWindowSubclass(Item(s.id), &SliderProc, 1, reinterpret_cast<DWORD_PTR>(this));
  ShowHint(kDefaultHint);
}

void SkinnedPage::Free() {
  if (seams_) seams_->Release();
  seams_ = nullptr;
  // The window may already be gone, in which case only the handles are left to release.
  if (page_ && IsWindow(page_))
    for (const SliderRow& s : layout_.sliders) RemoveWindowSubclass(Item(s.id), &SliderProc, 1);
  if (page_ && IsWindow(page_)) {
    // Detach the pictures before the loops below delete the bitmaps.
    SetPicture(Item(kSkinControl), nullptr);
    SetPicture(Item(kHintControl), nullptr);
    if (layout_.extra == PageExtra::LinkButton) SetPicture(Item(kExtraControl), nullptr);
  }
  for (HBITMAP* b : {&filled_, &empty_, &skin_, &strip_, &dropper_, &links_[0], &links_[1]}) Release(*b);
  for (HBITMAP& b : hints_) Release(b);
  // From here Show and OnMessage return at once, until the next Init.
  page_ = nullptr;
}

RECT SkinnedPage::ScreenRect(int id) const {
  // A missing control gives an empty rectangle, which no point lies in, so hit tests against it
  // fail.
  RECT r{};
  if (HWND w = Item(id)) GetWindowRect(w, &r);
  return r;
}

// Screen coordinates, to match ScreenRect; both must stay in the same system.
POINT SkinnedPage::Cursor() const {
  POINT at{};
  (seams_ ? static_cast<IPageSeams*>(seams_) : &g_system)->CursorPos(&at);
  return at;
}

LONG SkinnedPage::Seconds() const { return (seams_ ? static_cast<IPageSeams*>(seams_) : &g_system)->Seconds(); }

void SkinnedPage::ShowHint(int hint) {
  const int i = hint - layout_.first_hint;
  // A hint outside the layout's range leaves the current picture in place.
  if (i >= 0 && i < layout_.hint_count && i < 8) SetPicture(Item(kHintControl), hints_[i]);
}

void SkinnedPage::ShowValue(const SliderRow& s) {
  const double v = PageValue(Value(s.field), s.lo, s.hi);
  // The lower bound chooses the format: a range starting at 0 uses FormatValue, any other
  // FormatRatio.
  const std::string text = s.lo == 0 ? FormatValue(v) : FormatRatio(v);
  SetDlgItemTextA(page_, s.edit, text.c_str());
  Redraw(s.id);
}

void SkinnedPage::ShowLink() {
  SetPicture(Item(kExtraControl), links_[Int(layout_.extra_field) == 1 ? 1 : 0]);
}

void SkinnedPage::Show() {
  if (!page_) return;
  // A stored seed of 0 counts as not yet chosen and is replaced by the clock's seconds, but only
  // in layouts with a seed slider.
  if (layout_.seed_slider && Int(layout_.seed_field) == 0) SetInt(layout_.seed_field, Seconds());
  for (const ComboRow& c : layout_.combos) SendMessageW(Item(c.id), CB_SETCURSEL, Int(c.field), 0);
  CheckDlgButton(page_, kRenderSettingsBox, Int(layout_.render_settings) == 1 ? BST_CHECKED : BST_UNCHECKED);
  for (const SliderRow& s : layout_.sliders) ShowValue(s);
  if (layout_.extra == PageExtra::LinkButton) ShowLink();
  if (layout_.extra == PageExtra::ColorArea) Redraw(kExtraControl);
}

const SliderRow* SkinnedPage::SliderById(int id) const {
  for (const SliderRow& s : layout_.sliders)
    if (s.id == id) return &s;
  return nullptr;
}
const SliderRow* SkinnedPage::SliderByMode(int mode) const {
  for (const SliderRow& s : layout_.sliders)
    if (s.mode == mode) return &s;
  return nullptr;
}

// Turns a screen x into the slider's value, stores it, applies it and refreshes the rows.
void SkinnedPage::SliderFromPointer(const SliderRow& s, int x) {
  const RECT r = ScreenRect(s.id);
  const double v = SliderValue(x, r.left, r.right, s.lo, s.hi);
  if (layout_.extra == PageExtra::LinkButton && Int(layout_.extra_field) == 1) {
    double sizes[3] = {Value(layout_.sliders[0].field), Value(layout_.sliders[1].field), Value(layout_.sliders[2].field)};
    // The index comes from the address, so s must be an element of layout_.sliders and not a copy.
    const int i = static_cast<int>(&s - layout_.sliders.data());
    // With the link on, the moved size goes first and the other two follow in a ring: for the
    // third slider, i is 2 and the others are 0 and 1. This path needs three sliders.
    MoveLinked(sizes[i], sizes[(i + 1) % 3], sizes[(i + 2) % 3], v);
    for (int k = 0; k < 3; ++k) SetValue(layout_.sliders[k].field, sizes[k]);
  } else {
    SetValue(s.field, v);
  }
  if (layout_.seed_slider == s.id) SetInt(layout_.seed_field, Seconds());
  if (apply_) apply_();
  // Every row is refreshed because a linked move can change the other two values.
  for (const SliderRow& row : layout_.sliders) ShowValue(row);
}

// Tests the extra control first, then the sliders, then the site area. A click elsewhere brings
// back the default hint.
void SkinnedPage::Press() {
  const POINT at = Cursor();
  int hint = kDefaultHint;
  const RECT extra = ScreenRect(kExtraControl);
  if (layout_.extra == PageExtra::ColorArea && PtInRect(&extra, at)) {
    TrackColor(at, true);
    hint = layout_.extra_hint;
  } else if (layout_.extra == PageExtra::LinkButton && PtInRect(&extra, at)) {
    SetInt(layout_.extra_field, Int(layout_.extra_field) == 1 ? 0 : 1);
    ShowLink();
    if (apply_) apply_();
    hint = layout_.extra_hint;
  } else {
    bool on_slider = false;
    for (const SliderRow& s : layout_.sliders) {
      const RECT r = ScreenRect(s.id);
      if (!PtInRect(&r, at)) continue;
      // Capture keeps the moves and the button release coming to the page when the pointer leaves
      // it.
      SetCapture(page_);
      mode_ = s.mode;
      SetFocus(Item(s.id));
      // The press itself already sets the value, before any movement.
      SliderFromPointer(s, at.x);
      hint = s.hint;
      on_slider = true;
      break;
    }
    const RECT site = ScreenRect(kSiteArea);
    if (!on_slider && PtInRect(&site, at)) {
      wchar_t address[128] = {};
      if (LoadStringW(Resources(), kSiteString, address, 128) > 0)
        (seams_ ? static_cast<IPageSeams*>(seams_) : &g_system)->OpenAddress(page_, address);
    }
  }
  ShowHint(hint);
}

// Serves both moves and the button release, so a release first applies the final position and then
// ends the drag.
void SkinnedPage::Move(bool release) {
  const POINT at = Cursor();
  if (mode_ == 0) {
    if (release) return;
    const RECT site = ScreenRect(kSiteArea);
    // With no drag under way, a move only chooses the cursor.
    SetCursor(PtInRect(&site, at) ? hand_ : arrow_);
    return;
  }
  if (release && mode_ == 5) SetCursor(arrow_);
  // Modes 4 and 5 belong to the colour area, so slider modes in such a layout must stay below 4.
  if (layout_.extra == PageExtra::ColorArea && mode_ >= 4) {
    TrackColor(at, false);
  } else if (const SliderRow* s = SliderByMode(mode_)) {
    SliderFromPointer(*s, at.x);
  }
  if (release) {
    // Cleared before the redraw so that DrawColorArea, which hides the marker and dropper in mode
    // 5, shows them again.
    mode_ = 0;
    if (GetCapture() == page_) ReleaseCapture();
    Redraw(kExtraControl);
  }
}

// Finds the colour for a pointer position and stores it. Each early return leaves the record alone
// and does not call apply_.
void SkinnedPage::TrackColor(POINT at, bool press) {
  const RECT r = ScreenRect(kExtraControl);
  const int d = at.x - r.left;
  Rgb c{Int(layout_.extra_field), Int(layout_.extra_field + 4), Int(layout_.extra_field + 8)};
  switch (ColorActionAt(d, mode_, press)) {
    case ColorAction::None:
      return;
    case ColorAction::ScreenPixel: {
      HDC screen = GetDC(GetDesktopWindow());
      const COLORREF pixel = screen ? GetPixel(screen, at.x, at.y) : CLR_INVALID;
      if (screen) ReleaseDC(GetDesktopWindow(), screen);
      // An unreadable pixel keeps the colour chosen so far.
      if (pixel == CLR_INVALID) return;
      c = {GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
      break;
    }
    case ColorAction::Dialog: {
      // Only the low byte of each stored channel reaches the dialog, so 300 would open as 44.
      COLORREF chosen = RGB(c.red & 255, c.green & 255, c.blue & 255);
      if (!(seams_ ? static_cast<IPageSeams*>(seams_) : &g_system)->ChooseColour(page_, &chosen)) return;
      c = {GetRValue(chosen), GetGValue(chosen), GetBValue(chosen)};
      break;
    }
    // Picking up the dropper only starts mode 5; no colour is stored yet.
    case ColorAction::Dropper:
      SetCapture(page_);
      mode_ = 5;
      SetFocus(Item(kExtraControl));
      SetCursor(dropper_cursor_);
      Redraw(kExtraControl);
      return;
    case ColorAction::Strip:
      // Capture and mode are set on the press alone; later moves of the drag only compute a new
      // colour.
      if (press) {
        SetCapture(page_);
        mode_ = 4;
        SetFocus(Item(kExtraControl));
      }
      c = StripColor(d, at.y - r.top, r.right - r.left, r.bottom - r.top);
      break;
  }
  SetInt(layout_.extra_field, c.red);
  SetInt(layout_.extra_field + 4, c.green);
  SetInt(layout_.extra_field + 8, c.blue);
  if (apply_) apply_();
  Redraw(kExtraControl);
}

// Changes the layout's single key_field, whichever slider the key came from. A key with no step
// does nothing.
void SkinnedPage::KeyDown(unsigned key) {
  const int step = KeyStep(key);
  if (step == 0) return;
  SetValue(layout_.key_field, StepValue(Value(layout_.key_field), step));
  for (const SliderRow& s : layout_.sliders)
    if (s.field == layout_.key_field) ShowValue(s);
  if (apply_) apply_();
}

void SkinnedPage::OnCommand(int id, int code) {
  for (const SliderRow& s : layout_.sliders)
    if (s.edit == id && code == EN_SETFOCUS) ShowHint(s.edit_hint);
  for (const ComboRow& c : layout_.combos) {
    if (c.id != id) continue;
    if (code == CBN_SETFOCUS) ShowHint(c.hint);
    if (code == CBN_SELCHANGE) {
      const LRESULT sel = SendMessageW(Item(id), CB_GETCURSEL, 0, 0);
      // No selection gives CB_ERR, which must not be stored as an index.
      if (sel == CB_ERR) return;
      SetInt(c.field, static_cast<int>(sel));
      if (apply_) apply_();
    }
  }
  if (id == kRenderSettingsBox && code == BN_CLICKED) {
    // Toggles the record and then sets the box from it: 1 becomes 0, anything else 1.
    SetInt(layout_.render_settings, Int(layout_.render_settings) == 1 ? 0 : 1);
    CheckDlgButton(page_, kRenderSettingsBox, Int(layout_.render_settings) == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (apply_) apply_();
  }
}

void SkinnedPage::DrawSlider(const DRAWITEMSTRUCT& item, const SliderRow& s) const {
  const int w = item.rcItem.right - item.rcItem.left, h = item.rcItem.bottom - item.rcItem.top;
  const int x = SliderFill(w, SliderPercent(Value(s.field), s.lo, s.hi));
  HDC source = CreateCompatibleDC(item.hDC);
  if (!source) return;
  // The two pictures meet at column x: filled covers 0 to x, empty covers x to the width. With x
  // at 0 or at the full width, CopyColumns skips the empty range.
  CopyColumns(item.hDC, source, empty_, x, w, h);
  CopyColumns(item.hDC, source, filled_, 0, x, h);
  DeleteDC(source);
  // The focus frame surrounds only the filled part, so a slider at its minimum shows none.
  if (GetFocus() == item.hwndItem && x > 0) {
    RECT frame{0, 0, x, h - 1};
    FrameRect(item.hDC, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

void SkinnedPage::DrawColorArea(const DRAWITEMSTRUCT& item) const {
  if (!strip_ || !gdiplus_.started()) return;
  const int w = item.rcItem.right - item.rcItem.left, h = item.rcItem.bottom - item.rcItem.top;
  // GDI+ copies the pixels of strip_, so the swatch and marker drawn here do not build up in the
  // loaded picture.
  Gdiplus::Bitmap picture(strip_, nullptr);
  if (picture.GetLastStatus() != Gdiplus::Ok) return;
  {
    Gdiplus::Graphics g(&picture);
    // Stored channels may lie outside a byte; clamping stops the casts below from wrapping, so 300
    // shows as 255.
    auto channel = [&](size_t at) { return std::clamp(Int(at), 0, 255); };
    const Rgb c{channel(layout_.extra_field), channel(layout_.extra_field + 4), channel(layout_.extra_field + 8)};
    Gdiplus::SolidBrush swatch(Gdiplus::Color(255, static_cast<BYTE>(c.red), static_cast<BYTE>(c.green),
                                              static_cast<BYTE>(c.blue)));
    g.FillRectangle(&swatch, 0, 0, 25, h);
    Gdiplus::Pen black(Gdiplus::Color(255, 0, 0, 0));
    // The outline reaches one pixel past the given size, so 24 and h - 1 cover the 25 by h swatch
    // exactly.
    g.DrawRectangle(&black, 0, 0, 24, h - 1);
    if (mode_ != 5) {
      const Marker m = StripMarker(c, w, h);
      Gdiplus::Pen cross(Gdiplus::Color(0xFFFF500A));
      // The four lines stop two pixels short of the marker's centre: with m.x at 100, this one
      // ends at 98 and the next starts at 102. Starting at 55 keeps it clear of the swatch and
      // dropper.
      g.DrawLine(&cross, 55, m.y, m.x - 2, m.y);
      g.DrawLine(&cross, m.x + 2, m.y, w, m.y);
      g.DrawLine(&cross, m.x, 0, m.x, m.y - 2);
      g.DrawLine(&cross, m.x, m.y + 2, m.x, h);
      g.DrawEllipse(&cross, m.x - 2, m.y - 2, 4, 4);
      if (dropper_) {
        Gdiplus::Bitmap tool(dropper_, nullptr);
        g.DrawImage(&tool, Gdiplus::Rect(30, 4, 19, 19));
      }
    }
  }
  Gdiplus::Graphics out(item.hDC);
  // The explicit size in pixels prevents GDI+ from scaling the picture by its resolution.
  out.DrawImage(&picture, Gdiplus::Rect(0, 0, static_cast<INT>(picture.GetWidth()), static_cast<INT>(picture.GetHeight())));
}

LRESULT CALLBACK SkinnedPage::SliderProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<SkinnedPage*>(data);
  switch (msg) {
    case WM_GETDLGCODE:
      // Without this the dialog would use the arrow keys to move between controls and KeyDown
      // would not see them.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      self->KeyDown(static_cast<unsigned>(wp));
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus frame is part of the drawing, so gaining or losing focus needs a repaint.
      InvalidateRect(w, nullptr, FALSE);
      break;
  }
  return DefSubclassProc(w, msg, wp, lp);
}

BOOL SkinnedPage::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (!page_) return FALSE;
  switch (msg) {
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      // Only the sliders and the colour area are drawn here; other owner-drawn items are reported
      // as unhandled.
      if (const SliderRow* s = SliderById(static_cast<int>(item.CtlID)))
        DrawSlider(item, *s);
      else if (layout_.extra == PageExtra::ColorArea && item.CtlID == kExtraControl)
        DrawColorArea(item);
      else
        return FALSE;
      result = TRUE;
      return TRUE;
    }
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return TRUE;
    case WM_LBUTTONDOWN:
      Press();
      return TRUE;
    case WM_MOUSEMOVE:
      Move(false);
      return TRUE;
    case WM_LBUTTONUP:
      Move(true);
      return TRUE;
    case WM_KEYDOWN:
      KeyDown(static_cast<unsigned>(wp));
      return TRUE;
    case WM_CAPTURECHANGED:
      // When another window takes the capture the drag ends without a further change. The page
      // taking capture again while holding it does not count.
      if (reinterpret_cast<HWND>(lp) != page_) mode_ = 0;
      return FALSE;
    case WM_NCDESTROY:
      // The last message a window receives, so pictures, subclasses and seams_ are released here.
      Free();
      return FALSE;
  }
  return FALSE;
}

}  // namespace singlefx
