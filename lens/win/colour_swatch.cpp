// "Adobe Color": a dropper button (left half) and an owner-drawn swatch
// button (right half) that opens the colour chooser.
#include "lens/win/page_windows.h"

namespace fx::lens {

namespace {

constexpr int kSwatchId = 46, kDropperId = 47;
constexpr UINT_PTR kUnhookTimer = 3;

void ShowDropperBitmap(ColourSwatch& s) {
  // The button is missing until WM_CREATE has made it, or if its creation failed.
  if (!s.dropper) return;
  HBITMAP b = s.enabled ? Drawing().dropper : Drawing().dropperMono;
  SendMessageA(s.dropper, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b));
}

void DrawSwatch(const ColourSwatch& s, const DRAWITEMSTRUCT& di) {
  RECT r = di.rcItem;
  const bool pressed = (di.itemState & ODS_SELECTED) != 0;
  UINT state = DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) | (s.enabled ? 0 : DFCS_INACTIVE);
  DrawFrameControl(di.hDC, &r, DFC_BUTTON, state);
  const int offset = pressed ? 3 : 2;
  // Pressing moves the patch one pixel right and down without resizing it: in a 30-pixel-wide
  // button it spans 2 to 26 at rest and 3 to 27 pressed.
  RECT inner{r.left + offset, r.top + offset, r.right - 6 + offset, r.bottom - 5 + offset};
  const COLORREF shown = s.enabled ? s.colour : static_cast<COLORREF>(HalfwayToWhite(s.colour));
  HBRUSH brush = CreateSolidBrush(shown);
  FillRect(di.hDC, &inner, brush);
  DeleteObject(brush);
}

// Colour of the screen pixel under the cursor, read from the window there.
bool ScreenColour(COLORREF& out) {
  POINT pt;
  if (!GetCursorPos(&pt)) return false;
  HWND under = WindowFromPoint(pt);
  if (!under) return false;
  // A window's DC has its origin at the client area, so the screen point must be converted. Over a
  // title bar or border the point falls outside, GetPixel gives CLR_INVALID, and the caller keeps
  // its last colour.
  ScreenToClient(under, &pt);
  HDC dc = GetDC(under);
  if (!dc) return false;
  const COLORREF c = GetPixel(dc, pt.x, pt.y);
  ReleaseDC(under, dc);
  if (c == CLR_INVALID) return false;
  out = c;
  return true;
}

void DropHook(ColourSwatch& s) {
  if (!s.holdsHook) return;
  // The flag pairs one release with one acquire, so the several ways a pick can end may all call
  // this.
  s.holdsHook = false;
  ReleaseKeyHook();
}

void EndPick(ColourSwatch& s) {
  // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; with the flag
  // still set, that handler would treat a finished pick as cancelled and restore the saved colour.
  s.picking = false;
  if (GetCapture() == s.hwnd) ReleaseCapture();
  if (s.dropper) SendMessageA(s.dropper, BM_SETCHECK, BST_UNCHECKED, 0);
}

void Notify(ColourSwatch& s) {
  SendMessageA(GetParent(s.hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(s.hwnd), 0), reinterpret_cast<LPARAM>(s.hwnd));
}

void Choose(ColourSwatch& s) {
  int slot = CustomSlot().load();
  // Claims a slot atomically: a failed exchange reloads slot with the current value and tries
  // again, and on success slot holds the value from before the advance.
  while (!CustomSlot().compare_exchange_weak(slot, NextCustomSlot(slot))) {
  }
  // The current colour is offered among the custom ones; a slot outside 0 to 15 falls back to
  // entry 0.
  s.custom[slot < 0 || slot > 15 ? 0 : slot] = s.colour;
  COLORREF chosen = s.colour;
  if (Services().chooseColour && Services().chooseColour(s.hwnd, chosen, s.custom)) {
    s.SetColor(chosen);
    Notify(s);
  }
}

void StartPick(ColourSwatch& s) {
  s.saved = s.colour;
  s.picking = true;
  if (s.dropper) SetFocus(s.dropper);
  SetCapture(s.hwnd);
  if (!s.holdsHook) {
    s.holdsHook = true;
    AcquireKeyHook();
  }
  SetCursor(Drawing().cursors[kCursorDropper]);
}

}  // namespace

void ColourSwatch::SetColor(COLORREF c) {
  colour = c & 0x00ffffff;
  if (swatch) InvalidateRect(swatch, nullptr, FALSE);
}

LRESULT CALLBACK SwatchProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  ColourSwatch* self = TrackControl<ColourSwatch>(hwnd, msg, lp);
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  ColourSwatch& s = *self;
  switch (msg) {
    case WM_CREATE: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      // One pixel stays free between the halves: at a width of 61 the dropper takes 0 to 29 and
      // the swatch 31 to 60.
      const int mid = rc.right / 2;
      s.dropper = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP, 0,
                                  0, mid, rc.bottom, hwnd, reinterpret_cast<HMENU>(kDropperId), PageModule(), nullptr);
      s.swatch = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, mid + 1, 0, rc.right - mid - 1,
                                 rc.bottom, hwnd, reinterpret_cast<HMENU>(kSwatchId), PageModule(), nullptr);
      ShowDropperBitmap(s);
      return 0;
    }
    case WM_ENABLE:
      s.enabled = wp != 0;
      if (s.dropper) EnableWindow(s.dropper, s.enabled);
      if (s.swatch) EnableWindow(s.swatch, s.enabled);
      ShowDropperBitmap(s);
      return 0;
    case WM_SYSCOLORCHANGE:
      ShowDropperBitmap(s);
      return 0;
    case WM_DRAWITEM:
      if (wp == kSwatchId) DrawSwatch(s, *reinterpret_cast<DRAWITEMSTRUCT*>(lp));
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(wp) != BN_CLICKED || !s.enabled) return 0;
      if (LOWORD(wp) == kSwatchId) Choose(s);
      if (LOWORD(wp) == kDropperId && !s.picking) StartPick(s);
      return 0;
    case WM_MOUSEMOVE:
      if (s.picking) {
        SetCursor(Drawing().cursors[kCursorDropper]);
        COLORREF c;
        // The swatch follows the cursor, but the parent hears nothing until the button is
        // released.
        if (ScreenColour(c)) s.SetColor(c);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s.picking) {
        EndPick(s);
        DropHook(s);
        SetFocus(hwnd);
        Notify(s);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (s.picking && reinterpret_cast<HWND>(lp) != hwnd) {  // taken away: the pick ends as cancelled
        s.picking = false;
        if (s.dropper) SendMessageA(s.dropper, BM_SETCHECK, BST_UNCHECKED, 0);
        s.SetColor(s.saved);
        DropHook(s);
      }
      return 0;
    case WM_KEYDOWN:  // from the hook, while picking
      if (wp == VK_ESCAPE && s.picking) {
        EndPick(s);
        s.SetColor(s.saved);
        // The hook outlives the Escape message it delivered; the timer drops it 200 ms later and
        // takes the focus back.
        SetTimer(hwnd, kUnhookTimer, 200, nullptr);
      }
      return 0;
    case WM_TIMER:
      if (wp == kUnhookTimer) {
        // Windows timers repeat, so this one is stopped on its first tick.
        KillTimer(hwnd, kUnhookTimer);
        DropHook(s);
        SetFocus(hwnd);
      }
      return 0;
    case WM_DESTROY:
      // The window may go in the middle of a pick or between Escape and the timer, so both are
      // wound up here.
      KillTimer(hwnd, kUnhookTimer);
      if (s.picking) EndPick(s);
      DropHook(s);
      if (s.dropper) SendMessageA(s.dropper, BM_SETIMAGE, IMAGE_BITMAP, 0);
      return 0;
    case WM_NCDESTROY:
      ForgetControl(self);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace fx::lens
