/*
 * Draws one icon and passes its mouse input on to the view that holds it. The view sets the label,
 * colour and picture and then asks for a repaint; Paint combines these stored values with the
 * image size and highlight it reads from the view. A left press takes the mouse capture and starts
 * a drag, which ends when the button is released or another window takes the capture. The
 * picture's pixels are borrowed, so they must stay valid for as long as the icon may paint them.
 */
#include "veskerlib/win/vesker_icon.h"

#include <windowsx.h>

#include "platform/winui/gdi.h"
#include "veskerlib/win/resource.h"
#include "veskerlib/win/vesker_view.h"

namespace veskerlib {

namespace {

// A bottom-up 8-bit DIB header with the gray palette (entry i = i, i, i).
struct GrayBitmapInfo {
  BITMAPINFOHEADER header;
  RGBQUAD palette[256];
};

// Built once on the first call and then shared, so Paint takes a copy before it fills in a
// picture's width and height.
const GrayBitmapInfo& GrayInfo() {
  static const GrayBitmapInfo info = [] {
    GrayBitmapInfo i{};
    i.header.biSize = sizeof i.header;
    i.header.biPlanes = 1;
    i.header.biBitCount = 8;
    i.header.biCompression = BI_RGB;
    i.header.biClrUsed = 256;
    for (int c = 0; c < 256; ++c) {
      const BYTE v = static_cast<BYTE>(c);
      i.palette[c] = RGBQUAD{v, v, v, 0};
    }
    return i;
  }();
  return info;
}

// A positive height asks for the height of the character cell, leading included; a negative one
// would mean the height of the characters alone.
winui::Font ArialFont(int height) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
  lstrcpyA(lf.lfFaceName, "Arial");
  return winui::MakeFont(lf);
}

COLORREF HalfButtonFace() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return RGB(GetRValue(face) / 2, GetGValue(face) / 2, GetBValue(face) / 2);
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  const winui::Brush brush = winui::MakeSolidBrush(colour);
  FillRect(dc, &r, brush);
}

void PutText(HDC dc, int x, int y, const std::string& text) { TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size())); }

}  // namespace

CVeskerIcon::CVeskerIcon(CVeskerView& view, int index) : winui::Dialog(IDD_ICON), view_(view), index_(index) {}

// The position is left alone here; the view moves and shows the icon after giving it its contents.
// The cursors come from LoadCursor and are shared, so nothing destroys them.
bool CVeskerIcon::CreateIcon(HWND parent, int size) {
  drop_cursor_ = LoadCursorA(Module(), MAKEINTRESOURCEA(IDC_DROP));
  no_drop_cursor_ = LoadCursorA(Module(), MAKEINTRESOURCEA(IDC_NO_DROP));
  if (!Create(parent)) return false;
  SetWindowPos(hwnd(), nullptr, 0, 0, size, size, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  return true;
}

void CVeskerIcon::SetLabel(const std::string& label) {
  label_ = label;
  SetText(label);  // the window's name, for finding it from outside
}

// Keeps only the pointer and does not repaint; the caller follows with RedrawPicture or Redraw
// where the change must show.
void CVeskerIcon::SetPicture(const uint8_t* pixels, int width, int height, int step) {
  picture_ = pixels;
  picture_width_ = width;
  picture_height_ = height;
  picture_step_ = step;
}

// For a client of 128 by 128 the frame is (4, 4, 124, 112) and the strip (4, 96, 124, 124). They
// overlap from 96 to 112, so the strip has to be filled after the frame. The shadows are 4 pixels
// thick and reach 128. The picture depends on the image size alone.
CVeskerIcon::Layout CVeskerIcon::LayoutFor(int w, int h, int image_width, int image_height) {
  Layout l;
  l.frame = {w / 32, h / 32, w * 31 / 32, h * 28 / 32};
  l.strip = {w / 32, h * 24 / 32, w * 31 / 32, h * 31 / 32};
  l.picture = {4, 4, image_width + 4, image_height + 4};
  l.right_shadow = {w * 31 / 32, h / 32 + 4, w * 31 / 32 + 4, h * 31 / 32 + 4};
  l.bottom_shadow = {w / 32 + 4, h * 31 / 32, w * 31 / 32 + 4, h * 31 / 32 + 4};
  return l;
}

void CVeskerIcon::RedrawPicture() const {
  if (!hwnd()) return;
  // The client size does not affect the picture rectangle, so 1 by 1 will do.
  const Layout l = LayoutFor(1, 1, view_.image_width(), view_.image_height());
  // The background is not erased, which avoids flicker when the animation repaints at every tick.
  InvalidateRect(hwnd(), &l.picture, FALSE);
}

void CVeskerIcon::Redraw() const {
  if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

void CVeskerIcon::Paint(HDC dc) const {
  const RECT c = ClientRect();
  const int image_width = view_.image_width();
  const Layout l = LayoutFor(c.right, c.bottom, image_width, view_.image_height());
  Fill(dc, l.frame, colour_);
  Fill(dc, l.right_shadow, HalfButtonFace());
  Fill(dc, l.bottom_shadow, HalfButtonFace());
  Fill(dc, l.strip, kLabelStripColour);

  SetBkMode(dc, TRANSPARENT);
  const int strip_height = l.strip.bottom - l.strip.top;
  const bool small = image_width == 64;
  // A strip 28 pixels high gives a font of 24 placed 3 pixels down, or a font of 27 placed 1 pixel
  // down for images 64 wide.
  const winui::Font label_font = ArialFont(small ? strip_height - 1 : strip_height * 7 / 8);
  {
    winui::SelectGuard font(dc, label_font);
    SetTextColor(dc, view_.highlighted_index() == index_ ? kHighlightedLabelColour : kLabelColour);
    PutText(dc, l.strip.left + 2, l.strip.top + (small ? 1 : strip_height / 8), label_);
  }
  if (picture_ && picture_width_ > 0 && picture_height_ > 0) {
    GrayBitmapInfo info = GrayInfo();
    // The bitmap is declared as wide as a stored row, padding included, while the source rectangle
    // below takes only picture_width_ columns, so the padding is never drawn.
    info.header.biWidth = picture_step_;
    info.header.biHeight = picture_height_;  // bottom-up
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, l.picture.left, l.picture.top, l.picture.right - l.picture.left,
                  l.picture.bottom - l.picture.top, 0, 0, picture_width_, picture_height_, picture_,
                  reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
  } else {
    const winui::Font font = ArialFont(12);
    winui::SelectGuard guard(dc, font);
    SetTextColor(dc, kNotAccessibleColour);
    PutText(dc, l.picture.left + 12, l.picture.top + 4, "Currently");
    PutText(dc, l.picture.left, l.picture.top + 18, "Not Accessible");
  }
}

void CVeskerIcon::OnLeftDown() {
  view_.IconPressed(*this);
  dragging_ = true;
  SetCapture(hwnd());
}

void CVeskerIcon::OnMouseMove(POINT client) {
  if (!dragging_ || GetCapture() != hwnd()) return;
  const RECT c = ClientRect();
  // Within the icon itself the press still counts as a click, so the cursor stays as it is.
  if (PtInRect(&c, client)) return;
  POINT screen = client;
  ClientToScreen(hwnd(), &screen);
  SetCursor(view_.DragOver(screen) ? drop_cursor_ : no_drop_cursor_);
}

void CVeskerIcon::OnLeftUp(POINT client) {
  if (!dragging_) return;
  // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED
  // straight back to this window.
  dragging_ = false;
  POINT screen = client;
  ClientToScreen(hwnd(), &screen);
  if (GetCapture() == hwnd()) ReleaseCapture();
  view_.IconDropped(*this, screen);
}

LRESULT CVeskerIcon::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // The coordinates are signed: under capture the mouse can be left of or above the icon, and a
  // plain LOWORD would turn -5 into 65531.
  const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_ERASEBKGND: {
      const RECT c = ClientRect();
      FillRect(reinterpret_cast<HDC>(wp), &c, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_PAINT: {
      winui::PaintDC dc(hwnd());
      Paint(dc);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_SIZE:
      Redraw();
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftDown();
      return 0;
    // The second press of a double click arrives here instead of as WM_LBUTTONDOWN, so it starts
    // no drag and the release after it is ignored.
    case WM_LBUTTONDBLCLK:
      view_.IconDoubleClicked(*this);
      return 0;
    case WM_RBUTTONDOWN: {
      POINT screen = at;
      ClientToScreen(hwnd(), &screen);
      view_.IconMenu(*this, screen);
      return 0;
    }
    case WM_MOUSEMOVE:
      OnMouseMove(at);
      return 0;
    case WM_LBUTTONUP:
      OnLeftUp(at);
      return 0;
    case WM_CAPTURECHANGED:
      // lp is the window gaining the capture; the drag goes on only if that is this icon.
      dragging_ = dragging_ && reinterpret_cast<HWND>(lp) == hwnd();
      break;
    default:
      break;
  }
  return winui::Dialog::WindowProc(msg, wp, lp);
}

}  // namespace veskerlib
