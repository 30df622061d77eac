/*
 * Paints owner-drawn menu items and lays white captions over bitmap buttons. The menu object takes
 * its colours, font and sizes once, when it is built, and uses them for both measuring and
 * drawing. The buttons let the base class draw first, because the caption must lie on top of the
 * bitmap. The menu button also turns mouse messages into commands posted to its parent.
 */
#include "mapfx/editor/widgets/win/menus.h"

#include <algorithm>
#include <string>

#include "mapfx/editor/widgets/file_menu.h"

namespace fxwidgets {

winui::Font GuiFont(const char* face) {
  LOGFONTA lf{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  // A positive height means the whole character cell, internal leading included.
  lf.lfHeight = 14;
  lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
  return winui::MakeFont(lf);
}

namespace {

int MenuHeight() {
  NONCLIENTMETRICSA m{};
  // Windows checks the size to tell which layout of the structure it gets, so it must be set
  // before the call.
  m.cbSize = sizeof m;
  return SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0) ? m.iMenuHeight : 19;
}

void WhiteText(HDC dc, HFONT font, const std::string& text, int x, int y) {
  winui::SelectGuard g(dc, font);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

SIZE Extent(HDC dc, HFONT font, const std::string& text) {
  winui::SelectGuard g(dc, font);
  SIZE s{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &s);
  return s;
}

}  // namespace

// Members are initialised in the order of their declaration, so the colours must be declared ahead
// of the brushes and the pen made from them.
CFxCustomMenu::CFxCustomMenu(const char* face)
    : text_(GetSysColor(COLOR_MENUTEXT)),
      menu_(GetSysColor(COLOR_MENU)),
      highlight_(GetSysColor(COLOR_HIGHLIGHT)),
      highlightText_(GetSysColor(COLOR_HIGHLIGHTTEXT)),
      font_(GuiFont(face)),
      heightBase_(MenuHeight() * 2 / 3),
      background_(winui::MakeSolidBrush(menu_)),
      highlightBrush_(winui::MakeSolidBrush(highlight_)),
      pen_(winui::MakePen(PS_SOLID, 0, menu_)),
      checkWidth_(GetSystemMetrics(SM_CXMENUCHECK)),
      checkHeight_(GetSystemMetrics(SM_CYMENUCHECK)) {}

// The check-mark column is added to the width already in the structure, unless itemWidth_ is set,
// which replaces the sum. A menu height of 19 gives a base of 12, so the item is 13 high, or as
// high as the check mark if that is more.
void CFxCustomMenu::MeasureItem(MEASUREITEMSTRUCT* mis) {
  mis->itemWidth += checkWidth_;
  if (itemWidth_) mis->itemWidth = itemWidth_;
  mis->itemHeight = std::max(checkHeight_, heightBase_ + 1);
}

void CFxCustomMenu::DrawItem(DRAWITEMSTRUCT* dis) {
  HDC dc = dis->hDC;
  RECT r = dis->rcItem;
  // The item's data must point to zero-terminated text that outlives the menu's use; null or empty
  // text leaves just the background.
  const char* text = reinterpret_cast<const char*>(dis->itemData);
  if (dis->itemState & ODS_SELECTED) {
    if (raised_) {
      FillRect(dc, &r, background_);
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    } else {
      FillRect(dc, &r, highlightBrush_);
    }
    SetTextColor(dc, highlightText_);
  } else {
    FillRect(dc, &r, background_);
    winui::SelectGuard p(dc, pen_);
    winui::SelectGuard b(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SetTextColor(dc, text_);
  }
  if (!text || !*text) return;
  // The text starts behind the check-mark column, taken as 32 when its width is 0.
  r.left += checkWidth_ ? checkWidth_ : 32;
  winui::SelectGuard f(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER);
}

CFxFileButton::CFxFileButton() : font_(ArialFont()) {}

void CFxFileButton::DrawItem(const DRAWITEMSTRUCT& dis) {
  BitmapButton::DrawItem(dis);
  winui::WindowDC dc(hwnd());
  const std::string caption = FileButtonCaption(Text());
  const SIZE s = Extent(dc, font_, caption);
  // The caption is centred on the point 98, 32: a text 60 wide and 14 high starts at 68, 25.
  WhiteText(dc, font_, caption, 98 - s.cx / 2, 32 - s.cy / 2);
}

CFxMenuButton::CFxMenuButton() : font_(ArialFont()) {}

void CFxMenuButton::DrawItem(const DRAWITEMSTRUCT& dis) {
  BitmapButton::DrawItem(dis);
  // An all-zero rectangle means that the button shows no caption.
  if (!text_.left && !text_.top && !text_.right && !text_.bottom) return;
  const std::string caption = Text();
  const SIZE s = Extent(dis.hDC, font_, caption);
  // Aligned to the right edge with 2 pixels to spare: an edge at 100 and a width of 40 give x 58.
  WhiteText(dis.hDC, font_, caption, text_.right - s.cx - 2, 3);
}

LRESULT CFxMenuButton::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  const int id = GetDlgCtrlID(hwnd());
  // A left press posts code 5 and stops here, so the base class doesn't start a click of its own;
  // a context-menu request posts code 0 and goes on to the base. With id 0 nothing is posted, but
  // the press is still held back.
  if (msg == WM_LBUTTONDOWN || msg == WM_CONTEXTMENU) {
    if (id)
      PostMessageA(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(id, msg == WM_LBUTTONDOWN ? 5 : 0),
                   reinterpret_cast<LPARAM>(hwnd()));
    if (msg == WM_LBUTTONDOWN) return 0;
  }
  return BitmapButton::WindowProc(msg, wp, lp);
}

}  // namespace fxwidgets
