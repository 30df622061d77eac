/*
 * Draws a parameter's keyframe curve and turns mouse input into edits of GraphModel, which holds
 * the view, the hit tests and the editing rules. The windows are nested: CGraphWnd owns the model
 * and a frame, the frame holds a container, and the container holds two rulers, the zoom corner
 * and the panel. Requests go down to the panel as kPanelMessage with a code. The panel finds the
 * model by walking up its parent windows, draws into an off-screen bitmap and copies that to the
 * screen. Changes go up through CGraphWnd::NotifyParent.
 */
#include "mapfx/editor/graph/win/graph_windows.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "mapfx/core/effect/effect.h"
#include "mapfx/core/effect/registry.h"
#include "platform/winui/property_sheet.h"

namespace fxgraph {

namespace {

// Measures with the font selected in dc at that moment, so the caller selects its font first.
int TextWidthIn(HDC dc, const std::string& s) {
  SIZE z{};
  GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &z);
  return z.cx;
}

int TextHeightIn(HDC dc) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  return tm.tmHeight;
}

// LineTo leaves out the end point: a line from 0 to W covers the pixels 0 to W - 1.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// FillRect leaves out the right and bottom edges, so exactly w by h pixels are painted.
void Fill(HDC dc, int x, int y, int w, int h, COLORREF c) {
  RECT r{x, y, x + w, y + h};
  winui::Brush b = winui::MakeSolidBrush(c);
  FillRect(dc, &r, b);
}

Modifiers ModifiersOf(WPARAM wp) {
  // Mouse messages carry Shift and Control in wParam but not Alt, so Alt is read from the keyboard
  // state, where the high bit means down.
  return {(wp & MK_SHIFT) != 0, (wp & MK_CONTROL) != 0, (GetKeyState(VK_MENU) & 0x8000) != 0};
}

}  // namespace

// ---- rulers

bool FRuler::Create(HWND parent) {
  if (!CreateEx(0, "", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent, 0)) return false;
  // The ruler works without its tooltip, so a failure here does not fail the creation.
  if (tips_.Create(hwnd())) {
    tips_.Activate(true);
    // The tool starts without text; SetCaption supplies it later.
    tips_.AddTool(hwnd(), "");
    tips_.SetMaxTipWidth(32767);
    tips_.SetDelayTime(TTDT_AUTOPOP, 32767);
    tips_.SetDelayTime(TTDT_INITIAL, 100);
    tips_.SetDelayTime(TTDT_RESHOW, 100);
  }
  return true;
}

void FRuler::SetRange(double minimum, double maximum, bool redraw) {
  // Without redraw only the numbers change, and the caller repaints the ruler when it is ready.
  rangeMin = minimum, rangeMax = maximum;
  if (redraw && hwnd()) RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void FRuler::SetCaption(const std::string& u, const std::string& t) {
  unit = u, tip = t;
  if (tips_.hwnd()) tips_.UpdateTipText(hwnd(), tip);
}

int FRuler::ToDevicePixels(HDC dc, double inches, bool horizontal) {
  // The cast cuts off the fraction, and a result of 0 becomes 1 so that a tick never vanishes. At
  // 96 dpi 0.25 / 7 inch is 3.4 and gives 3 pixels.
  int v = static_cast<int>(inches * GetDeviceCaps(dc, horizontal ? LOGPIXELSX : LOGPIXELSY));
  return v == 0 ? 1 : v;
}

// The caller owns the font: it must delete it and count it down with CountGdiObject(-1), as
// SampleWidth and the Draw methods do.
HFONT FRuler::MakeFont() const {
  LOGFONTA lf{};
  lf.lfHeight = 12;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfQuality = PROOF_QUALITY;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
  winui::CountGdiObject(+1);
  return CreateFontIndirectA(&lf);
}

void FRuler::Background(HDC dc, const RECT& r, int fromY) const {
  RECT all{r.left, r.top, r.right + 1, r.bottom + 1};
  // The system owns this brush, so it is not deleted.
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  winui::Pen black = winui::MakePen(PS_SOLID, 1, 0);
  winui::SelectGuard g(dc, black);
  Line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
  Line(dc, r.right - 1, r.bottom - 1, r.right - 1, fromY);
}

bool FRuler::PreTranslateMessage(MSG* msg) {
  int option = 1;
  if (tipsModel && tips_.hwnd() && tipsModel->TooltipOption(option)) {
    // The tooltip is touched only when the option changes, and a visible tip is removed before
    // tips go off.
    if (option != tipState_) {
      if (!option) tips_.Pop();
      tips_.Activate(option != 0);
      tipState_ = option;
    }
    tips_.RelayEvent(msg);
  }
  // False lets the message go on to its window; the tooltip has only listened in.
  return false;
}

LRESULT FRuler::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      winui::PaintDC dc(hwnd());
      RECT r = ClientRect();
      Draw(dc, r);
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // the paint covers the client area
    case WM_SETCURSOR:
      if (tips_.hwnd()) {
        const UINT m = HIWORD(lp);
        tips_.RelayMoveAt(hwnd(), m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN ? nullptr : reinterpret_cast<HWND>(wp));
      }
      break;
  }
  return Window::WindowProc(msg, wp, lp);
}

int FRuler::SampleWidth(HDC dc, const char* sample) const {
  HFONT f = MakeFont();
  HGDIOBJ old = SelectObject(dc, f);
  const int w = TextWidthIn(dc, sample);
  // A font cannot be deleted while it is selected in a device context, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(f);
  winui::CountGdiObject(-1);
  return w;
}

// Gives the number of labels that fit, from the width of a sample label. The panel asks for the
// same count when it spaces its grid, so grid and ruler agree.
int FHRuler::GetTickCount(HDC dc, const RECT& r) const {
  return RulerLabelCount(r.right - r.left, 32, SampleWidth(dc, "9.9999 "));
}

LRESULT FHRuler::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  int x = GET_X_LPARAM(lp);
  switch (msg) {
    case WM_LBUTTONDOWN:
      if (!model) break;
      // With Alt held a click only reports a change and leaves the time where it is.
      if (GetKeyState(VK_MENU) & 0x8000) {
        model->NotifyChanged();
      } else {
        // Capture keeps the moves coming when the pointer leaves the ruler during a drag.
        SetCapture(hwnd());
        dragging_ = true;
        model->SetTimeAtPixel(x);
      }
      break;
    case WM_MOUSEMOVE:
      if (dragging_ && model) model->SetTimeAtPixel(x);
      break;
    case WM_LBUTTONUP:
      if (dragging_) {
        dragging_ = false;
        ReleaseCapture();
      }
      break;
    // Capture can also be taken by another window without a button release; the drag must end then
    // too.
    case WM_CAPTURECHANGED: dragging_ = false; break;
  }
  return FRuler::WindowProc(msg, wp, lp);
}

void FHRuler::Draw(HDC dc, const RECT& r) {
  constexpr int t = 13, reserveR = 32;
  Background(dc, r, r.top);
  // Below 12 pixels of height, or at 37 pixels of width or less, only the background is drawn.
  if (r.bottom - r.top < t - 1 || r.right - r.left <= reserveR + 5) return;
  HFONT font = MakeFont();
  HGDIOBJ oldFont = SelectObject(dc, font);
  winui::Pen pen = winui::MakePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  int reserve = TextWidthIn(dc, unit + "-10") + ToDevicePixels(dc, 0.1 / 7, false);
  int n = GetTickCount(dc, r);
  if (model) {
    int x = PixelOf(model->GetTimePixel());
    // The marker of the current time is a triangle 8 pixels wide at the top with its tip pointing
    // down. It is drawn before the marks, so they stay readable on top of it.
    POINT tri[3] = {{x - 4, 0}, {x + 4, 0}, {x, r.bottom - 2}};
    winui::Brush b = winui::MakeSolidBrush(0x00EFEF00);
    HGDIOBJ ob = SelectObject(dc, b);
    HGDIOBJ op = SelectObject(dc, GetStockObject(WHITE_PEN));
    Polygon(dc, tri, 3);
    SelectObject(dc, op);
    SelectObject(dc, ob);
  }
  SetBkMode(dc, TRANSPARENT);
  int len = ToDevicePixels(dc, 0.25 / 7, false);
  auto width = [&](const std::string& s) { return TextWidthIn(dc, s); };
  // TimeRulerMarks decides positions and labels; it gets the text measure as a function because
  // widths depend on the font selected here.
  for (const RulerMark& m :
       TimeRulerMarks(rangeMin, rangeMax, r.left, r.right, r.bottom, TextHeightIn(dc), reserve, n, width)) {
    Line(dc, m.pos, r.bottom, m.pos, r.bottom - len);
    if (m.labelled) TextOutA(dc, m.labelX, m.labelY, m.text.c_str(), static_cast<int>(m.text.size()));
  }
  // The pen object deletes its pen at the end of the function, so the old pen must be back in the
  // context before that.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  winui::CountGdiObject(-1);
}

int FVRuler::GetTickCount(HDC dc, const RECT& r) const {
  return RulerLabelCount(r.bottom - r.top, 32, SampleWidth(dc, "9.99 "));
}

void FVRuler::Draw(HDC dc, const RECT& r) {
  constexpr int t = 32;
  Background(dc, r, 0);
  // Needs more than 18 pixels of height and at least 31 of width; otherwise only the background is
  // drawn.
  if (r.bottom - r.top <= 18 || r.right - r.left < t - 1) return;
  HFONT font = MakeFont();
  HGDIOBJ oldFont = SelectObject(dc, font);
  winui::Pen pen = winui::MakePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SetBkMode(dc, TRANSPARENT);
  int len = ToDevicePixels(dc, 0.25 / 7, true);
  auto width = [&](const std::string& s) { return TextWidthIn(dc, s); };
  for (const RulerMark& m :
       ValueRulerMarks(rangeMin, rangeMax, r.top, r.right, r.bottom, TextHeightIn(dc), GetTickCount(dc, r), width)) {
    // Ticks start at the right edge, next to the panel, and run to the left.
    Line(dc, r.right, m.pos, r.right - len, m.pos);
    if (m.labelled) TextOutA(dc, m.labelX, m.labelY, m.text.c_str(), static_cast<int>(m.text.size()));
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  winui::CountGdiObject(-1);
}

// ---- off-screen bitmap

bool CGraphDib::Create(int width, int height) {
  w_ = width, h_ = height;
  header_ = {};
  header_.biSize = sizeof header_;
  header_.biWidth = width;
  header_.biHeight = height;  // bottom-up
  header_.biPlanes = 1;
  // With BI_RGB, 16 bits per pixel hold five bits for each of the three colours.
  header_.biBitCount = 16;
  header_.biCompression = BI_RGB;
  return Allocate();
}

bool CGraphDib::Allocate() {
  // The old bitmap goes first. On any failure below, bits_ stays null and Blit then draws nothing.
  Destroy();
  valid = false;
  if (w_ <= 0 || h_ <= 0) return false;
  HDC screen = ::GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  if (!dc_) return false;
  bitmap_ = CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(&header_), DIB_RGB_COLORS, &bits_, nullptr, 0);
  if (!bitmap_) {
    DeleteDC(dc_);
    dc_ = nullptr, bits_ = nullptr;
    return false;
  }
  // One for the device context and one for the bitmap; Destroy takes both off again. The failure
  // paths above return before anything is counted.
  winui::CountGdiObject(+2);
  old_ = static_cast<HBITMAP>(SelectObject(dc_, bitmap_));
  return true;
}

bool CGraphDib::Resize(int width, int height) {
  // An unchanged size keeps the picture. The test of bits_ makes a failed allocation be tried
  // again, even at the same size.
  if (width == w_ && height == h_ && bits_) return true;
  return Create(width, height);
}

void CGraphDib::Blit(HDC target, int left, int top, int right, int bottom) const {
  if (!bits_) return;
  // In a bottom-up bitmap the source y counts from the bottom edge. With a height of 100 and a
  // target from 20 to 50, it is 100 - 50 = 50, and the 30 rows above that are the wanted ones.
  SetDIBitsToDevice(target, left, top, static_cast<DWORD>(right - left), static_cast<DWORD>(bottom - top), left,
                    h_ - bottom, 0, static_cast<UINT>(h_), bits_, reinterpret_cast<const BITMAPINFO*>(&header_),
                    DIB_RGB_COLORS);
}

void CGraphDib::Destroy() {
  if (!dc_) return;
  // The bitmap must leave the device context before it can be deleted. A second call finds dc_
  // null and returns at once.
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
  winui::CountGdiObject(-2);
  dc_ = nullptr, bitmap_ = nullptr, old_ = nullptr, bits_ = nullptr;
  valid = false;
}

// ---- panel

CGraphPanel::CGraphPanel(FVRuler* vertical, FHRuler* horizontal)
    : vRuler_(vertical), hRuler_(horizontal), tracker_(RECT{10, 10, 50, 50}, winui::RectTracker::kDottedLine) {
  // The readout font takes its settings from the stock GUI font and changes only height and face.
  LOGFONTA lf{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfHeight = 14;
  lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
  readoutFont_ = winui::MakeFont(lf);
}

CGraphPanel::~CGraphPanel() { Destroy(); }

bool CGraphPanel::Create(HWND container) {
  return CreateEx(0, "", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, container, 0);
}

CGraphWnd* CGraphPanel::GetGraphWnd() const {
  // Goes up from the panel itself, by owner where a window has one and by parent otherwise, until
  // a window object is a CGraphWnd. Without a window there is nothing to climb, and Model() is
  // null as well.
  for (HWND h = hwnd(); h; h = GetWindow(h, GW_OWNER) ? GetWindow(h, GW_OWNER) : GetParent(h))
    if (auto* g = dynamic_cast<CGraphWnd*>(Window::FromHandle(h))) return g;
  return nullptr;
}

GraphModel* CGraphPanel::Model() const {
  CGraphWnd* g = GetGraphWnd();
  return g ? &g->model() : nullptr;
}

void CGraphPanel::Notify(int code, const int* data) {
  if (CGraphWnd* g = GetGraphWnd()) g->NotifyParent(code, data);
}

void CGraphPanel::SyncRulers() {
  GraphModel* m = Model();
  if (!m) return;
  ViewRange v = m->GetViewRange();
  // The rulers take the new range silently; RepaintRulers and RepaintTimeRuler do the drawing.
  vRuler_->SetRange(v.b0, v.b1, false);
  hRuler_->SetRange(v.t0, v.t1, false);
}

// Renders at once and copies to the screen without waiting for WM_PAINT. Before the window exists
// only the buffer, if there is one, is brought up to date.
void CGraphPanel::Redraw() {
  if (HDC dc = dib_.GetDC()) {
    Render(dc);
    dib_.valid = true;
  }
  if (!hwnd()) return;
  winui::WindowDC screen(hwnd());
  PaintFromBuffer(screen, nullptr);
}

void CGraphPanel::RepaintRulers() {
  SyncRulers();
  for (FRuler* r : {static_cast<FRuler*>(vRuler_), static_cast<FRuler*>(hRuler_)})
    if (r->hwnd()) RedrawWindow(r->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Repaints the time ruler alone, though both rulers receive the current range.
void CGraphPanel::RepaintTimeRuler() {
  SyncRulers();
  if (hRuler_->hwnd()) RedrawWindow(hRuler_->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CGraphPanel::Capture(bool on) {
  if (on) {
    SetCapture(hwnd());
    captured_ = true;
  } else if (captured_) {
    // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED before it returns. A capture
    // that this panel did not take is left alone.
    captured_ = false;
    ReleaseCapture();
  }
}

void CGraphPanel::InvalidateRect(int l, int t, int r, int b) {
  // FALSE skips erasing: the buffer covers the whole client area.
  RECT rc{l, t, r, b};
  ::InvalidateRect(hwnd(), &rc, FALSE);
}

void CGraphPanel::ShowZoomCursor() {
  HCURSOR c = LoadCursorA(Module(), MAKEINTRESOURCEA(kZoomCursor));
  SetCursor(c ? c : LoadCursorA(nullptr, IDC_CROSS));
}

bool CGraphPanel::EnterKey(double& percent, double& value) {
  CGraphWnd* g = GetGraphWnd();
  // Without an installed prompt the answer is false, the same as when the prompt itself returns
  // false.
  return g && g->prompts.enterKey && g->prompts.enterKey(hwnd(), percent, value);
}

bool CGraphPanel::ScaleMove(double& multiply, double& add) {
  CGraphWnd* g = GetGraphWnd();
  return g && g->prompts.scaleMove && g->prompts.scaleMove(hwnd(), multiply, add);
}

bool CGraphPanel::ConfirmDelete() {
  return MessageBoxA(hwnd(), "Delete keyframe?", "Warning!", MB_OKCANCEL) == IDOK;
}

// Copies the given part of the buffer, or the whole client area when r is null. The buffer is
// rendered first if it is out of date, for example after a resize.
void CGraphPanel::PaintFromBuffer(HDC dc, const RECT* r) {
  RECT area = r ? *r : ClientRect();
  if (!dib_.GetDC() || IsRectEmpty(&area)) return;
  if (!dib_.valid) {
    Render(dib_.GetDC());
    dib_.valid = true;
  }
  dib_.Blit(dc, area.left, area.top, area.right, area.bottom);
  GraphModel* m = Model();
  // The selection band is drawn on the target only, never into the buffer, so the next copy from
  // the buffer removes it.
  if (m && m->BandDragging()) {
    int b[4];
    m->BandRect(b);
    tracker_.rect = {b[0], b[1], b[2], b[3]};
    tracker_.Draw(dc);
  }
}

// Draws the whole picture in layers: background, grid, time line, drag readout, then the curves
// and markers in the order the model lists them.
void CGraphPanel::Render(HDC dc) {
  GraphModel* m = Model();
  RECT area = ClientRect();
  Fill(dc, area.left - 1, area.top - 1, area.right - area.left + 2, area.bottom - area.top + 2, 0x808080);
  if (!m) return;
  std::vector<int> cols, rows;
  // When GridLines returns false the time line is left out together with the grid.
  if (m->GridLines(hRuler_->GetTickCount(dc, area), vRuler_->GetTickCount(dc, area), cols, rows)) {
    // Every second pixel is set, which gives a dotted line.
    for (int x : cols)
      for (int y = area.top; y < area.bottom; y += 2) SetPixel(dc, x, y, 0x303030);
    for (int y : rows)
      for (int x = area.left; x < area.right; x += 2) SetPixel(dc, x, y, 0x303030);
    int x = m->TimeLineX();
    if (x >= 0) {
      // A COLORREF holds blue in the high byte and red in the low one, so 0xFFFF00 is cyan.
      winui::Pen cyan = winui::MakePen(PS_SOLID, 1, 0xFFFF00);
      winui::SelectGuard g(dc, cyan);
      Line(dc, x, area.bottom, x, area.top);
    }
  }
  // RestoreDC at the end undoes the clipping, font, text colour and pens selected from here on.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  Readout r = m->DragReadout();
  if (r.shown) {
    SelectObject(dc, readoutFont_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0xFFFFFF);
    // The time starts at a fixed column, measured from a wide sample text, so it does not jump
    // sideways as the value's digits change.
    int ref = TextWidthIn(dc, r.wide ? "+99999.99;" : "   999.99;");
    TextOutA(dc, 0, 0, r.value.c_str(), static_cast<int>(r.value.size()));
    TextOutA(dc, ref + 4, 0, r.time.c_str(), static_cast<int>(r.time.size()));
  }
  // Half the marker size grows with the screen resolution: at 96 dpi it is 96 / 35 = 2, giving
  // markers of 5 x 5 and small ones of 3 x 3 pixels.
  int d = GetDeviceCaps(dc, LOGPIXELSY) / 35;
  // Starts at a word above the 24 bits of an RGB colour, so the first line or curve makes its
  // pens.
  uint32_t penColour = 0xFFFFFFFF;
  winui::Pen solid, dotted;
  for (const Primitive& p : m->Curves()) {
    if (p.colour != penColour && p.kind != Primitive::Marker && p.kind != Primitive::SmallMarker) {
      // The stock pen is selected first, because assigning new pens releases the old ones and a
      // selected pen cannot be deleted.
      SelectObject(dc, GetStockObject(BLACK_PEN));
      solid = winui::MakePen(PS_SOLID, 1, p.colour);
      dotted = winui::MakePen(PS_DOT, 1, p.colour);
      penColour = p.colour;
    }
    bool dots = p.kind == Primitive::DottedLine || p.kind == Primitive::DottedBezier;
    // Markers are filled rectangles and need no pen.
    if (p.kind != Primitive::Marker && p.kind != Primitive::SmallMarker) SelectObject(dc, dots ? dotted : solid);
    switch (p.kind) {
      case Primitive::Marker: Fill(dc, p.x[0] - d, p.y[0] - d, 2 * d + 1, 2 * d + 1, p.colour); break;
      case Primitive::SmallMarker: Fill(dc, p.x[0] - d + 1, p.y[0] - d + 1, 2 * d - 1, 2 * d - 1, p.colour); break;
      case Primitive::Line:
      case Primitive::DottedLine: Line(dc, p.x[0], p.y[0], p.x[1], p.y[1]); break;
      case Primitive::Bezier:
      case Primitive::DottedBezier: {
        POINT pts[4];
        for (int i = 0; i < 4; ++i) pts[i] = {p.x[i], p.y[i]};
        PolyBezier(dc, pts, 4);
        break;
      }
    }
  }
  RestoreDC(dc, saved);  // the pens are no longer selected when they go
}

// Carries out what CGraphWnd sends down. 8 sets flags and view range, 9 hands an axis label to its
// ruler, and 10 repaints by bits: 1 for the panel, 4 for the rulers. A refresh with -1 has both
// bits set.
void CGraphPanel::OnPanelMessage(WPARAM code, LPARAM lp) {
  GraphModel* m = Model();
  if (!m) return;
  if (code == 8 && lp) {
    auto* r = reinterpret_cast<const PanelViewRecord*>(lp);
    m->SetShowFlags(r->flags, r->redraw != 0);
    m->SetViewRange(r->t0, r->t1, r->b0, r->b1, r->redraw != 0);
  } else if (code == 9 && lp) {
    auto* r = reinterpret_cast<const PanelLabelRecord*>(lp);
    // The record names only the axis; the text is read from the model, where SetAxisLabel has put
    // it beforehand.
    const AxisLabel& a = m->Label(r->axis == 1 ? 1 : 0);
    FRuler* ruler = r->axis == 1 ? static_cast<FRuler*>(hRuler_) : static_cast<FRuler*>(vRuler_);
    ruler->SetCaption(a.unit, a.name);
    if (r->redraw && ruler->hwnd()) RedrawWindow(ruler->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  } else if (code == 10) {
    if (lp & 1) Redraw();
    if (lp & 4) RepaintRulers();
  }
}

class CGraphPropertyPage : public winui::PropertyPage {
 public:
  CGraphPropertyPage() : winui::PropertyPage(102) {}
  // Ties each control of the page to a field of v. RunPropertySheet fills v before the sheet opens
  // and reads it after OK.
  void DoDataExchange(winui::DataExchange& dx) override {
    dx.Number(139, v.t0);
    dx.Number(140, v.t1);
    dx.Number(141, v.b0);
    dx.Number(142, v.b1);
    dx.Check(1024, v.bit1);
    dx.Check(1026, v.bit2);
    dx.Check(1018, v.bit3);
  }
  GraphModel::PageValues v{};
};

void CGraphPanel::RunPropertySheet() {
  GraphModel* m = Model();
  if (!m) return;
  CGraphPropertyPage page;
  page.v = m->GetPageValues();
  winui::PropertySheetDialog sheet("Properties", hwnd());
  sheet.AddPage(&page);
  // Any result but OK leaves the model as it was.
  if (sheet.DoModal() != IDOK) return;
  m->ApplyPageValues(page.v);
  if (CGraphWnd* g = GetGraphWnd()) g->Refresh(-1);
}

namespace {

// A popup menu of model entries; submenus open at -1 and close at -2.
HMENU BuildMenu(const std::vector<MenuEntry>& entries) {
  // The last menu on the stack is the one being filled. titles holds the captions of the open
  // submenus, so it is one shorter than the stack.
  std::vector<HMENU> stack{CreatePopupMenu()};
  std::vector<std::string> titles;
  for (const MenuEntry& e : entries) {
    if (e.id == -1) {
      stack.push_back(CreatePopupMenu());
      titles.push_back(e.text);
    } else if (e.id == -2 && stack.size() > 1) {
      HMENU sub = stack.back();
      stack.pop_back();
      // A submenu is attached to its parent only when it closes. Each -1 therefore needs its -2,
      // or the submenu would not belong to the menu that DestroyMenu later frees.
      AppendMenuA(stack.back(), MF_POPUP, reinterpret_cast<UINT_PTR>(sub), titles.back().c_str());
      titles.pop_back();
    } else if (e.id == 0) {
      AppendMenuA(stack.back(), MF_SEPARATOR, 0, nullptr);
    } else {
      UINT flags = MF_STRING | (e.enabled ? 0 : MF_GRAYED) | (e.checked ? MF_CHECKED : 0);
      AppendMenuA(stack.back(), flags, static_cast<UINT_PTR>(e.id), e.text.c_str());
    }
  }
  return stack.front();
}

}  // namespace

// Shows the key menu over a key and the graph menu elsewhere. A release outside the panel only
// repaints the time ruler.
void CGraphPanel::ShowContextMenu(int x, int y) {
  GraphModel* m = Model();
  RECT c = ClientRect();
  POINT pt{x, y};
  if (!PtInRect(&c, pt)) {
    RepaintTimeRuler();
    return;
  }
  if (!m || !m->Effect()) return;
  GraphEffect* e = m->Effect();
  ClientToScreen(hwnd(), &pt);
  int id = 0, key = 0;
  // The current key is tried first, so it wins where several keys overlap.
  bool onKey = m->HitTestCurrentKey(x, y, id, key) != 0;
  if (!onKey && m->HitTestKeys(x, y, 1, id, key)) {
    int follow = e->GetKeyFollow(), before = e->GetCurrentKey(id);
    // Key following is off while the key under the pointer becomes current, and stays off during
    // the notification. The earlier setting is put back afterwards.
    e->SetKeyFollow(0);
    e->SetCurrentKey(id, key);
    // The parent hears of it only if the current key really changed.
    if (e->GetCurrentKey(id) != before) Notify(kNotifyKeys, nullptr);
    e->SetKeyFollow(follow);
    ::InvalidateRect(hRuler_->hwnd(), nullptr, TRUE);
    Redraw();
    onKey = true;
  }
  if (onKey) {
    HMENU menu = BuildMenu(m->KeyMenu(id, key));
    // TPM_RETURNCMD returns the choice here, because the command needs the id and key found above.
    // 0 means the menu was dismissed.
    int cmd = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd(), nullptr);
    DestroyMenu(menu);
    if (cmd) m->OnKeyMenuCommand(cmd, id, key);
  } else {
    uint32_t pos = 0;
    if (!registryKey_.empty()) RegReadDword(registryKey_.c_str(), "KFPosition", &pos);
    HMENU menu = BuildMenu(m->GraphMenu(pos));
    // Without TPM_RETURNCMD the choice arrives as a WM_COMMAND message and is handled in
    // OnCommand.
    TrackPopupMenu(menu, TPM_CENTERALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd(), nullptr);
    DestroyMenu(menu);
  }
  RepaintTimeRuler();
}

LRESULT CGraphPanel::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Looked up anew for each message, and null when no graph window is found above the panel, hence
  // the tests below.
  GraphModel* m = Model();
  int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  switch (msg) {
    case WM_CREATE: {
      LRESULT r = Default();
      RECT c = ClientRect();
      dib_.Create(c.right, c.bottom);
      if (m) {
        m->SetSink(this);
        // The model gets the sink and the client size before the stored flags, which are applied
        // without a redraw.
        m->SetClientSize(c.right, c.bottom);
        hRuler_->model = m;
        hRuler_->tipsModel = vRuler_->tipsModel = m;
        if (const char* key = m->PlacementRegistryKey()) registryKey_ = key;
        uint32_t v = 0;
        if (m->LoadStoredFlags(v)) m->SetShowFlags(v, false);
      }
      return r;
    }
    case WM_DESTROY:
      if (m) {
        // The model belongs to CGraphWnd and outlives this window, so the flags are stored and its
        // pointer back to the panel is cleared. The rulers lose their model pointers for the same
        // reason.
        m->StoreFlags();
        m->SetSink(nullptr);
        hRuler_->model = nullptr;
        hRuler_->tipsModel = vRuler_->tipsModel = nullptr;
      }
      break;
    case WM_SIZE: {
      if (m) m->SetClientSize(LOWORD(lp), HIWORD(lp));
      LRESULT r = Default();
      // A changed size brings a new buffer marked as not valid, which the next paint renders.
      dib_.Resize(LOWORD(lp), HIWORD(lp));
      return r;
    }
    case WM_PAINT: {
      winui::PaintDC dc(hwnd());
      PaintFromBuffer(dc, &dc.paint().rcPaint);
      return 0;
    }
    case WM_ERASEBKGND: return 0;
    case WM_MOUSEMOVE:
      Default();
      if (m) m->MouseMove(x, y, ModifiersOf(wp));
      return 0;
    case WM_LBUTTONDOWN:
      Default();
      if (m) m->LeftDown(x, y, ModifiersOf(wp));
      return 0;
    case WM_LBUTTONUP:
      if (m) m->LeftUp(x, y);
      break;
    case WM_RBUTTONDOWN:
      if (m) m->RightDown();
      break;
    case WM_RBUTTONUP:
      Default();
      ShowContextMenu(x, y);
      return 0;
    // Another window may have taken the capture; Capture(false) must not release it then.
    case WM_CAPTURECHANGED: captured_ = false; break;
    case kPanelMessage: OnPanelMessage(wp, lp); return 1;
  }
  return Window::WindowProc(msg, wp, lp);
}

bool CGraphPanel::OnCommand(int id, int, HWND) {
  GraphModel* m = Model();
  // Only 4097 to 4144 belong to the graph; false leaves other commands to be handled elsewhere.
  if (!m || id < 4097 || id > 4144) return false;
  if (!m->IsWindowCommand(id)) {
    m->OnGraphCommand(id);
  } else if (id == 4116) {
    RunPropertySheet();
  } else if (id == 4136 || id == 4137) {
    // Without a key there is nowhere to keep the position, so the command ends here but counts as
    // handled.
    if (registryKey_.empty()) return true;
    uint32_t pos = 0;
    RegReadDword(registryKey_.c_str(), "KFPosition", &pos);
    // The new position is written before the parent is notified, so the parent can read it while
    // handling command 7 or 8.
    RegWriteDword(registryKey_.c_str(), "KFPosition", ToggleKFPosition(pos, id));
    int data = id == 4136 ? 7 : 8;
    Notify(kNotifyCommand, &data);
  } else {
    m->OnGraphCommand(id);
  }
  return true;
}

// ---- container

CGraphContainer::CGraphContainer() = default;
// The window is destroyed while the rulers and the panel still exist, since the panel's WM_DESTROY
// writes to the rulers.
CGraphContainer::~CGraphContainer() { Destroy(); }

bool CGraphContainer::Create(HWND frame, const RECT& r) {
  return CreateEx(0, "", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, frame, 11001);
}

void CGraphContainer::SendPanelMessage(int code, LPARAM record) {
  // Sent and not posted: the record lies on the caller's stack and is valid only until the call
  // returns.
  if (panel_ && panel_->hwnd()) SendMessageA(panel_->hwnd(), kPanelMessage, static_cast<WPARAM>(code), record);
}

void CGraphContainer::SetFixedColors(int flag) {
  fixedColors_ = flag;
  vRuler_.SetFixedColors(flag);
  hRuler_.SetFixedColors(flag);
}

// Measures the corner left of the time ruler: w is the ruler's left edge and d its bottom in
// container coordinates, h its client height. Without a ruler all three are 0.
void CGraphContainer::CornerSize(int& w, int& d, int& h) const {
  RECT r{};
  if (hRuler_.hwnd()) {
    r = hRuler_.WindowRect();
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
  }
  w = r.left, d = r.bottom;
  RECT c = hRuler_.hwnd() ? hRuler_.ClientRect() : RECT{};
  h = c.bottom;
}

int CGraphContainer::HalfAt(int x, int y) const {
  int w, d, h;
  CornerSize(w, d, h);
  // The top row, y = 0, does not count as part of the corner. With w = 32, x = 15 is in half 1 and
  // x = 16 in half 2.
  if (!(0 < y && y < d)) return 0;
  if (x >= 0 && x < w / 2) return 1;
  if (x >= w / 2 && x < w) return 2;
  return 0;
}

void CGraphContainer::DrawCorner(HDC dc) {
  COLORREF face = fixedColors_ ? 0xC0C0C0 : GetSysColor(COLOR_BTNFACE);
  COLORREF window = fixedColors_ ? 0xFFFFFF : GetSysColor(COLOR_WINDOW);
  COLORREF text = fixedColors_ ? 0 : GetSysColor(COLOR_BTNTEXT);
  int W, D, H;
  CornerSize(W, D, H);
  int m = std::max(1, H / 8);
  Fill(dc, 0, 0, 64, 64, face);
  // The pressed half is white only while the pointer is over it.
  if (pressed_ && pressedLook_) Fill(dc, pressed_ == 1 ? 0 : W / 2, 0, pressed_ == 1 ? W / 2 : W, D, 0xFFFFFF);
  Line(dc, W / 2 - 1, 0, W / 2 - 1, H);
  Line(dc, 0, D - 1, W, D - 1);
  Line(dc, W - 1, 0, W - 1, D);
  {
    winui::Pen p = winui::MakePen(PS_SOLID, 2, text);
    winui::SelectGuard g(dc, p);
    // r is the radius of the lens, and s the point on its edge at 45 degrees, where the handle
    // starts. For H = 16 and m = 2, r is 6 and s is 12.
    int r = (H - 2 * m) / 2, s = static_cast<int>(m + r + r * 0.707);
    Line(dc, s, s, s + H / 5, s + H / 5);
    Line(dc, s + W / 2, s, s + W / 2 + H / 5, s + H / 5);
  }
  {
    winui::Brush b = winui::MakeSolidBrush(window);
    winui::SelectGuard g(dc, b);
    // The lenses are drawn after the handles, so they cover the inner ends.
    Ellipse(dc, m, 0, H - m, H - 2 * m);
    Ellipse(dc, W / 2 + m, 0, W / 2 - m + H, H - 2 * m);
  }
  // Two strokes make the plus in the left lens, and a single one the minus in the right.
  Line(dc, H / 3, H / 2 - m, H - H / 3, H / 2 - m);
  Line(dc, H / 2, H / 3 - m, H / 2, H - H / 3 - m);
  Line(dc, W / 2 + H / 3, H / 2 - m, W / 2 + H - H / 3, H / 2 - m);
}

bool CGraphContainer::PreTranslateMessage(MSG* msg) {
  if (!tips_.hwnd()) return false;
  CGraphWnd* g = panel_ ? panel_->GetGraphWnd() : nullptr;
  int option = 1;
  if (g && g->model().TooltipOption(option) && option != tipState_) {
    tipState_ = option;
    if (!tipState_) tips_.Pop();
    tips_.Activate(tipState_ != 0);
  }
  tips_.RelayEvent(msg);
  return false;
}

LRESULT CGraphContainer::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  GraphModel* m = panel_ ? panel_->Model() : nullptr;
  auto invalidateCorner = [&] {
    int w, d, h;
    CornerSize(w, d, h);
    // TRUE asks for erasing, and WM_ERASEBKGND is where the corner is drawn.
    RECT r{0, 0, w, d};
    ::InvalidateRect(hwnd(), &r, TRUE);
  };
  switch (msg) {
    case WM_CREATE: {
      LRESULT r = Default();
      if (tips_.Create(hwnd())) {
        tips_.Activate(true);
        tips_.AddTool(hwnd(), "");
      }
      hRuler_.Create(hwnd());
      vRuler_.Create(hwnd());
      hRuler_.SetRange(0, 10, true);
      vRuler_.SetRange(0, 10, true);
      // The panel comes last: it is handed both rulers, and its WM_CREATE connects them to the
      // model.
      panel_ = std::make_unique<CGraphPanel>(&vRuler_, &hRuler_);
      panel_->Create(hwnd());
      return r;
    }
    case WM_SIZE: {
      LRESULT r = Default();
      int cx = LOWORD(lp), cy = HIWORD(lp);
      int c = vRuler_.GetThickness(), d = hRuler_.GetThickness();
      // The rulers keep their own thickness and the panel takes what is left to the right and
      // below. The rulers get the full length, so their ends run past the container and are
      // clipped.
      vRuler_.Move(0, d, c, cy);
      hRuler_.Move(c, 0, cx, d);
      if (panel_) panel_->Move(c, d, cx - c, cy - d);
      return r;
    }
    case WM_ERASEBKGND: DrawCorner(reinterpret_cast<HDC>(wp)); return 0;
    case WM_LBUTTONDOWN:
      if (int h = HalfAt(x, y)) {
        pressed_ = h, pressedLook_ = 1;
        invalidateCorner();
        // Capture lets a release outside the corner still arrive here and end the press.
        SetCapture(hwnd());
        return 0;
      }
      break;
    case WM_MOUSEMOVE: {
      int h = HalfAt(x, y);
      if (pressed_) {
        pressedLook_ = h == pressed_;
        invalidateCorner();
      }
      if (tips_.hwnd()) {
        if (h == 0)
          tips_.Pop();
        else if (h - 1 != tipText_)
          tips_.UpdateTipText(hwnd(), h == 1 ? "Zoom In" : "Zoom Out");
      }
      // -1 stands for outside, 0 for the left half and 1 for the right, so the tip text changes
      // only when the pointer enters another half.
      tipText_ = h - 1;
      break;
    }
    case WM_LBUTTONUP:
      if (pressed_) {
        // The half under the pointer at the release decides what happens. Outside both halves h is
        // 0 and nothing is zoomed.
        int h = HalfAt(x, y);
        Modifiers mods = ModifiersOf(wp);
        if (h == 1 && mods.alt && panel_)
          PostMessageA(panel_->hwnd(), WM_COMMAND, 4102, 0);
        else if (h && m)
          m->ZoomCornerRelease(h, mods);
        // This only marks the area. The painting comes later, when pressed_ is already 0 and the
        // corner looks released.
        invalidateCorner();
        pressed_ = 0;
        ReleaseCapture();
        return 0;
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (HalfAt(x, y) == 2 && m) {
        m->ZoomToFitAll();
        invalidateCorner();
        return 0;
      }
      break;
  }
  return Window::WindowProc(msg, wp, lp);
}

// ---- frame and graph window

bool CGraphFrame::Create(HWND parent, const RECT& r) {
  return CreateEx(0, "", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, parent, 0);
}

LRESULT CGraphFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      LRESULT r = Default();
      container_.Create(hwnd(), ClientRect());
      return r;
    }
    case WM_SIZE:
      // A size of zero in either direction is ignored, so the children keep their last layout.
      if (container_.hwnd() && LOWORD(lp) && HIWORD(lp)) container_.Move(0, 0, LOWORD(lp), HIWORD(lp));
      break;
    case WM_ERASEBKGND: return 1;
  }
  return Window::WindowProc(msg, wp, lp);
}

CGraphWnd::CGraphWnd() : model_(std::make_unique<GraphModel>()) {}
// The model passed in must not be null, since the methods use it without a test.
CGraphWnd::CGraphWnd(std::unique_ptr<GraphModel> model) : model_(std::move(model)) {}
// Destroyed here, while the object is still a CGraphWnd, so the panel can find it and store its
// flags in WM_DESTROY before model_ goes.
CGraphWnd::~CGraphWnd() { Destroy(); }

void CGraphWnd::SetEffect(CFxEffect* effect) {
  model_->SetEffect(effect);
  Refresh(-1);
}

void CGraphWnd::SetGraphEffect(GraphEffect* effect) {
  model_->SetGraphEffect(effect);
  Refresh(-1);
}

bool CGraphWnd::Create(const char* title, const RECT& r, HWND parent, int id, DWORD style) {
  return CreateEx(0, "", title, style | WS_CLIPCHILDREN, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                  static_cast<UINT>(id));
}

LRESULT CGraphWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      LRESULT r = Default();
      // The frame exists only from here on. Methods that need the child windows test frame_ and do
      // nothing, or report failure, before that.
      frame_ = std::make_unique<CGraphFrame>();
      frame_->Create(hwnd(), ClientRect());
      return r;
    }
    case WM_SIZE:
      if (frame_ && frame_->hwnd()) frame_->Move(0, 0, LOWORD(lp), HIWORD(lp));
      break;
    case WM_ERASEBKGND: return 1;
  }
  return Window::WindowProc(msg, wp, lp);
}

void CGraphWnd::SetShowFlags(uint32_t word, bool redraw) {
  if (!frame_) return;
  ViewRange v = model_->GetViewRange();
  // The panel message carries flags and range together, so the current range goes along unchanged.
  PanelViewRecord rec{v.t0, v.t1, v.b0, v.b1, word, redraw ? 1 : 0, this};
  frame_->container().SendPanelMessage(8, reinterpret_cast<LPARAM>(&rec));
}

uint32_t CGraphWnd::GetShowFlags() const { return panel() ? model_->GetShowFlags() : 0; }

void CGraphWnd::SetViewRange(double t0, double t1, double b0, double b1, bool redraw) {
  if (frame_) model_->RequestViewRange(t0, t1, b0, b1, redraw);
}

bool CGraphWnd::GetViewRange(double& t0, double& t1, double& b0, double& b1) const {
  if (!frame_) return false;
  ViewRange v = model_->GetViewRange();
  t0 = v.t0, t1 = v.t1, b0 = v.b0, b1 = v.b1;
  return true;
}

void CGraphWnd::SetAxisLabel(const char* name, const char* unit, int decimals, int axis, bool redraw) {
  // The label is kept in the model even without a window. An axis other than 1 counts as 0, the
  // value axis.
  model_->Label(axis == 1 ? 1 : 0) = {name ? name : "", unit ? unit : "", decimals};
  if (!frame_) return;
  PanelLabelRecord rec{axis == 1 ? 1 : 0, redraw ? 1 : 0, this};
  frame_->container().SendPanelMessage(9, reinterpret_cast<LPARAM>(&rec));
}

void CGraphWnd::Refresh(int bits) {
  // The limits are brought up to date before the redraw, which depends on them; without an effect
  // there are none to compute.
  if (model_->Effect()) model_->RefreshLimits();
  if (frame_) frame_->container().Redraw(bits);
}

// Passes a change on to the parent window and waits until it is handled. The first three codes
// carry no data, a view change without data sends 0, and a command without data is dropped. Any
// other code is ignored.
void CGraphWnd::NotifyParent(int code, const int* data) {
  HWND parent = hwnd() ? GetParent(hwnd()) : nullptr;
  if (!parent) return;
  switch (code) {
    case kNotifyValues:
    case kNotifyKeys:
    case kNotifyTime: SendMessageA(parent, static_cast<UINT>(code), 1, 0); break;
    case kNotifyView: SendMessageA(parent, kNotifyView, 1, data ? *data : 0); break;
    case kNotifyCommand:
      if (data) SendMessageA(parent, kNotifyCommand, 1, *data);
      break;
    case kNotifyUndo: SendMessageA(parent, kNotifyUndo, 0, 0); break;
  }
}

}  // namespace fxgraph
