/*
 * Implements the window side of four small controls: an LED blended into its background, a static
 * that paints nothing, a label with its own font and brush, and a track bar whose thumb jumps to
 * the pointer. The LED keeps its last state, so WM_PAINT can repeat what SetState drew at once.
 * The label answers its parent's colour request, which is reflected back to it. The track bar
 * handles the left button itself and posts scroll codes to the parent, with the position worked
 * out by JumpPosition.
 */
#include "mapfx/editor/widgets/win/display_widgets.h"

#include <windowsx.h>

#include "mapfx/editor/widgets/mask_edit.h"
#include "mapfx/editor/widgets/slider_widgets.h"

namespace fxwidgets {

namespace {
constexpr int kLedStripID = 225;
constexpr int kCell = 14;
constexpr COLORREF kTransparent = RGB(255, 0, 255);
}  // namespace

CLed::CLed() : strip_(winui::LoadBitmapResource(winui::Window::Module(), kLedStripID)) {}

void CLed::SetState(int row, int state, int shapeOffset) {
  row_ = row, state_ = state, shape_ = shapeOffset;
  // The state is kept even without a window, and a later WM_PAINT shows it.
  if (!hwnd()) return;
  winui::WindowDC dc(hwnd());
  Draw(dc, row_, state_, shape_);
}

// Copies the background out of the target, combines it with the cell off screen and puts the
// result back in one blit, so the steps in between aren't seen.
void CLed::Draw(HDC dc, int row, int state, int shapeOffset) {
  if (!strip_ || !dc) return;
  const RECT client = ClientRect();
  const LedOrigin at = LedSquareOrigin(client.right - client.left, client.bottom - client.top);
  HDC cell = CreateCompatibleDC(dc);
  HDC mask = CreateCompatibleDC(dc);
  HDC work = CreateCompatibleDC(dc);
  HBITMAP maskBits = CreateBitmap(kCell, kCell, 1, 1, nullptr);
  HBITMAP workBits = CreateCompatibleBitmap(dc, kCell, kCell);
  {
    // The guards must end before the deletes below, because GDI doesn't delete a bitmap that is
    // still selected into a DC.
    winui::SelectGuard c(cell, strip_);
    winui::SelectGuard m(mask, maskBits);
    winui::SelectGuard w(work, workBits);
    // The state counts cells, but row and offset are pixels: state 2, row 28 and offset 14 read
    // the cell at 28, 42.
    const int sx = state * kCell, sy = row + shapeOffset;
    BitBlt(work, 0, 0, kCell, kCell, dc, at.x, at.y, SRCCOPY);
    SetBkColor(cell, kTransparent);  // magenta pixels become 1 in the mask
    BitBlt(mask, 0, 0, kCell, kCell, cell, sx, sy, SRCCOPY);
    // A 1-bit source copied to a colour DC takes the target's background colour for 1 and its text
    // colour for 0, so the mask arrives white where transparent and black where the LED shows.
    SetBkColor(work, RGB(255, 255, 255));
    SetTextColor(work, RGB(0, 0, 0));
    // XOR, AND, XOR: where the mask is white the two XORs cancel and the background returns; where
    // it is black the AND gives 0 and the second XOR leaves the cell's pixel.
    BitBlt(work, 0, 0, kCell, kCell, cell, sx, sy, SRCINVERT);
    BitBlt(work, 0, 0, kCell, kCell, mask, 0, 0, SRCAND);
    BitBlt(work, 0, 0, kCell, kCell, cell, sx, sy, SRCINVERT);
    BitBlt(dc, at.x, at.y, kCell, kCell, work, 0, 0, SRCCOPY);
  }
  DeleteObject(workBits);
  DeleteObject(maskBits);
  DeleteDC(work);
  DeleteDC(mask);
  DeleteDC(cell);
}

LRESULT CLed::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      winui::PaintDC dc(hwnd());
      Draw(dc, row_, state_, shape_);
      return 0;
    }
    // A nonzero result reports the erasing as done, so nothing is filled before the cell is drawn.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDBLCLK: {
      const int id = GetDlgCtrlID(hwnd());
      // Posted, so the parent acts after this click has been handled. A control with id 0 reports
      // nothing.
      if (id) PostMessageA(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(hwnd()));
      break;
    }
    default: break;
  }
  return Static::WindowProc(msg, wp, lp);
}

LRESULT CStaticNP::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // BeginPaint validates the update region; without it Windows would keep sending WM_PAINT.
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd(), &ps);
    EndPaint(hwnd(), &ps);
    return 0;
  }
  return Static::WindowProc(msg, wp, lp);
}

CLabel::CLabel()
    : textColour_(GetSysColor(COLOR_WINDOWTEXT)),
      background_(winui::MakeSolidBrush(GetSysColor(COLOR_BTNFACE))),
      faceColour_(GetSysColor(COLOR_BTNFACE)) {
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof logfont_, &logfont_);
  font_ = winui::MakeFont(logfont_);
}

void CLabel::SetLabelText(const std::string& text) {
  text_ = text;
  SetText(text);
}

void CLabel::Remake() {
  font_ = winui::MakeFont(logfont_);
  if (!hwnd()) return;
  // FALSE holds back the control's own repaint, since RedrawWindow follows and paints at once.
  Send(WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CLabel::SetFontBold(bool bold) {
  logfont_.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  Remake();
}

void CLabel::SetFontSize(int size) {
  // A negative height means the characters themselves, without internal leading.
  logfont_.lfHeight = -size;
  Remake();
}

void CLabel::SetFontName(const std::string& face) {
  // A longer name is cut to 31 characters and a closing zero, which fills the field exactly.
  lstrcpynA(logfont_.lfFaceName, face.c_str(), LF_FACESIZE);
  Remake();
}

void CLabel::SetBkColor(COLORREF colour) {
  background_ = winui::MakeSolidBrush(colour);
  // From here on OnReflected no longer follows the system's face colour.
  ownBackground_ = true;
}

bool CLabel::OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg != WM_CTLCOLORSTATIC) return false;
  HDC dc = reinterpret_cast<HDC>(wp);
  SelectObject(dc, font_);
  SetTextColor(dc, textColour_);
  SetBkMode(dc, TRANSPARENT);
  // The brush is remade when the system colour has changed since the last request. It stays a
  // member because Windows uses the returned handle after this call.
  if (!ownBackground_ && GetSysColor(COLOR_BTNFACE) != faceColour_) {
    faceColour_ = GetSysColor(COLOR_BTNFACE);
    background_ = winui::MakeSolidBrush(faceColour_);
  }
  result = reinterpret_cast<LRESULT>(background_.get());
  return true;
}

void CJSlider::NotifyParent(int code) {
  HWND parent = GetParent(hwnd());
  if (parent)
    PostMessageA(parent, WM_HSCROLL, JumpScrollWord(code, GetPos()), reinterpret_cast<LPARAM>(hwnd()));
}

void CJSlider::JumpTo(int x) {
  const RECT channel = ChannelRect(), thumb = ThumbRect();
  const int lo = static_cast<int>(Send(TBM_GETRANGEMIN)), hi = static_cast<int>(Send(TBM_GETRANGEMAX));
  // Setting a position by message brings no scroll message, so the parent is told separately.
  SetPos(JumpPosition(x, thumb.right - thumb.left, channel.left, channel.right, lo, hi));
  NotifyParent(5);
}

LRESULT CJSlider::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      dragging_ = true;
      // Capture keeps the moves coming when the pointer leaves the window. The base class doesn't
      // see the press, so its own paging and thumb drag don't start.
      SetCapture(hwnd());
      SetFocus(hwnd());
      JumpTo(GET_X_LPARAM(lp));
      return 0;
    case WM_MOUSEMOVE:
      if (!dragging_) break;
      JumpTo(GET_X_LPARAM(lp));
      return 0;
    case WM_LBUTTONUP:
      if (!dragging_) break;
      dragging_ = false;
      ReleaseCapture();
      // 4 gives the final position and 8 ends the scrolling, after the 5 posted for each jump.
      NotifyParent(4);
      NotifyParent(8);
      return 0;
    // Losing the capture to another window also ends the drag, but without the codes 4 and 8.
    case WM_CAPTURECHANGED: dragging_ = false; break;
    default: break;
  }
  return Trackbar::WindowProc(msg, wp, lp);
}

}  // namespace fxwidgets
