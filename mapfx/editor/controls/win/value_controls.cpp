/*
 * Implements the dialogs for sliders, drop-down lists, options, pictures, push buttons, captions
 * and colours, and the factory that makes a control from its kind. In each, TakeDefinition copies
 * the record, OnInitDialog attaches and fills the children, and Layout places them again when
 * called on a size change. Where a control has a model, user input goes to the model first and the
 * children are then set from it; UpdateValue carries outside changes the same way. The colour
 * button keeps its own palette and reports a choice to its parent with WM_USER + 1.
 */
#include "mapfx/editor/controls/win/value_controls.h"

#include <windowsx.h>
#include <commdlg.h>

#include <algorithm>

#include "mapfx/core/effect/registry.h"
#include "platform/winui/application.h"
#include "mapfx/editor/controls/resource_ids.h"
#include "mapfx/editor/controls/typed_value.h"
#include "mapfx/editor/controls/win/gradient_picker.h"
#include "mapfx/editor/controls/win/shadow_control.h"
#include "mapfx/editor/controls/win/vesker_picker.h"

namespace fxeditor {
namespace {

// A client rectangle starts at 0, 0, so its right and bottom can be used as width and height. It
// stays all zero if the call fails.
RECT Client(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  return r;
}

// A null or empty face and a size of 0 each leave the label's present setting alone.
void SetFont(fxwidgets::CLabel& label, const char* face, int size) {
  if (face && *face) label.SetFontName(face);
  if (size) label.SetFontSize(size);
}

// Resource ids are 16 bits wide, so the upper half is masked off: 0x10065 loads resource 0x65. The
// caller's bitmap object must live as long as the picture shows it, because the static control
// does not own the image.
void ShowPicture(winui::Static& picture, winui::Bitmap& bitmap, int id) {
  bitmap = winui::LoadBitmapResource(winui::Window::Module(), id & 0xFFFF);
  picture.SetImage(IMAGE_BITMAP, bitmap.get());
}

}  // namespace

// --- slider ---

CFxSlider::CFxSlider(bool small) : CFxControlWindow(small ? IDD_FX_SMALL_SLIDER : IDD_FX_SLIDER), small_(small) {
  if (!small) RelayCursorMoves();
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    // A resize ends the small slider's typing state, which would otherwise make ShowText leave the
    // box alone.
    if (model_ && small_) model_->ClearTyping();
    Layout();
    return 0;
  });
  OnMessage(WM_HSCROLL, [this](WPARAM wp, LPARAM lp) {
    // The model may be missing this early, and only scrolls from this control's own track or wheel
    // count. The low word of wParam says what kind of scroll it was.
    if (model_ && reinterpret_cast<HWND>(lp) == TrackWindow()) {
      model_->OnTrack(small_ ? wheel_.GetPos() : track_.GetPos(), LOWORD(wp));
      ShowText();
    }
    return 0;
  });
  OnCommandRange(IDC_FX_EDIT, IDC_FX_EDIT, EN_CHANGE, [this](int) { OnEditChange(); });
  OnCommandRange(IDC_FX_EDIT, IDC_FX_EDIT, EN_KILLFOCUS, [this](int) {
    // Losing focus during creation or closing is ignored until both the track and the caption have
    // windows.
    if (!model_ || !track_.hwnd() || !caption_.hwnd()) return;
    model_->OnEditKillFocus();
    ShowText();
  });
  // The two templates give the LED different ids, so the click handler is registered for the one
  // in use.
  const int ledID = small ? IDC_FX_SMALL_SLIDER_LED : IDC_FX_SLIDER_LED;
  OnCommandRange(ledID, ledID, STN_CLICKED, [this](int) {
    if (!model_) return;
    model_->OnLedClicked();
    UpdateKeyState();
  });
  OnMessage(WM_CONTEXTMENU, [this](WPARAM, LPARAM lp) {
    if (model_ && model_->OnContextMenu(PointOn(led_.hwnd(), lp)) && small_) UpdateKeyState();
    return 0;
  });
}

bool CFxSlider::TakeDefinition(const void* definition) {
  // Both records share their fields.
  if (small_)
    static_cast<SliderFields&>(def_) = *static_cast<const CFxSSliderDef*>(definition);
  else
    def_ = *static_cast<const CFxSliderDef*>(definition);
  // Steps and decimals below 1 or a track of zero length are refused. This happens before the
  // model is made, so a refused record leaves no model built from it.
  if (def_.steps < 1 || def_.decimals < 1 || def_.trackMax == def_.trackMin) return false;
  model_.emplace(core_, def_, small_);
  return true;
}

bool CFxSlider::CreateWindowOn(HWND parent) {
  // Only the full-size slider goes through the large-font rule; the small one is created from its
  // template as it is.
  return small_ ? Create(parent) : CreateWithLargeFontRule(parent, IDD_FX_SLIDER);
}

BOOL CFxSlider::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  picture_.AttachChild(hwnd(), IDC_FX_SLIDER_PICTURE);
  edit_.AttachChild(hwnd(), IDC_FX_EDIT);
  if (small_) {
    wheel_.AttachChild(hwnd(), IDC_FX_TRACK);
    wheel_.ReadStyle();
  } else {
    track_.AttachChild(hwnd(), IDC_FX_TRACK);
  }
  caption_.AttachChild(hwnd(), IDC_FX_SLIDER_CAPTION);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  MoveToRect(def_.rect);
  // The track counts in whole steps from 0 to steps, and the model converts between those and the
  // value. MAKELPARAM packs both ends into 16 bits each, so steps has to fit in 16 bits.
  SendMessageA(TrackWindow(), TBM_SETRANGE, FALSE, MAKELPARAM(0, def_.steps));
  // The tick distance is a whole number of steps: 100 steps with 10 ticks gives one every 10, and
  // 30 ticks gives one every 3. Without ticks or a count, the style bit turns the marks off and
  // the division by tickCount is not reached.
  if (def_.ticks && def_.tickCount)
    SendMessageA(TrackWindow(), TBM_SETTICFREQ, static_cast<WPARAM>(def_.steps / def_.tickCount), 0);
  else
    SetWindowLongA(TrackWindow(), GWL_STYLE, GetWindowLongA(TrackWindow(), GWL_STYLE) | TBS_NOTICKS);
  if (small_) {
    wheel_.SetMinLimit(model_->LowerLimitPosition(), 1);
    wheel_.SetMaxLimit(model_->UpperLimitPosition(), 1);
  }
  // Follows the range, and for the small slider the limits, so that the position is set on a track
  // that already has its final scale.
  SetTrackPos(model_->Position());
  SetFont(caption_, def_.fontFace, def_.fontSize);
  // A picture wins over a caption. Without one, a null caption hides the label, while an empty
  // caption shows it with the text it already has.
  if (def_.pictureID) {
    ShowPicture(picture_, bitmap_, def_.pictureID);
    caption_.Show(SW_HIDE);
    picture_.Show(SW_SHOW);
  } else {
    picture_.Show(SW_HIDE);
    if (def_.captionText) {
      caption_.Show(SW_SHOW);
      if (*def_.captionText) caption_.SetLabelText(def_.captionText);
      if (def_.layout == 1) caption_.SetBkColor(def_.captionColour);
    } else {
      caption_.Show(SW_HIDE);
    }
  }
  SetUpLed(led_, small_ ? IDC_FX_SMALL_SLIDER_LED : IDC_FX_SLIDER_LED, def_.keyLed, def_.keyState, def_.helpID);
  SetUpTooltip(led_.hwnd());
  ShowText();
  Layout();
  return TRUE;
}

// Places the children in two rows for layout 0 and in one row otherwise. In a client 120 by 40,
// layout 0 gives the caption 67 pixels from x 33 beside an LED at 102, or 87 pixels up to the edge
// when no LED is in use.
void CFxSlider::Layout() {
  if (!model_) return;
  const RECT c = Client(hwnd());
  const int w = c.right, h = c.bottom, W = def_.captionWidth;
  const bool ledOn = def_.keyLed && def_.keyState;
  if (def_.layout == 0) {
    const int f = h / 2;
    Place(edit_.hwnd(), 0, 0, 32, f);
    Place(caption_.hwnd(), 33, 0, w - 53 + (ledOn ? 0 : 20), f);
    Place(TrackWindow(), 0, f, w, f);
    Place(led_.hwnd(), w - 18, 3, 16, 16);
    return;
  }
  // The small slider's row holds LED, caption, box and wheel. With a caption 40 wide in a client
  // 150 wide, the box starts at 56 and the wheel at 88, taking the remaining 62.
  if (small_) {
    Place(led_.hwnd(), 0, 1, 16, 16);
    Place(caption_.hwnd(), 16, 0, W, h);
    Place(edit_.hwnd(), W + 16, 0, 32, h);
    Place(wheel_.hwnd(), W + 48, 0, w - W - 48, h);
    return;
  }
  // Layout 1 gives the caption and track the full height, other layouts 18 pixels. The box uses
  // the full height in both cases.
  const int r = def_.layout == 1 ? h : 18;
  Place(led_.hwnd(), 0, 2, 14, 14);
  Place(def_.pictureID ? picture_.hwnd() : caption_.hwnd(), 14, 0, W, r);
  Place(edit_.hwnd(), W + 14, 0, 32, h);
  Place(track_.hwnd(), W + 46, 0, w - W - 46, r);
}

void CFxSlider::ShowText() {
  // While the user is typing in the small slider, the box is not rewritten, so the text and caret
  // stay as typed.
  if (small_ && model_->Typing()) return;
  // SetText raises EN_CHANGE before it returns; the flag keeps OnEditChange from treating it as
  // input.
  settingText_ = true;
  edit_.SetText(model_->Text());
  settingText_ = false;
}

// An accepted number moves the track and leaves the box alone. An empty box is let through without
// a message, so the user can clear it before typing a new value.
void CFxSlider::OnEditChange() {
  if (settingText_ || !model_) return;
  switch (model_->OnEditChange(edit_.Text())) {
    case SliderModel::Typed::NotANumber: prompt().Ask(kNotANumber, "", fx::PromptButtons::Ok); break;
    case SliderModel::Typed::Taken: SetTrackPos(model_->Position()); break;
    case SliderModel::Typed::Empty: break;
  }
}

void CFxSlider::UpdateValue() {
  // Nothing is touched before the window exists or when the model reports no change.
  if (!model_ || !hwnd() || !model_->UpdateValue()) return;
  SetTrackPos(model_->Position());
  if (!small_) UpdateKeyState();
  ShowText();
}

void CFxSlider::UpdateKeyState() {
  if (hwnd()) DrawLed(led_, def_.keyLed, def_.keyState);
}

void CFxSlider::SetBitmap(int pictureID) {
  // Swaps the picture only on a full-size slider that was set up with one, as Layout placed the
  // children for that case. The same id again is ignored.
  if (small_ || !def_.pictureID || pictureID == def_.pictureID || !hwnd()) return;
  def_.pictureID = pictureID;
  // The static control lets go of the old bitmap before ShowPicture assigns a new one to bitmap_.
  picture_.SetImage(IMAGE_BITMAP, nullptr);
  ShowPicture(picture_, bitmap_, pictureID);
}

// --- drop-down list ---

namespace {

// Two one-pixel rectangles: top and left in `light`, bottom and right in `dark`.
void Edge3d(HDC dc, RECT r, int light, int dark) {
  winui::Brush top = winui::MakeSolidBrush(GetSysColor(light)), bottom = winui::MakeSolidBrush(GetSysColor(dark));
  // The light strips stop one pixel short, so the top right and bottom left corners go to the dark
  // colour.
  RECT t{r.left, r.top, r.right - 1, r.top + 1}, l{r.left, r.top, r.left + 1, r.bottom - 1};
  RECT b{r.left, r.bottom - 1, r.right, r.bottom}, rt{r.right - 1, r.top, r.right, r.bottom};
  FillRect(dc, &t, top);
  FillRect(dc, &l, top);
  FillRect(dc, &b, bottom);
  FillRect(dc, &rt, bottom);
}

void BlackTriangle(HDC dc, POINT a, POINT b, POINT c) {
  const POINT corners[3] = {a, b, c};
  // The pen is black as well, so that the outline matches the fill. Stock objects do not have to
  // be deleted.
  winui::SelectGuard brush(dc, GetStockObject(BLACK_BRUSH)), pen(dc, GetStockObject(BLACK_PEN));
  Polygon(dc, corners, 3);
}

void LineText(HDC dc, HFONT font, const std::string& text, int x, int y, COLORREF colour) {
  winui::SelectGuard f(dc, font);
  // Transparent mode keeps the background already painted behind the letters.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

constexpr UINT_PTR kRepaintTimer = 1;

}  // namespace

CFxComboBox::CFxComboBox() : font_(fxwidgets::ArialFont()) {}

// Paints at once and again 20 ms later, so that anything the system's combo box draws over it in
// between is covered. SetTimer with the same id restarts the timer, so several calls in a row lead
// to one late paint.
void CFxComboBox::RepaintSoon() {
  if (!hwnd()) return;
  InvalidateRect(hwnd(), nullptr, FALSE);
  UpdateWindow(hwnd());
  SetTimer(hwnd(), kRepaintTimer, 20, nullptr);
}

// Draws the whole closed box, replacing the system's look: a sunken frame two pixels deep, a
// raised square button, the selected line and an arrow. In a client 100 by 20 the button spans 82
// to 98, and the arrow has its corners at (92, 8), (88, 8) and (90, 12).
void CFxComboBox::Paint(HDC dc) {
  RECT r{};
  GetClientRect(hwnd(), &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
  Edge3d(dc, r, COLOR_3DSHADOW, COLOR_3DHILIGHT);
  InflateRect(&r, -1, -1);
  Edge3d(dc, r, COLOR_3DSHADOW, COLOR_3DLIGHT);
  InflateRect(&r, -1, -1);
  RECT square{r.right - (r.bottom - r.top), r.top, r.right, r.bottom};
  FillRect(dc, &square, GetSysColorBrush(COLOR_BTNFACE));
  Edge3d(dc, square, COLOR_3DHILIGHT, COLOR_3DSHADOW);
  InflateRect(&square, -1, -1);
  Edge3d(dc, square, COLOR_3DLIGHT, COLOR_3DSHADOW);
  InflateRect(&square, -1, -1);
  const int sel = GetCurSel();
  // With no selection GetCurSel gives -1, and the box is left without text.
  if (sel >= 0) LineText(dc, font_, GetItemText(sel), 4, 2, GetSysColor(COLOR_WINDOWTEXT));
  const int right = square.right, top = square.top;
  BlackTriangle(dc, {right - 4, top + 4}, {right - 8, top + 4}, {right - 6, top + 8});
}

LRESULT CFxComboBox::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      Paint(dc);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // The base class goes first because it may redraw the box on a focus change; Paint then
      // covers that with this control's own look.
      const LRESULT r = ComboBox::WindowProc(msg, wp, lp);
      winui::WindowDC dc(hwnd());
      Paint(dc);
      return r;
    }
    case WM_TIMER:
      if (wp == kRepaintTimer) {
        // Windows timers repeat, so it is stopped on its first tick. Timers with another id go on
        // to the base class.
        KillTimer(hwnd(), kRepaintTimer);
        winui::WindowDC dc(hwnd());
        Paint(dc);
        return 0;
      }
      break;
  }
  return ComboBox::WindowProc(msg, wp, lp);
}

CFxCombo::CFxCombo(const Variant& variant)
    : CFxControlWindow(IDD_FX_COMBO), variant_(variant), font_(fxwidgets::GuiFont(variant.face)) {
  RelayCursorMoves();
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    Layout();
    return 0;
  });
  // Runs for a choice made in the list itself. OpenPopup calls Select on its own, because setting
  // a selection by code does not send this notice.
  OnCommandRange(IDC_FX_LIST, IDC_FX_LIST, CBN_SELCHANGE, [this](int) { Select(list_.GetCurSel()); });
  OnMessage(WM_PAINT, [this](WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    PaintClosedBox(dc);
    EndPaint(hwnd(), &ps);
    return 0;
  });
  OnMessage(WM_LBUTTONDOWN, [this](WPARAM, LPARAM lp) {
    const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // In popup mode the list is hidden and a click on the drawn box opens the menu. The variant
    // may accept a press anywhere in the dialog; otherwise an empty box, not yet laid out, takes
    // no clicks.
    if (def_.popupMode && (variant_.pressAnywhere || (!IsRectEmpty(&closedBox_) && PtInRect(&closedBox_, p))))
      OpenPopup();
    return 0;
  });
}

void CFxCombo::Select(int p) {
  // The list is repainted only if the model accepts the choice.
  if (!model_ || !model_->OnSelect(p)) return;
  list_.RepaintSoon();
}

// In popup mode the dialog draws the closed box itself, because the real list is hidden and serves
// only to hold the lines and the selection.
void CFxCombo::PaintClosedBox(HDC dc) {
  if (!def_.popupMode || IsRectEmpty(&closedBox_) || !model_) return;
  RECT r = closedBox_;
  FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  RECT square{r.right - (r.bottom - r.top), r.top, r.right, r.bottom};
  InflateRect(&square, -2, -2);
  FillRect(dc, &square, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &square, EDGE_RAISED, BF_RECT);
  const int p = list_.GetCurSel();
  if (p >= 0) LineText(dc, font_, list_.GetItemText(p), r.left + 4, r.top + 2, RGB(0, 0, 0));
  BlackTriangle(dc, {r.right - 7, r.top + 7}, {r.right - 11, r.top + 7}, {r.right - 9, r.bottom - 7});
}

// Offers the list's lines in a menu, or through choosePopupLine when that is set, and treats the
// result like a choice in the list. Both ways give an index from 0, with a negative value for no
// choice.
void CFxCombo::OpenPopup() {
  std::vector<std::string> lines;
  for (int i = 0; i < list_.GetCount(); ++i) lines.push_back(list_.GetItemText(i));
  const int current = list_.GetCurSel();
  int chosen = -1;
  if (choosePopupLine) {
    chosen = choosePopupLine(lines, current);
  } else {
    fxwidgets::CFxCustomMenu menu(variant_.face);
    if (!menu.CreatePopup()) return;
    // A face too narrow (or never laid out) leaves the items their measured width.
    const int faceWidth = closedBox_.right - closedBox_.left;
    // Windows adds the width of a check mark to owner-drawn items, so it is taken off here. A face
    // 100 wide with a 15 pixel check mark asks for 81.
    menu.SetItemWidth(std::max(0, faceWidth - GetSystemMetrics(SM_CXMENUCHECK) - 4));
    // Item ids start at 1 because Track returns 0 when the menu is dismissed; taking 1 off turns
    // that into -1, and the third line's id 3 into index 2. The items point into the strings in
    // lines, which must stay unchanged until Track returns.
    for (size_t i = 0; i < lines.size(); ++i)
      menu.AppendOwnerDrawn(MF_OWNERDRAW, static_cast<UINT>(i + 1), reinterpret_cast<ULONG_PTR>(lines[i].c_str()));
    if (current >= 0) SetMenuDefaultItem(menu.handle(), static_cast<UINT>(current + 1), FALSE);
    // The menu opens at the lower left corner of the drawn box, converted to screen coordinates as
    // menu tracking expects.
    POINT corner{closedBox_.left, closedBox_.bottom};
    ClientToScreen(hwnd(), &corner);
    const UINT flags = TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY | (variant_.rightButton ? TPM_RIGHTBUTTON : 0);
    chosen = menu.Track(flags, corner.x, corner.y, hwnd()) - 1;
  }
  // Covers a dismissed menu and an index from choosePopupLine that is out of range.
  if (chosen < 0 || chosen >= static_cast<int>(lines.size())) return;
  list_.SetCurSel(chosen);
  Select(chosen);
  InvalidateRect(hwnd(), &closedBox_, FALSE);
}

bool CFxCombo::TakeDefinition(const void* definition) {
  def_ = *static_cast<const CFxComboDef*>(definition);
  model_.emplace(core_, def_);
  return true;
}

BOOL CFxCombo::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  list_.AttachChild(hwnd(), IDC_FX_LIST);
  label_.AttachChild(hwnd(), IDC_FX_VALUE_LABEL);
  picture_.AttachChild(hwnd(), IDC_FX_LIST_PICTURE);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  MoveToRect(def_.rect);
  SetUpTooltip(nullptr);
  Layout();
  // A missing text is added as an empty line rather than skipped, so that list positions keep
  // matching the model's.
  for (int p = 0; p < model_->Count(); ++p) list_.AddString(model_->LineText(p) ? model_->LineText(p) : "");
  if (model_->InitialSelection() >= 0) list_.SetCurSel(model_->InitialSelection());
  SetFont(label_, def_.fontFace, def_.fontSize);
  if (def_.pictureID) {
    ShowPicture(picture_, bitmap_, def_.pictureID);
    picture_.Show(SW_SHOW);
  }
  if (def_.labelText && *def_.labelText) label_.SetLabelText(def_.labelText);
  if (def_.popupMode) list_.Show(SW_HIDE);
  // Index -1 addresses the closed part of a combo box, not a line in its list.
  list_.SetItemHeight(-1, 12);
  return TRUE;
}

void CFxCombo::Layout() {
  const RECT c = Client(hwnd());
  const int W = c.right, H = c.bottom, lw = def_.labelWidth, lh = def_.labelHeight;
  // A combo box's window height includes its dropped list, so the space for that is added to the
  // visible height.
  const int drop = H + variant_.dropBelow;
  if (def_.pictureID) {
    label_.Show(SW_HIDE);
    Place(picture_.hwnd(), 14, 0, lw, lh);
    Place(list_.hwnd(), lw + 14, 0, W - lw - 14, drop);
    // Records the box that PaintClosedBox draws and that mouse presses are tested against. It
    // starts one pixel right of the list and ends four short of the edge.
    closedBox_ = {lw + 15, 0, W - 4, H};
  } else if (def_.labelText && (def_.labelFlags & 2)) {
    const int half = H / 2;
    if (def_.labelFlags & 1) {
      Place(list_.hwnd(), 0, 0, W, drop);
      Place(label_.hwnd(), 0, half, W, half);
    } else {
      Place(label_.hwnd(), 0, 0, W, half);
      Place(list_.hwnd(), 0, half, W, drop);
    }
  } else if (def_.labelText) {
    // A label width of 0 or less means half the control, and one that would fill it leaves the
    // list 2 pixels. With W at 100, 0 becomes 50, 150 becomes 98, and 40 stays 40.
    const int cw = lw <= 0 ? W / 2 : lw >= W ? W - 2 : lw;
    if (def_.labelFlags & 1) {
      Place(list_.hwnd(), 0, 0, W - cw, drop);
      Place(label_.hwnd(), W - cw, 0, cw, H);
    } else {
      Place(label_.hwnd(), 0, 0, cw, H);
      Place(list_.hwnd(), cw, 0, W - cw, drop);
    }
  } else {
    label_.Show(SW_HIDE);
    Place(list_.hwnd(), 0, 0, W, drop);
  }
}

void CFxCombo::UpdateValue() {
  if (!model_ || !hwnd() || !model_->UpdateValue()) return;
  list_.SetCurSel(model_->Position());
  list_.RepaintSoon();
  // In popup mode the visible box is drawn by the dialog, so repainting the hidden list would not
  // show the new line.
  if (def_.popupMode) InvalidateRect(hwnd(), &closedBox_, FALSE);
}

// --- option ---

void CFxCheckBitmap::SetChecked(int on) {
  // Stored as exactly 0 or 1, whatever non-zero value comes in. The button's pushed state then
  // stands for checked, which makes the base class show the matching picture.
  checked_ = on ? 1 : 0;
  Send(BM_SETSTATE, checked_);
  InvalidateRect(hwnd(), nullptr, FALSE);
}

LRESULT CFxCheckBitmap::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Toggles on the press and keeps it from the base class, whose own click handling would change
  // the pushed state again. The second press of a fast pair arrives as a double click, so it has
  // to toggle as well.
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
    SetChecked(!checked_);
    const int id = GetDlgCtrlID(hwnd());
    // Notification code 0 is BN_CLICKED, so the parent handles this like an ordinary button. It is
    // posted, so the parent hears of it after this handler has returned; a control without an id
    // sends nothing.
    if (id) PostMessageA(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(hwnd()));
    return 0;
  }
  return BitmapButton::WindowProc(msg, wp, lp);
}

CFxOption::CFxOption() : CFxControlWindow(IDD_FX_OPTION) {
  RelayCursorMoves();
  // The box and its picture version each report their own state; Layout keeps only one of them in
  // reach.
  OnCommandRange(IDC_FX_CHECK, IDC_FX_CHECK, BN_CLICKED, [this](int) {
    if (model_) model_->OnClicked(check_.GetCheck());
  });
  OnCommandRange(IDC_FX_CHECK_PICTURE, IDC_FX_CHECK_PICTURE, BN_CLICKED, [this](int) {
    if (model_) model_->OnClicked(picture_.Checked());
  });
}

bool CFxOption::TakeDefinition(const void* definition) {
  def_ = *static_cast<const CFxOptionDef*>(definition);
  model_.emplace(core_, def_);
  return true;
}

BOOL CFxOption::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  picture_.AttachChild(hwnd(), IDC_FX_CHECK_PICTURE);
  caption_.AttachChild(hwnd(), IDC_FX_VALUE_LABEL);
  check_.AttachChild(hwnd(), IDC_FX_CHECK);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  MoveToRect(def_.rect);
  if (model_->HasPictures()) picture_.LoadBitmaps(Module(), def_.offPicture & 0xFFFF, def_.onPicture & 0xFFFF);
  Layout();
  // Shows the model's state only after the pictures have been loaded into the button.
  Show();
  SetFont(caption_, def_.fontFace, def_.fontSize);
  if (def_.captionText && *def_.captionText) caption_.SetLabelText(def_.captionText);
  SetUpTooltip(nullptr);
  if (const char* tip = model_->Tip()) tooltip_.AddTool(picture_.hwnd(), tip);
  return TRUE;
}

// The check box and the picture button get the same rectangle, so the arrangement does not depend
// on which one is in use. Bit 2 stacks caption and box, bit 1 puts the box first.
void CFxOption::Layout() {
  const RECT c = Client(hwnd());
  const int w = c.right, h = c.bottom;
  const bool pictures = model_->HasPictures();
  if (pictures) {
    check_.Show(SW_HIDE);
    picture_.Show(SW_SHOW);
  }
  auto box = [&](int x, int y, int bw, int bh) {
    Place(check_.hwnd(), x, y, bw, bh);
    Place(picture_.hwnd(), x, y, bw, bh);
  };
  if (def_.captionText && (def_.layoutFlags & 2)) {
    if (def_.layoutFlags & 1) {
      box(0, 0, w, h);
      Place(caption_.hwnd(), 0, h / 2, w, h / 2);
    } else {
      Place(caption_.hwnd(), 0, 0, w, h / 2);
      // The box takes the odd pixel: a height of 21 gives the caption 10 and the box 11.
      box(0, h / 2, w, h - h / 2);
    }
  } else if (def_.captionText) {
    // Side by side needs more than the 16 pixels of the box itself; in a narrower control the
    // children are not moved.
    if (w > 16) {
      if (def_.layoutFlags & 1) {
        box(0, 0, 16, 16);
        Place(caption_.hwnd(), 16, 0, w - 16, h);
      } else {
        Place(caption_.hwnd(), 0, 0, w - 16, h);
        box(w - 16, 0, 16, 16);
      }
    }
  } else {
    caption_.Show(SW_HIDE);
    box(0, 0, w, h);
  }
  // The hidden check box is also moved just past the lower right corner of the client area.
  if (pictures) Place(check_.hwnd(), w, h, 1, 1);
}

void CFxOption::Show() {
  if (model_->HasPictures())
    picture_.SetChecked(model_->State());
  else
    check_.SetCheck(model_->State());
}

void CFxOption::UpdateValue() {
  if (model_ && hwnd() && model_->UpdateValue()) Show();
}

// --- picture ---

LRESULT CBitmapButtonL::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  const bool buttons = (wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
  if (msg == WM_MOUSEMOVE && !buttons) {
    // Capture and state are set once on entry, not on each move.
    if (!hover_) {
      SetCapture(hwnd());
      Send(BM_SETSTATE, TRUE);
      hover_ = 1;
    }
    const RECT c = ClientRect();
    const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    if (!PtInRect(&c, p)) {
      ReleaseCapture();
      Send(BM_SETSTATE, FALSE);
      hover_ = 0;
    }
  } else if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_KILLFOCUS) {
    // A press, a drag or a loss of focus ends hover tracking, leaving capture and pushed state to
    // the base class. The next move without buttons starts it afresh.
    hover_ = 0;
  }
  return BitmapButton::WindowProc(msg, wp, lp);
}

CFxBitmap::CFxBitmap() : CFxControlWindow(IDD_FX_BITMAP) {
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    Layout();
    return 0;
  });
  OnCommandRange(IDC_FX_PRESET_BUTTON, IDC_FX_PRESET_BUTTON, BN_CLICKED,
                 [this](int) { core_.NotifyValueChanged(core_.controlID); });
  OnMessage(WM_LBUTTONDBLCLK, [this](WPARAM, LPARAM) {
    if (def_.options & 2)
      if (winui::Application* app = winui::Application::Current()) app->WinHelp(0, HELP_FINDER);
    return 0;
  });
}

bool CFxBitmap::TakeDefinition(const void* definition) {
  def_ = *static_cast<const CFxBitmapDef*>(definition);
  // This control has no model, so the id that NotifyValueChanged passes on is set here.
  core_.controlID = def_.controlID;
  return true;
}

BOOL CFxBitmap::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  picture_.AttachChild(hwnd(), IDC_FX_PICTURE);
  button_.AttachChild(hwnd(), IDC_FX_PRESET_BUTTON);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  // The extra bit gives the button a help id of its own, distinct from that of the dialog around
  // it.
  SetWindowContextHelpId(button_.hwnd(), static_cast<DWORD>(def_.helpID) | 0x2000000u);
  MoveToRect(def_.rect);
  if (def_.buttonNormal)
    button_.LoadBitmaps(Module(), def_.buttonNormal, def_.buttonPressed);
  else
    button_.Show(SW_HIDE);
  bitmap_ = def_.pictureMode == 2 ? winui::LoadMappedBitmap(Module(), def_.pictureID)
                                  : winui::LoadBitmapResource(Module(), def_.pictureID);
  picture_.SetImage(IMAGE_BITMAP, bitmap_.get());
  Layout();
  return TRUE;
}

// The button takes its width from the right edge and the picture gets what is left. With a button
// 20 wide in a client 100 wide, the picture has 80.
void CFxBitmap::Layout() {
  const RECT c = Client(hwnd());
  int W = c.right;
  const int H = c.bottom;
  if (def_.buttonNormal) {
    Place(button_.hwnd(), W - def_.buttonWidth, 0, def_.buttonWidth, H);
    W -= def_.buttonWidth;
  }
  // Zeroed first, so that without a bitmap the picture is placed with size 0 by 0. Mode 2 fills
  // the free area; other modes keep the bitmap's own size.
  BITMAP b{};
  if (bitmap_) GetObjectA(bitmap_.get(), sizeof b, &b);
  if (def_.pictureMode == 2)
    Place(picture_.hwnd(), 0, 0, W, H);
  else
    Place(picture_.hwnd(), 0, 0, b.bmWidth, b.bmHeight);
}

// --- push buttons ---

CFxButtonControl::CFxButtonControl() : CFxControlWindow(IDD_FX_BUTTON) {
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    Layout();
    return 0;
  });
  // Double clicks are registered too, so that two quick presses notify the parent twice. The
  // bitmap and icon buttons share one range of ids and report the same control.
  for (int code : {BN_CLICKED, BN_DOUBLECLICKED}) {
    OnCommandRange(IDC_FX_SET, IDC_FX_SET, code, [this](int) { core_.NotifyValueChanged(def_.controlID); });
    OnCommandRange(IDC_FX_BITMAP_BUTTON, IDC_FX_ICON_BUTTON, code,
                   [this](int) { core_.NotifyValueChanged(def_.controlID); });
  }
  OnCommandRange(IDC_FX_CLEAR, IDC_FX_CLEAR, BN_CLICKED, [this](int) {
    // A second id of 0 means there is no second command, so the click is dropped.
    if (def_.secondID) core_.NotifyValueChanged(def_.secondID);
  });
}

bool CFxButtonControl::TakeDefinition(const void* definition) {
  def_ = *static_cast<const CFxButtonDef*>(definition);
  core_.controlID = def_.controlID;
  return true;
}

bool CFxButtonControl::CreateWindowOn(HWND parent) { return CreateWithLargeFontRule(parent, IDD_FX_BUTTON); }

BOOL CFxButtonControl::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  label_.AttachChild(hwnd(), IDC_FX_VALUE_LABEL);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  if (def_.iconID) {
    // LoadIcon returns a shared icon, which must not be destroyed, so no handle is kept. If it
    // fails, the icon button is not shown here.
    if (HICON icon = LoadIconA(Module(), MAKEINTRESOURCEA(def_.iconID))) {
      SendDlgItemMessageA(hwnd(), IDC_FX_ICON_BUTTON, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
      ShowWindow(Item(IDC_FX_ICON_BUTTON), SW_SHOW);
    }
  }
  MoveToRect(def_.rect);
  Layout();
  SetFont(label_, def_.fontFace, def_.fontSize);
  if (def_.labelText && *def_.labelText) label_.SetLabelText(def_.labelText);
  return TRUE;
}

// Without text, the plain and bitmap buttons fill the control and only one of them is shown. With
// text and a second id, the label takes the upper half and the two command buttons stand below it,
// 48 pixels wide each.
void CFxButtonControl::Layout() {
  const RECT c = Client(hwnd());
  const int W = c.right, H = c.bottom;
  const bool text = def_.labelText && *def_.labelText;
  if (!text) {
    label_.Show(SW_HIDE);
    Place(Item(IDC_FX_SET), 0, 0, W, H);
    ShowWindow(Item(IDC_FX_SET), def_.bitmapNormal ? SW_HIDE : SW_SHOW);
    Place(Item(IDC_FX_BITMAP_BUTTON), 0, 0, W, H);
    ShowWindow(Item(IDC_FX_BITMAP_BUTTON), def_.bitmapNormal ? SW_SHOW : SW_HIDE);
    Place(Item(IDC_FX_ICON_BUTTON), 0, 0, W, H);
  } else if (def_.secondID) {
    label_.Show(SW_SHOW);
    Place(label_.hwnd(), 0, 0, W, H / 2);
    Place(Item(IDC_FX_SET), 0, H / 2, 48, H / 2);
    Place(Item(IDC_FX_CLEAR), 48, H / 2, 48, H / 2);
    ShowWindow(Item(IDC_FX_SET), SW_SHOW);
    ShowWindow(Item(IDC_FX_CLEAR), SW_SHOW);
  } else {  // a label alone: the command button stays hidden
    label_.Show(SW_SHOW);
    Place(label_.hwnd(), 0, 0, W, H);
  }
}

// --- caption ---

CFxTexturePicker::CFxTexturePicker() : CFxControlWindow(IDD_FX_TEXTURE_PICKER) {
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    const RECT c = Client(hwnd());
    if (def_.captionText) Place(caption_.hwnd(), 0, 0, c.right, c.bottom);
    return 0;
  });
  // Keeps the value carried in wParam; the definition's variable is not written here.
  OnMessage(WM_USER + 1, [this](WPARAM wp, LPARAM) {
    value_ = static_cast<int>(wp);
    return 1;
  });
}

bool CFxTexturePicker::TakeDefinition(const void* definition) {
  def_ = *static_cast<const CFxTexturePickerDef*>(definition);
  core_.controlID = def_.controlID;
  return true;
}

BOOL CFxTexturePicker::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  caption_.AttachChild(hwnd(), IDC_FX_TEXTURE_CAPTION);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  MoveToRect(def_.rect);
  const RECT c = Client(hwnd());
  // A null caption hides the label, while an empty one keeps the text it already has.
  if (def_.captionText)
    Place(caption_.hwnd(), 0, 0, c.right, c.bottom);
  else
    caption_.Show(SW_HIDE);
  SetFont(caption_, def_.fontFace, def_.fontSize);
  if (def_.bold) caption_.SetFontBold(true);
  if (def_.captionText && *def_.captionText) caption_.SetLabelText(def_.captionText);
  return TRUE;
}

// Reads the variable according to its declared type and stores the result without redrawing
// anything.
void CFxTexturePicker::UpdateValue() { value_ = ReadTypedInt(def_.valuePtr, def_.valueType); }

// --- colour ---

CColorBtn::CColorBtn() = default;

// Gives back the mouse if picking is still under way, then saves the palette, the order of use and
// the custom colours. Without both a key and a prefix nothing is saved.
CColorBtn::~CColorBtn() {
  if (picking_) ReleaseCapture();
  if (!key_.empty() && !prefix_.empty()) {
    const auto ct = palette.PaletteBytes(), mru = palette.OrderBytes(), cc = palette.CustomBytes();
    RegWriteBinary(key_.c_str(), (prefix_ + kPaletteValue).c_str(), ct.data(), static_cast<uint32_t>(ct.size()));
    RegWriteBinary(key_.c_str(), (prefix_ + kOrderValue).c_str(), mru.data(), static_cast<uint32_t>(mru.size()));
    RegWriteBinary(key_.c_str(), (prefix_ + kCustomValue).c_str(), cc.data(), static_cast<uint32_t>(cc.size()));
  }
}

void CColorBtn::SetRegistry(const char* key, const char* prefix) {
  if (!key || !prefix) return;
  key_ = key;
  prefix_ = prefix;
  // An empty prefix is stored but nothing is read for it, which matches the destructor, where it
  // prevents saving.
  if (prefix_.empty()) return;
  // Each value is read at a fixed size, and a failed read becomes nullopt, leaving it to Load to
  // deal with what is absent.
  auto read = [&](const char* name, size_t size) -> std::optional<std::vector<uint8_t>> {
    std::vector<uint8_t> b(size);
    if (!RegReadBinary(key_.c_str(), (prefix_ + name).c_str(), b.data(), static_cast<uint32_t>(size)))
      return std::nullopt;
    return b;
  };
  // The sizes follow from the contents: 20 swatches of 4 bytes make 80, one order byte for each
  // makes 20, and the 16 custom colours of the system dialog make 64.
  palette.Load(read(kPaletteValue, 80), read(kOrderValue, 20), read(kCustomValue, 64));
}

// The eyedropper, or the system cross when the module has none.
HCURSOR EyedropperCursor() {
  HCURSOR c = LoadCursorA(winui::Window::Module(), MAKEINTRESOURCEA(IDCUR_FX_EYEDROPPER));
  return c ? c : LoadCursorA(nullptr, MAKEINTRESOURCEA(32515));
}

// Keeps the present colour so that a right click can bring it back, then captures the mouse to
// follow it over the whole screen. The cursor is set at once, as no mouse move may come for a
// while.
void CColorBtn::StartPicking() {
  before_ = colour;
  picking_ = true;
  SetCapture(hwnd());
  SetCursor(EyedropperCursor());
}

// SendMessage returns after the parent has handled the new colour, so colour must already hold it
// when this is called.
void CColorBtn::Tell(COLORREF c) { SendMessageA(GetParent(hwnd()), WM_USER + 1, c, 0); }

LRESULT CColorBtn::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // While picking, a left press anywhere accepts the colour under the pointer. It is not
      // passed to the base class, so no click follows and the palette stays closed.
      if (picking_) {
        ReleaseCapture();
        picking_ = false;
        Tell(colour);
        return 0;
      }
      if (GetKeyState(VK_CONTROL) < 0) {
        StartPicking();
        return 0;
      }
      break;
    // A right press cancels: the colour from before comes back, and the parent is not told because
    // it never heard of the previewed ones.
    case WM_RBUTTONDOWN:
      if (!picking_) break;
      ReleaseCapture();
      picking_ = false;
      colour = before_;
      InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE:
      if (!picking_) break;
      {
        SetCursor(EyedropperCursor());
        // Screen coordinates are needed here, because the pixel is read from the DC of the whole
        // screen and may lie outside this window.
        POINT p;
        GetCursorPos(&p);
        HDC screen = GetDC(nullptr);
        if (screen) {
          const COLORREF c = GetPixel(screen, p.x, p.y);
          // GetPixel gives CLR_INVALID where it cannot read, and the last good colour is then
          // kept.
          if (c != CLR_INVALID) colour = c;
          ReleaseDC(nullptr, screen);
        }
        InvalidateRect(hwnd(), nullptr, FALSE);
      }
      return 0;
    default: break;
  }
  return Button::WindowProc(msg, wp, lp);
}

// Handles messages that the parent sends back to the button: drawing, and the click that opens the
// palette. Clicks during picking are left alone, so the two ways of choosing do not mix.
bool CColorBtn::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_DRAWITEM) {
    Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    result = TRUE;
    return true;
  }
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED && !picking_) {
    OpenPopup();
    result = 0;
    return true;
  }
  return false;
}

// Draws the edge, the arrow, the colour field and the focus dots by hand. LineTo leaves out its
// end point, so the line coordinates run one past the last pixel drawn.
void CColorBtn::Draw(const DRAWITEMSTRUCT& dis) {
  HDC dc = dis.hDC;
  const RECT r = dis.rcItem;
  const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
  const bool pressed = dis.itemState & ODS_SELECTED, disabled = dis.itemState & ODS_DISABLED;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  auto line = [dc](int x0, int y0, int x1, int y1, COLORREF c) {
    winui::Pen pen = winui::MakePen(PS_SOLID, 1, c);
    winui::SelectGuard g(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
  };
  const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), grey = RGB(128, 128, 128), black = RGB(0, 0, 0);
  if (!pressed) {
    line(l, b - 1, rr - 1, b - 1, black);
    line(rr - 1, t, rr - 1, b, black);
    line(l + 1, b - 2, rr - 2, b - 2, grey);
    line(rr - 2, t + 1, rr - 2, b - 1, grey);
    line(l + 1, t + 1, rr - 2, t + 1, hi);
    line(l + 1, t + 1, l + 1, b - 2, hi);
  } else {
    line(l, t, l, b, grey);
    line(l, t, rr, t, grey);
    line(rr - 1, t, rr - 1, b, hi);
    line(l, b - 1, rr, b - 1, hi);
    line(l + 1, t + 1, l + 1, b - 1, black);
    line(l + 1, t + 1, rr - 1, t + 1, black);
  }
  // A pressed button shifts its contents one pixel right and down.
  const int o = pressed ? 1 : 0;
  const COLORREF arrow = disabled ? grey : black;
  // The arrow is three rows that narrow from 5 pixels to 3 to 1, the last set as a single pixel.
  line(rr - 8 + o, b / 2 - 1 + o, rr - 3 + o, b / 2 - 1 + o, arrow);
  line(rr - 7 + o, b / 2 + o, rr - 4 + o, b / 2 + o, arrow);
  SetPixel(dc, rr - 6 + o, b / 2 + 1 + o, disabled ? RGB(255, 255, 255) : black);
  winui::Brush fill = disabled ? winui::MakeHatchBrush(HS_BDIAGONAL, grey) : winui::MakeSolidBrush(colour);
  winui::SelectGuard gb(dc, fill);
  winui::SelectGuard gp(dc, GetStockObject(BLACK_PEN));
  // Rectangle leaves out the right and bottom edges as well: in an unpressed button 60 by 20 the
  // field covers columns 3 to 49 and rows 4 to 15.
  Rectangle(dc, l + 3 + o, t + 4 + o, rr - 10 + o, b - 4 + o);
  if (dis.itemState & ODS_FOCUS) {
    // Marks the focus with a black dot on every second pixel around the colour field.
    for (int x = l + 3; x < rr - 4; x += 2) SetPixel(dc, x, t + 3, black), SetPixel(dc, x, b - 4, black);
    for (int y = t + 3; y < b - 4; y += 2) SetPixel(dc, l + 3, y, black), SetPixel(dc, rr - 4, y, black);
  }
}

namespace {

// The palette popup: twenty swatches and "Other...". Leaving it (a click
// elsewhere deactivates it) ends it without a choice.
class ColourPopup : public winui::Dialog {
 public:
  ColourPopup(ColourPalette& palette, HWND button, bool upward)
      : winui::Dialog(IDD_FX_COLOR_POPUP), palette_(palette), button_(button), upward_(upward) {
    OnMessage(WM_DRAWITEM, [this](WPARAM, LPARAM lp) {
      const auto& dis = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      const int slot = static_cast<int>(dis.CtlID) - IDC_FX_COLOR_SLOT0;
      // Drawing requests from controls outside the swatch range are refused.
      if (slot < 0 || slot >= kPaletteSlots) return FALSE;
      winui::Brush b = winui::MakeSolidBrush(palette_.colours[slot]);
      FillRect(dis.hDC, &dis.rcItem, b);
      if (dis.itemState & ODS_FOCUS) DrawFocusRect(dis.hDC, &dis.rcItem);
      return TRUE;
    });
    OnCommandRange(IDC_FX_COLOR_SLOT0, IDC_FX_COLOR_SLOT0 + kPaletteSlots - 1, BN_CLICKED, [this](int id) {
      chosen = id - IDC_FX_COLOR_SLOT0;
      palette_.Choose(chosen);
      EndDialog(IDOK);
    });
    OnCommandId(IDC_FX_COLOR_OTHER, [this] { Other(); });
    OnMessage(WM_ACTIVATE, [this](WPARAM wp, LPARAM) {
      // Opening the system colour dialog also deactivates the popup, so choosing_ keeps it alive
      // during that time.
      if (LOWORD(wp) == WA_INACTIVE && !choosing_) EndDialog(IDCANCEL);
      return 0;
    });
  }
  int chosen = -1;

 protected:
  BOOL OnInitDialog() override {
    RECT b, p;
    GetWindowRect(button_, &b);
    GetWindowRect(hwnd(), &p);
    // #32770 is the system's class name for dialogs. The popup opens upward only when the button
    // asks for it and a dialog with this title exists.
    const bool linkOpen = FindWindowA("#32770", "VeskerLibraryControl") != nullptr;
    const PopupPlace at = PlaceColourPopup(b.left, b.top, b.bottom, p.right - p.left, p.bottom - p.top,
                                           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                           upward_ && linkOpen);
    SetWindowPos(hwnd(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
  }

 private:
  void Other() {
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = hwnd();
    cc.rgbResult = RGB(128, 128, 128);
    // ChooseColor reads and writes these sixteen colours in place, so edits to them stay in the
    // palette for the next time.
    cc.lpCustColors = reinterpret_cast<COLORREF*>(palette_.custom.data());
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    choosing_ = true;
    const bool ok = ChooseColorA(&cc);
    choosing_ = false;
    if (!ok) return;
    chosen = palette_.Other(cc.rgbResult);
    // A negative slot leaves the popup open.
    if (chosen >= 0) EndDialog(IDOK);
  }
  ColourPalette& palette_;
  HWND button_;
  bool upward_;
  bool choosing_ = false;
};

}  // namespace

// Runs the popup until it closes. A dismissed popup changes nothing; otherwise the colour is
// stored first, and then the button is redrawn and the parent told.
void CColorBtn::OpenPopup() {
  ColourPopup popup(palette, hwnd(), openUpward == 1);
  if (popup.DoModal(hwnd()) != IDOK || popup.chosen < 0) return;
  colour = palette.colours[popup.chosen];
  InvalidateRect(hwnd(), nullptr, FALSE);
  Tell(colour);
}

CFxColorPicker::CFxColorPicker() : CFxControlWindow(IDD_FX_COLOR_PICKER) {
  RelayCursorMoves();
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    Layout();
    return 0;
  });
  OnMessage(WM_USER + 1, [this](WPARAM wp, LPARAM) {
    if (model_) model_->OnColourChosen(static_cast<uint32_t>(wp));
    return 1;
  });
  OnCommandRange(IDC_FX_COLOR_PICTURE, IDC_FX_COLOR_PICTURE, STN_CLICKED, [this](int) { button_.StartPicking(); });
  OnCommandRange(IDC_FX_LED, IDC_FX_LED, STN_CLICKED, [this](int) {
    if (!def_.ledEnabled) return;
    core_.LedClicked(core_.controlID, def_.keyState);
    UpdateKeyState();
  });
  OnMessage(WM_CONTEXTMENU, [this](WPARAM, LPARAM lp) {
    if (def_.ledEnabled && core_.LedRightClicked(PointOn(led_.hwnd(), lp), core_.controlID, def_.keyState))
      UpdateKeyState();
    return 0;
  });
}

bool CFxColorPicker::TakeDefinition(const void* definition) {
  def_ = *static_cast<const CFxColorPickerDef*>(definition);
  model_.emplace(core_, def_);
  return true;
}

BOOL CFxColorPicker::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  button_.AttachChild(hwnd(), IDC_FX_COLOR_BUTTON);
  label_.AttachChild(hwnd(), IDC_FX_COLOR_LABEL);
  picture_.AttachChild(hwnd(), IDC_FX_COLOR_PICTURE);
  led_.AttachChild(hwnd(), IDC_FX_LED);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  MoveToRect(def_.rect);
  Layout();
  if (def_.registryKey && def_.registryPrefix) button_.SetRegistry(def_.registryKey, def_.registryPrefix);
  // The button starts with the record's colour; later ones come from the user or from UpdateValue.
  button_.colour = def_.initialColour;
  SetFont(label_, def_.fontFace, def_.fontSize);
  if (def_.labelPictureID) {
    ShowPicture(picture_, bitmap_, def_.labelPictureID);
    picture_.Show(SW_SHOW);
    label_.Show(SW_HIDE);
  } else {
    picture_.Show(SW_HIDE);
    if (def_.labelText) {
      label_.Show(SW_SHOW);
      label_.SetLabelText(def_.labelText);
    } else {
      label_.Show(SW_HIDE);
    }
  }
  SetUpLed(led_, IDC_FX_LED, def_.ledEnabled, def_.keyState, def_.helpID);
  SetUpTooltip(led_.hwnd());
  return TRUE;
}

// The button takes what the label or picture leaves. A picture 30 wide in a client 100 wide puts
// the LED at 0, the picture at 14 and the button at 44 with a width of 56.
void CFxColorPicker::Layout() {
  const RECT c = Client(hwnd());
  const int W = c.right, H = c.bottom;
  const bool ledOn = def_.ledEnabled && def_.keyState;
  if (def_.labelPictureID) {
    const int pw = def_.pictureWidth;
    Place(led_.hwnd(), 0, 2, 14, 14);
    Place(picture_.hwnd(), 14, 0, pw, def_.pictureHeight);
    Place(button_.hwnd(), pw + 14, 0, W - pw - 14, H);
  } else if (!def_.labelText) {
    // Without a label the button gives up 18 pixels on the right, but only if the LED is enabled
    // and has a key state to show.
    if (ledOn) {
      Place(button_.hwnd(), 0, 0, W - 18, H);
      Place(led_.hwnd(), W - 18, 3, 16, 16);
    } else {
      Place(button_.hwnd(), 0, 0, W, H);
    }
  } else if (def_.labelFlags & 2) {
  } else if (def_.labelFlags & 1) {
    // Beside a label the button is a fixed 24 pixels wide; bit 1 puts it on the left.
    Place(button_.hwnd(), 0, 0, 24, H);
    Place(label_.hwnd(), 24, 0, W - 24, H);
  } else {
    Place(label_.hwnd(), 0, 0, W - 24, H);
    Place(button_.hwnd(), W - 24, 0, 24, H);
  }
}

void CFxColorPicker::UpdateValue() {
  if (!model_ || !hwnd()) return;
  if (model_->UpdateValue()) {
    button_.colour = model_->Colour();
    InvalidateRect(button_.hwnd(), nullptr, FALSE);
  }
  // The LED is redrawn even if the colour stayed the same, since the key state can change by
  // itself.
  UpdateKeyState();
}

void CFxColorPicker::UpdateKeyState() {
  if (hwnd()) DrawLed(led_, def_.ledEnabled, def_.keyState);
}

// --- factory ---

CFxControl* MakeWindowControl(int kind) {
  switch (kind) {
    case FxCtlSlider: return new (std::nothrow) CFxSlider;
    case FxCtlCombo: return new (std::nothrow) CFxCombo;
    case FxCtlShadow: return new (std::nothrow) CFxShadow;
    case FxCtlColorPicker: return new (std::nothrow) CFxColorPicker;
    case FxCtlTexturePicker: return new (std::nothrow) CFxTexturePicker;
    case FxCtlBitmap: return new (std::nothrow) CFxBitmap;
    case FxCtlOption: return new (std::nothrow) CFxOption;
    case FxCtlSmallSlider: return new (std::nothrow) CFxSSlider;
    case FxCtlButton: return new (std::nothrow) CFxButtonControl;
    case FxCtlVeskerPicker: return new (std::nothrow) CFxVeskerPicker;
    case FxCtlGradientPicker: return new (std::nothrow) CFxColorGradientPicker;
    default: return nullptr;
  }
}

// Has to run before the first control is requested through the factory.
void InstallWindowControls() { FxSetControlFactory(&MakeWindowControl); }

}  // namespace fxeditor
