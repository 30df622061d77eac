// "Adobe Edit": the value as underlined text, dragged sideways or typed
// into the inner edit after a click.
#include <string>

#include "lens/win/page_windows.h"

namespace fx::lens {

namespace {

constexpr UINT_PTR kHideTimer = 2;

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void Paint(NumberField& f) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(f.hwnd, &ps);
  RECT rc;
  GetClientRect(f.hwnd, &rc);
  BackBuffer back(dc, rc.right, rc.bottom);
  FillRect(back.dc(), &rc, GetSysColorBrush(COLOR_BTNFACE));
  const std::string text = FormatEditValue(f.value, f.mode);
  HGDIOBJ old = SelectObject(back.dc(), Drawing().underlined[0]);
  SetBkColor(back.dc(), GetSysColor(COLOR_BTNFACE));
  COLORREF ink = RGB(0, 0, 128);
  if (!f.enabled)
    ink = GetSysColor(COLOR_GRAYTEXT);
  else if (f.state == 1)
    ink = RGB(0, 0, 255);
  SetTextColor(back.dc(), ink);
  const UINT aligns[3] = {TA_LEFT, TA_CENTER, TA_RIGHT};
  SetTextAlign(back.dc(), aligns[f.align < 0 || f.align > 2 ? 0 : f.align] | TA_TOP);
  // TextOutA takes x as the text's left edge, middle or right edge according to the alignment: in
  // a field 60 wide that is 0, 30 or 60.
  const int x = f.align == 1 ? rc.right / 2 : f.align == 2 ? rc.right : 0;
  TextOutA(back.dc(), x, 1, text.c_str(), static_cast<int>(text.size()));
  SelectObject(back.dc(), old);
  back.Present();
  EndPaint(f.hwnd, &ps);
}

// Clearing the flag first makes a second call do nothing, so a field gives back exactly the one
// use it took.
void DropHook(NumberField& f) {
  if (!f.holdsHook) return;
  f.holdsHook = false;
  ReleaseKeyHook();
}

void HideEditLater(NumberField& f, UINT ms) { SetTimer(f.hwnd, kHideTimer, ms, nullptr); }

}  // namespace

// Sent in the form of a trackbar's scroll, with the control in lParam so the parent can tell its
// controls apart. SendMessageA returns after the parent has handled it, so store the new value
// first.
void NotifyScroll(HWND control, WPARAM code) {
  SendMessageA(GetParent(control), WM_HSCROLL, code, reinterpret_cast<LPARAM>(control));
}

// The current value is not clamped again here; SetValue does that, so set the range before the
// value.
void NumberField::SetRange(double a, double b, double step) {
  range = MakeEditRange(a, b, step);
  Redraw(hwnd);
}

// Keeps the inner edit's text in step and does not notify the parent; the message handlers below
// send the scroll message themselves after user input.
void NumberField::SetValue(double v, int displayMode) {
  value = ClampValue(v, range.minimum, range.maximum);
  mode = displayMode;
  if (edit) SetWindowTextA(edit, FormatEditValue(value, mode).c_str());
  Redraw(hwnd);
}

void NumberField::Enable(bool on) {
  if (on == enabled) return;
  enabled = on;
  if (edit) EnableWindow(edit, on);
  EnableWindow(hwnd, on);
  Redraw(hwnd);
}

void NumberField::TakeTypedValue() {
  char text[20] = {};
  if (edit) GetWindowTextA(edit, text, sizeof text);
  SetValue(ParseEditText(range, text), mode);
}

// state drives the field: 0 idle, 1 pressed, 2 dragging, 3 typing. A press goes to 1; enough
// movement turns it into 2, while a release still in 1 opens the edit as 3. Enter, Escape, the
// edit losing the focus or the end of a drag lead back to 0.
LRESULT CALLBACK NumberProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  NumberField* self = TrackControl<NumberField>(hwnd, msg, lp);
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  NumberField& f = *self;
  switch (msg) {
    case WM_CREATE: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      // Made without WS_VISIBLE: the edit covers the whole field and shows only after a click.
      f.edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | ES_AUTOHSCROLL, 0, 0, rc.right, rc.bottom, hwnd,
                               reinterpret_cast<HMENU>(1), PageModule(), nullptr);
      if (f.edit) SendMessageA(f.edit, WM_SETFONT, reinterpret_cast<WPARAM>(Drawing().fonts[2][0]), FALSE);
      // Changes the cursor for the whole class, not just for this window.
      SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(Drawing().cursors[kCursorEdit]));
      f.SetValue(f.value, f.mode);
      return 0;
    }
    case WM_SETFONT:
      f.given = reinterpret_cast<HFONT>(wp);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(f.given);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(f);
      return 0;
    case WM_LBUTTONDOWN:
      if (!f.enabled) return 0;
      SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), 1), reinterpret_cast<LPARAM>(hwnd));
      f.state = 1;
      SetFocus(hwnd);
      SetCapture(hwnd);
      f.press = f.last = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      Redraw(hwnd);
      return 0;
    case WM_MOUSEMOVE: {
      if (!f.enabled || !(wp & MK_LBUTTON)) return 0;
      const int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
      if (f.state == 1 && StartsEditDrag(x - f.press.x, y - f.press.y)) {
        f.state = 2;
        // Counts from the press point, so the first step includes the movement that started the
        // drag: pressed at 50 and started at 54, dx is 4.
        f.last.x = f.press.x;
      }
      if (f.state == 2) {
        const int dx = x - f.last.x;
        f.last.x = x;
        f.value = DragEditValue(f.range, f.value, dx);
        if (f.edit) SetWindowTextA(f.edit, FormatEditValue(f.value, f.mode).c_str());
        Redraw(hwnd);
        NotifyScroll(hwnd, kDragStep);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (!f.enabled) return 0;
      if (GetCapture() == hwnd) ReleaseCapture();
      if (f.state == 1) {
        f.state = 3;
        // A hide timer still running from an earlier Enter or Escape would close the edit just
        // opened.
        KillTimer(hwnd, kHideTimer);
        if (f.edit) {
          SetWindowTextA(f.edit, FormatEditValue(f.value, f.mode).c_str());
          ShowWindow(f.edit, SW_SHOW);
          SetFocus(f.edit);
          SendMessageA(f.edit, EM_SETSEL, 0, -1);
        }
      } else if (f.state == 2) {
        f.state = 0;
        NotifyScroll(hwnd, kDragEnd);
      }
      Redraw(hwnd);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wp) == 1 && HIWORD(wp) == EN_SETFOCUS && !f.holdsHook) {
        f.holdsHook = true;
        AcquireKeyHook();
      } else if (LOWORD(wp) == 1 && HIWORD(wp) == EN_KILLFOCUS && f.holdsHook) {
        DropHook(f);
        // After Enter or Escape the value is taken or restored already: the
        // edit's rounded text must not replace it.
        if (f.state == 3) {
          f.TakeTypedValue();
          NotifyScroll(hwnd, kDragEnd);
        }
        ShowWindow(f.edit, SW_HIDE);
        f.state = 0;
        Redraw(hwnd);
      }
      return 0;
    case WM_KEYDOWN:  // from the hook, while typing
      if (!f.enabled || f.state != 3) return 0;
      if (wp == VK_RETURN) {
        f.state = 0;
        f.TakeTypedValue();
        NotifyScroll(hwnd, kDragEnd);
        HideEditLater(f, 300);
      } else if (wp == VK_ESCAPE) {
        // Typing leaves f.value alone, so writing it back undoes the typed text; the parent hears
        // nothing.
        f.SetValue(f.value, f.mode);
        f.state = 0;
        HideEditLater(f, 200);
      }
      return 0;
    case WM_TIMER:
      if (wp == kHideTimer) {
        KillTimer(hwnd, kHideTimer);
        // Moving the focus makes the edit send EN_KILLFOCUS, and the WM_COMMAND branch then drops
        // the hook.
        if (f.edit && GetFocus() == f.edit) SetFocus(hwnd);  // commits through the focus loss
        if (f.edit) ShowWindow(f.edit, SW_HIDE);
      }
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, kHideTimer);
      // A window destroyed while typing could otherwise leave the thread's hook count up and the
      // module locked.
      DropHook(f);
      return 0;
    case WM_NCDESTROY:
      ForgetControl(self);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace fx::lens
