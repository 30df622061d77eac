/*
 * Implements the control wrappers that need more than one plain message send. The bitmap buttons
 * paint themselves when the parent reflects WM_DRAWITEM: OnReflected calls the virtual DrawItem,
 * which picks its image through BitmapFor. The text, trackbar, tab and tree methods fill a
 * structure or buffer and send it to the control. Tooltip builds its tool descriptions in Info, so
 * that adding a tool and updating its text identify it in the same way.
 */
#include "platform/winui/controls.h"

#include <vector>

namespace winui {

bool BitmapButton::LoadBitmaps(HINSTANCE module, int up, int down, int focus, int disabled) {
  // An id of 0 assigns an empty Bitmap, so loading again also drops an image left from an earlier
  // call.
  auto load = [&](Bitmap& b, int id) { b = id ? LoadMappedBitmap(module, id) : Bitmap(); };
  load(up_, up);
  load(down_, down);
  load(focus_, focus);
  load(disabled_, disabled);
  // Only the up bitmap decides success, because the other three fall back to it.
  return static_cast<bool>(up_);
}

void BitmapButton::SetBitmaps(Bitmap up, Bitmap down, Bitmap focus, Bitmap disabled) {
  up_ = std::move(up);
  down_ = std::move(down);
  focus_ = std::move(focus);
  disabled_ = std::move(disabled);
}

HBITMAP BitmapButton::BitmapFor(UINT state) const {
  HBITMAP b = nullptr;
  // The order sets the priority when several flags are present: disabled wins over pushed, and
  // pushed over focus. The result is null when both the state's bitmap and the up bitmap are
  // missing.
  if (state & ODS_DISABLED) {
    b = disabled_;
  } else if (state & ODS_SELECTED) {
    b = down_;
  } else if (state & ODS_FOCUS) {
    b = focus_;
  }
  return b ? b : up_.get();
}

void BitmapButton::SizeToContent() const {
  BITMAP bm{};
  if (up_ && GetObjectA(up_, sizeof bm, &bm)) {
    SetWindowPos(hwnd(), nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

bool BitmapButton::OnReflected(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  // Other reflected messages are left to the caller by returning false.
  if (msg != WM_DRAWITEM) return false;
  DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
  result = TRUE;
  return true;
}

void BitmapButton::DrawItem(const DRAWITEMSTRUCT& dis) {
  const RECT& r = dis.rcItem;
  // The face is filled first because a bitmap smaller than the button leaves a border uncovered,
  // and with no bitmap this fill is all that is drawn.
  FillRect(dis.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
  HBITMAP b = BitmapFor(dis.itemState);
  BITMAP bm{};
  if (!b || !GetObjectA(b, sizeof bm, &bm)) return;
  HDC mem = CreateCompatibleDC(dis.hDC);
  HGDIOBJ old = SelectObject(mem, b);
  // Half of the spare space goes on each side: a 24-pixel bitmap in a 40-pixel button starts 8
  // pixels in. A larger bitmap gives a negative offset and starts outside the rectangle.
  const int x = r.left + (r.right - r.left - bm.bmWidth) / 2;
  const int y = r.top + (r.bottom - r.top - bm.bmHeight) / 2;
  BitBlt(dis.hDC, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  // The previous bitmap goes back before the DC is deleted, since a bitmap can be selected into
  // only one DC at a time and b is used again for the next draw.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void LabelledBitmapButton::DrawItem(const DRAWITEMSTRUCT& dis) {
  // Decided per draw, so the plain face disappears as soon as bitmaps are set.
  if (BitmapFor(dis.itemState)) return BitmapButton::DrawItem(dis);
  RECT r = dis.rcItem;
  UINT state = DFCS_BUTTONPUSH;
  if (dis.itemState & ODS_SELECTED) state |= DFCS_PUSHED;
  if (dis.itemState & ODS_DISABLED) state |= DFCS_INACTIVE;
  DrawFrameControl(dis.hDC, &r, DFC_BUTTON, state);
  SetBkMode(dis.hDC, TRANSPARENT);
  SetTextColor(dis.hDC, GetSysColor((dis.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  DrawTextA(dis.hDC, label, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

std::string ComboBox::GetItemText(int i) const {
  const LRESULT n = Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
  // A bad index gives an empty string, the same result as an item without text.
  if (n == CB_ERR || n < 0) return {};
  // CB_GETLBTEXTLEN does not count the terminator, but CB_GETLBTEXT writes it, hence the extra
  // byte.
  std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
  Send(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
  return std::string(buf.data());
}

RECT Trackbar::ChannelRect() const {
  RECT r{};
  Send(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&r));
  return r;
}

RECT Trackbar::ThumbRect() const {
  RECT r{};
  Send(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
  return r;
}

int TabControl::InsertItem(int at, const std::string& text) const {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  // The structure field is not const, but inserting only reads the text.
  item.pszText = const_cast<char*>(text.c_str());
  return static_cast<int>(Send(TCM_INSERTITEMA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item)));
}

bool Tooltip::Create(HWND owner, DWORD style) {
  // Info needs the owner for whole-window tools, so Create must come before AddTool.
  owner_ = owner;
  if (!CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                CW_USEDEFAULT, CW_USEDEFAULT, owner, 0)) {
    return false;
  }
  SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

TTTOOLINFOA Tooltip::Info(HWND window, UINT id, UINT flags) const {
  TTTOOLINFOA ti{};
  // The V1 size ends after lpszText and is accepted by common controls older than version 6 too,
  // which reject the longer structure.
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  ti.uFlags = flags;
  // A whole-window tool is identified by the owner plus the window handle in uId; a rectangle tool
  // by its window plus a number.
  ti.hwnd = flags & TTF_IDISHWND ? owner_ : window;
  ti.uId = flags & TTF_IDISHWND ? reinterpret_cast<UINT_PTR>(window) : id;
  return ti;
}

bool Tooltip::AddTool(HWND window, const std::string& text) {
  TTTOOLINFOA ti = Info(window, 0, TTF_IDISHWND);
  ti.lpszText = const_cast<char*>(text.c_str());
  return Send(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
}

bool Tooltip::AddTool(HWND window, const std::string& text, const RECT& r, UINT id) {
  TTTOOLINFOA ti = Info(window, id, 0);
  ti.rect = r;
  ti.lpszText = const_cast<char*>(text.c_str());
  return Send(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
}

void Tooltip::UpdateTipText(HWND window, const std::string& text, UINT id) {
  // An id of 0 selects the whole-window tool, so a rectangle tool needs a nonzero id for its text
  // to be updated here.
  TTTOOLINFOA ti = Info(window, id, id ? 0 : TTF_IDISHWND);
  ti.lpszText = const_cast<char*>(text.c_str());
  Send(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void Tooltip::Follow(int on, int& shown) const {
  // Returning early avoids sending messages again while the switch is unchanged. The caller keeps
  // shown between calls.
  if (on == shown) return;
  if (!on) Pop();
  Activate(on != 0);
  shown = on;
}

void Tooltip::RelayCursorMove(HWND window, UINT trigger, HWND under) const {
  RECT r{};
  GetWindowRect(window, &r);
  MSG m{};
  // A button press is attributed to window itself, whatever lies under the cursor.
  m.hwnd = trigger == WM_LBUTTONDOWN || trigger == WM_RBUTTONDOWN ? window : under;
  m.message = WM_MOUSEMOVE;
  m.lParam = MAKELPARAM(4, 4);
  // The message time stays zero, while pt is in screen coordinates: a window at (100, 50) gives
  // (104, 54), matching the (4, 4) in lParam.
  m.pt = {r.left + 4, r.top + 4};
  RelayEvent(&m);
}

HTREEITEM TreeCtrl::InsertItem(const std::string& text, HTREEITEM parent, HTREEITEM after, LPARAM data) const {
  TVINSERTSTRUCTA is{};
  is.hParent = parent;
  is.hInsertAfter = after;
  is.item.mask = TVIF_TEXT | TVIF_PARAM;
  is.item.pszText = const_cast<char*>(text.c_str());
  is.item.lParam = data;
  return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&is)));
}

HTREEITEM TreeCtrl::HitTest(POINT client, UINT* flags) const {
  TVHITTESTINFO hi{};
  hi.pt = client;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)));
  // The flags tell which part of an item, or which area outside the items, was hit; they are
  // filled in even when the returned item is null.
  if (flags) *flags = hi.flags;
  return item;
}

std::string TreeCtrl::GetItemText(HTREEITEM item) const {
  char buf[512] = {};
  TVITEMA it{};
  it.mask = TVIF_TEXT;
  it.hItem = item;
  it.pszText = buf;
  // Text is limited to 511 characters plus the terminator. The zeroed buffer gives an empty string
  // if the query fails.
  it.cchTextMax = sizeof buf;
  Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
  return buf;
}

}  // namespace winui
