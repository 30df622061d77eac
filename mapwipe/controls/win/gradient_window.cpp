/*
 * Hosts a gradient model in a dialog window: input from the child controls and the mouse goes to
 * the model, and its answers are written back to the controls and the painted bar. TakeDefinition
 * has to run before the window is created, since OnInitDialog and Layout work from the copied
 * definition. ShowCurrent is the common way back after a colour choice, a press on the bar or a
 * refresh, while the opacity slider and field update each other directly. The code that writes the
 * field shares settingText_ with the handler that reads it.
 */
#include "mapwipe/controls/win/gradient_window.h"

#include <windowsx.h>

#include "mapwipe/effect/wipe.h"

namespace mapwipe {
namespace {

constexpr int kButton = 1169, kColourLabel = 1166, kOpacitySlider = 1168, kOpacityLabel = 8008, kLed = 1167;
constexpr int kColourLock = 1170, kOpacityLock = 1171, kColourPicture = 1190, kOpacityPicture = 1191, kEdit = 1205;
constexpr int kDragCursor = 283;

// GetKeyState returns a signed 16-bit value whose top bit means the key is down, so a held key
// reads as negative.
bool AltHeld() { return GetKeyState(VK_MENU) < 0; }

// FillRect leaves out the right and bottom edges, so size 5 at x 210 covers pixels 210 to 214.
void Square(HDC dc, int x, int y, int size, COLORREF c) {
  RECT r{x, y, x + size, y + size};
  winui::Brush b = winui::MakeSolidBrush(c);
  FillRect(dc, &r, b);
}

// The guards are declared after the brush and so are destroyed first, which takes the brush out of
// the DC before it is deleted. The null pen leaves only the fill, without an outline.
void Triangle(HDC dc, POINT a, POINT b, POINT c, COLORREF colour) {
  winui::Brush brush = winui::MakeSolidBrush(colour);
  winui::SelectGuard gb(dc, brush);
  winui::SelectGuard gp(dc, GetStockObject(NULL_PEN));
  const POINT p[3] = {a, b, c};
  Polygon(dc, p, 3);
}

}  // namespace

CFxColorGradientPicker::CFxColorGradientPicker()
    : fxeditor::CFxControlWindow(kTemplate), parent_(std::make_unique<WindowParent>(*this)) {
  RelayCursorMoves();
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    if (model_) Layout();
    return 0;
  });
  OnMessage(WM_PAINT, [this](WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    PaintBar(dc);
    EndPaint(hwnd(), &ps);
    return 0;
  });
  // The chosen colour arrives in wp. Alt is read at this moment and passed on, as it is for the
  // slider and for a press on the bar.
  OnMessage(WM_USER + 1, [this](WPARAM wp, LPARAM) {
    if (!model_) return 1;
    model_->OnColourChosen(static_cast<uint32_t>(wp), AltHeld());
    ShowCurrent();
    return 1;
  });
  // A scroll message names its trackbar in lp, so one from another bar is ignored. The field is
  // written under settingText_ because SetText raises EN_CHANGE, which would otherwise send the
  // value back through OnOpacityTyped as if the user had typed it.
  OnMessage(WM_HSCROLL, [this](WPARAM wp, LPARAM lp) {
    if (!model_ || reinterpret_cast<HWND>(lp) != slider_.hwnd()) return 0;
    const std::string text = model_->OnOpacitySlider(slider_.GetPos(), AltHeld(), LOWORD(wp));
    settingText_ = true;
    opacity_.SetText(text);
    settingText_ = false;
    InvalidateRect(hwnd(), &bar_, FALSE);
    return 0;
  });
  // While the user types, only the slider and the bar follow; rewriting the field here would
  // disturb the caret and half-typed text. The model's own text goes in when the focus leaves.
  OnCommandRange(kEdit, kEdit, EN_CHANGE, [this](int) {
    if (settingText_ || !model_) return;
    model_->OnOpacityTyped(opacity_.Text());
    slider_.SetPos(model_->ShownOpacity());
    InvalidateRect(hwnd(), &bar_, FALSE);
  });
  OnCommandRange(kEdit, kEdit, EN_KILLFOCUS, [this](int) {
    if (!model_ || !slider_.hwnd()) return;
    const std::string text = model_->OnOpacityKillFocus(opacity_.Text());
    settingText_ = true;
    opacity_.SetText(text);
    settingText_ = false;
  });
  OnCommandRange(kColourLock, kColourLock, BN_CLICKED, [this](int) {
    if (!model_) return;
    model_->SetColourLock(colourLock_.GetCheck() == BST_CHECKED);
    // The whole client area is invalidated, not just bar_, because the stop markers that a lock
    // hides or shows lie outside that rectangle.
    InvalidateRect(hwnd(), nullptr, FALSE);
  });
  OnCommandRange(kOpacityLock, kOpacityLock, BN_CLICKED, [this](int) {
    if (!model_) return;
    model_->SetOpacityLock(opacityLock_.GetCheck() == BST_CHECKED);
    InvalidateRect(hwnd(), nullptr, FALSE);
  });
  OnCommandRange(kLed, kLed, STN_CLICKED, [this](int) {
    if (!base_) return;
    base_->LedClick(def_.controlID, def_.keyState, def_.ledEnabled != 0);
    UpdateKeyState();
  });
  OnCommandRange(kColourPicture, kColourPicture, STN_CLICKED, [this](int) { button_.StartPicking(); });
  OnMessage(WM_CONTEXTMENU, [this](WPARAM, LPARAM lp) {
    if (base_ && base_->RightClick(PointOn(led_.hwnd(), lp), def_.controlID, def_.keyState)) UpdateKeyState();
    return 0;
  });
  // A press can change the locks inside the model, so they are compared before and after and the
  // boxes follow. SetCheck raises no BN_CLICKED, so the lock handlers do not run again. The
  // capture is taken only when the model reports a drag, and keeps the moves coming once the mouse
  // is outside the window.
  OnMessage(WM_LBUTTONDOWN, [this](WPARAM, LPARAM lp) {
    if (!model_) return 0;
    const bool wasColourLock = model_->ColourLock(), wasOpacityLock = model_->OpacityLock();
    if (model_->OnPress(BarPlace(), GET_X_LPARAM(lp), GET_Y_LPARAM(lp), AltHeld())) SetCapture(hwnd());
    if (model_->ColourLock() != wasColourLock) colourLock_.SetCheck(model_->ColourLock() ? BST_CHECKED : BST_UNCHECKED);
    if (model_->OpacityLock() != wasOpacityLock)
      opacityLock_.SetCheck(model_->OpacityLock() ? BST_CHECKED : BST_UNCHECKED);
    ShowCurrent();
    return 0;
  });
  OnMessage(WM_MOUSEMOVE, [this](WPARAM, LPARAM lp) {
    if (!model_) return 0;
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    if (model_->Dragging()) {
      model_->OnDragMove(BarPlace(), x);
      InvalidateRect(hwnd(), nullptr, FALSE);
    } else if (dragCursor_ && model_->OverDraggable(BarPlace(), x, y)) {
      SetCursor(dragCursor_);
    }
    return 0;
  });
  // The capture is released only if the model was holding a drag, which pairs this with the
  // SetCapture of the press.
  OnMessage(WM_LBUTTONUP, [this](WPARAM, LPARAM) {
    if (model_ && model_->OnRelease()) ReleaseCapture();
    return 0;
  });
}

CFxColorGradientPicker::~CFxColorGradientPicker() = default;

// The model is built on base_ and on the member copy of the definition, so base_ must be filled
// first and the caller's record is not what the model refers to.
bool CFxColorGradientPicker::TakeDefinition(const void* definition) {
  def_ = *static_cast<const CFxColorGradientPickerDef*>(definition);
  base_.emplace(parent_.get(), &prompt());
  model_.emplace(*base_, def_);
  core_.controlID = def_.controlID;
  return true;
}

BOOL CFxColorGradientPicker::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  // The children are attached before the window is moved, because a change of size sends WM_SIZE
  // and its handler runs Layout on these handles.
  button_.AttachChild(hwnd(), kButton);
  colourLabel_.AttachChild(hwnd(), kColourLabel);
  opacityLabel_.AttachChild(hwnd(), kOpacityLabel);
  slider_.AttachChild(hwnd(), kOpacitySlider);
  opacity_.AttachChild(hwnd(), kEdit);
  colourLock_.AttachChild(hwnd(), kColourLock);
  opacityLock_.AttachChild(hwnd(), kOpacityLock);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  button_.openUpward = 1;
  MoveToRect(def_.rect);
  Layout();
  dragCursor_ = LoadCursorA(Module(), MAKEINTRESOURCEA(kDragCursor));
  button_.SetRegistry(kWipeRegistryKey, "Edge");
  if (def_.fontFace) {
    if (*def_.fontFace) colourLabel_.SetFontName(def_.fontFace);
    opacityLabel_.SetFontName(def_.fontFace);
  }
  if (def_.fontSize) {
    colourLabel_.SetFontSize(def_.fontSize);
    opacityLabel_.SetFontSize(def_.fontSize);
  }
  if (def_.labelText && *def_.labelText) colourLabel_.SetLabelText(def_.labelText);
  if (def_.labelBackground == 1) {
    colourLabel_.SetBkColor(def_.labelBackgroundColour);
    opacityLabel_.SetBkColor(def_.labelBackgroundColour);
  }
  // The range must be set before ShowCurrent: a trackbar starts at 0 to 100 and clamps to it, so
  // an opacity of 200 would be shown as 100.
  slider_.SetRange(0, 255);
  SetUpLed(led_, kLed, def_.ledEnabled, def_.keyState, def_.helpID);
  SetUpTooltip(led_.hwnd());
  ShowCurrent();
  return TRUE;
}

void CFxColorGradientPicker::Layout() {
  RECT c{};
  GetClientRect(hwnd(), &c);
  const int w = c.right, h = c.bottom, l = def_.labelWidth;
  // The second row ends at 20 + 18 = 38. In a lower window the children and bar_ keep their former
  // places.
  if (h < 38) return;
  Place(colourLabel_.hwnd(), 14, 0, l, 18);
  Place(Item(kColourPicture), 14, 0, l, 18);
  Place(led_.hwnd(), 0, 2, 14, 14);
  Place(button_.hwnd(), l + 15, 0, 31, 18);
  Place(opacity_.hwnd(), l + 15, 20, 31, 18);
  ShowWindow(colourLock_.hwnd(), def_.gradientFlags & kShowColourLock ? SW_SHOW : SW_HIDE);
  ShowWindow(opacityLock_.hwnd(), def_.gradientFlags & kShowOpacityLock ? SW_SHOW : SW_HIDE);
  Place(colourLock_.hwnd(), w - 36, 1, 18, 15);
  Place(opacityLock_.hwnd(), w - 36, 46, 18, 15);
  // With a client width of 300 and a label width of 80 the bar runs from x 136 to 288, so it is
  // 152 wide and 8 high.
  bar_ = {l + 56, 8, w - 12, 16};
  Place(opacityLabel_.hwnd(), 14, 20, l, 18);
  Place(Item(kOpacityPicture), 14, 20, l, 18);
  Place(slider_.hwnd(), l + 46, 20, w - l - 46, 18);
}

// Brings the button, slider and field in line with the model's current stops and repaints the bar.
// The lock boxes are left to the callers that may have changed them.
void CFxColorGradientPicker::ShowCurrent() {
  if (!model_) return;
  button_.colour = model_->ButtonColour();
  InvalidateRect(button_.hwnd(), nullptr, FALSE);
  slider_.SetPos(model_->ShownOpacity());
  settingText_ = true;
  opacity_.SetText(std::to_string(model_->ShownOpacity()));
  settingText_ = false;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

GradientBar CFxColorGradientPicker::BarPlace() const {
  return {bar_.left, bar_.top, bar_.right - bar_.left, bar_.bottom - bar_.top};
}

void CFxColorGradientPicker::PaintBar(HDC dc) {
  if (!model_) return;
  model_->FillBar(pixels_);
  const int X = bar_.left, Y = bar_.top, wb = bar_.right - bar_.left, hb = bar_.bottom - bar_.top;
  // Repaints are requested without erasing, so this wider rectangle wipes the old markers and
  // triangles around the bar before new ones are drawn.
  RECT face{X - 8, Y - 8, X + wb + 9, Y + hb + 10};
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  // A positive height makes the pixel rows bottom-up. At 32 bits with BI_RGB there is no colour
  // table, so the header alone can stand in for a BITMAPINFO.
  BITMAPINFOHEADER h{sizeof h, GradientPickerModel::kBarWidth, GradientPickerModel::kBarHeight, 1, 32, BI_RGB,
                     0, 0, 0, 0, 0};
  StretchDIBits(dc, X, Y, wb, hb, 0, 0, GradientPickerModel::kBarWidth, GradientPickerModel::kBarHeight,
                pixels_.data(), reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, SRCCOPY);
  RECT edge{X - 1, Y - 1, X + wb + 2, Y + hb + 2};
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  const CFxColorGradient& g = model_->Gradient();
  // The 5 taken off is the width of a marker, which keeps one at position 1 inside the sunken
  // edge. For a bar from 136 to 288 the edge runs from 135 to 290 and span is 150, so position 0.5
  // gives x 210 and the marker is centred on 212.
  const int left = edge.left, span = edge.right - edge.left - 5;
  if (!model_->ColourLock()) {
    // The first and last colour stops get no square. The current stop has a red frame and the
    // others a grey shadow, and the stop's own colour is painted over the middle, so it has to
    // come last.
    for (int i = 1; i + 1 < g.GetColorStopCount(); ++i) {
      const int x = static_cast<int>(g.GetColorStopPosition(i) * span) + left;
      if (i == model_->CurrentColorStop())
        Square(dc, x, edge.top - 6, 5, RGB(255, 0, 0));
      else
        Square(dc, x + 2, edge.top - 4, 3, RGB(128, 128, 128));
      Square(dc, x + 1, edge.top - 5, 3, g.GetColorStopColor(i) & 0xFFFFFF);
    }
    Triangle(dc, {X - 4, Y - 8}, {X - 4, Y - 2}, {X - 7, Y - 5}, RGB(255, 0, 0));
    Triangle(dc, {X + wb + 4, Y - 8}, {X + wb + 4, Y - 2}, {X + wb + 7, Y - 5}, RGB(255, 0, 0));
  }
  // Unlike the colour stops, the opacity stops include both ends here, and the fill is white
  // whatever the opacity; only the current one gets a blue frame.
  if (model_->OpacityMode() && !model_->OpacityLock()) {
    for (int i = 0; i < g.GetOpacityStopCount(); ++i) {
      const int x = static_cast<int>(g.GetOpacityStopPosition(i) * span) + left;
      if (i == model_->CurrentOpacityStop()) Square(dc, x, edge.bottom + 1, 5, RGB(0, 0, 255));
      Square(dc, x + 1, edge.bottom + 2, 3, RGB(255, 255, 255));
    }
    Triangle(dc, {X - 4, Y + hb + 2}, {X - 4, Y + hb + 8}, {X - 7, Y + hb + 5}, RGB(0, 0, 255));
    Triangle(dc, {X + wb + 4, Y + hb + 2}, {X + wb + 4, Y + hb + 8}, {X + wb + 7, Y + hb + 5}, RGB(0, 0, 255));
  }
}

// The model reads the record first, since the lock boxes and ShowCurrent both take their state
// from it.
void CFxColorGradientPicker::UpdateValue() {
  if (!model_ || !hwnd()) return;
  model_->UpdateValue();
  colourLock_.SetCheck(model_->ColourLock() ? BST_CHECKED : BST_UNCHECKED);
  opacityLock_.SetCheck(model_->OpacityLock() ? BST_CHECKED : BST_UNCHECKED);
  ShowCurrent();
}

void CFxColorGradientPicker::UpdateKeyState() {
  if (hwnd()) DrawLed(led_, def_.ledEnabled, def_.keyState);
}

}  // namespace mapwipe
