/*
 * Joins the graph window, the key buttons, the parameter selector and two range sliders into one
 * dialog and leaves the decisions to GraphDialogModel. Button clicks, slider moves and graph
 * notifications arrive in WindowProc and go to the model, which acts back on the window through
 * the DialogSink methods. The sliders are then set again from the model, so they follow changes
 * made elsewhere. Set the effect before CreateIn: InitDialog passes it to the graph and reads the
 * stored flags through it.
 */
#include "mapfx/editor/graph/win/graph_dialog.h"

#include <shellapi.h>
#include <windowsx.h>

#include "mapfx/core/effect/app.h"
#include "mapfx/core/effect/effect.h"
#include "mapfx/core/effect/registry.h"

namespace fxgraph {

namespace {

// The seven bitmap buttons.
// clang-format off
constexpr GraphButtonRow kButtons[7] = {
  {1084, 261, 265, "First keyframe"},
  {1086, 259, 264, "Previous keyframe"},
  {1105, 256, 262, "Add a keyframe at the current time"},
  {1106, 257, 263, "Delete the current keyframe"},
  {1108, 258, 266, "Next keyframe"},
  {1085, 260, 267, "Last keyframe"},
  {1087, 302, 303, "Progress curve presets"},
};
// clang-format on

INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

}  // namespace

void PlaceChild(winui::Window& w, const Rect& r, bool shown) {
  if (!w.hwnd()) return;
  w.Move(r.x, r.y, r.w, r.h);
  // SW_SHOWNA shows the child without activating it.
  w.Show(shown ? SW_SHOWNA : SW_HIDE);
}

// Binds each slider whose control exists in the dialog and starts it with the full range selected.
void RangeSliders::Attach(HWND dialog) {
  if (value.AttachChild(dialog, 1002)) {
    value.SetUp();
    value.SetRange(0, kValueSliderMax);
    value.SetSelection(0, kValueSliderMax);
  }
  if (time.AttachChild(dialog, 1001)) {
    time.SetUp();
    time.SetRange(0, kTimeSliderMax);
    time.SetSelection(0, kTimeSliderMax);
    time.SetLineSize(2);
  }
}

void RangeSliders::Sync(const GraphDialogModel& model) {
  int a, b;
  model.GetValueSelection(a, b);
  // The value slider counts from the top while values grow upwards, so its selection is written
  // and read reversed.
  if (value.hwnd()) value.SetSelectionReversed(a, b);
  model.GetTimeSelection(a, b);
  if (time.hwnd()) time.SetSelection(a, b);
}

bool RangeSliders::OnScroll(GraphDialogModel& model, HWND from) {
  int a, b;
  // A scroll message can come without a control handle, and a slider without a window has a null
  // handle too. Without the test for null the two would compare equal.
  if (from && from == time.hwnd()) {
    a = static_cast<int>(SendMessageA(from, TBM_GETSELSTART, 0, 0));
    b = static_cast<int>(SendMessageA(from, TBM_GETSELEND, 0, 0));
    model.OnTimeSlider(a, b);
    return true;
  }
  if (from && from == value.hwnd()) {
    value.GetSelectionReversed(&a, &b);
    model.OnValueSlider(a, b);
    Sync(model);
    return true;
  }
  return false;
}

// model_ keeps hold of graph_'s model, so graph_ must stay declared before model_: it is then
// built first and destroyed last.
CFxGraphDlg::CFxGraphDlg() : CFxCompanion(CFxCompanion::Graph), model_(graph_.model(), *this) {}

// The window goes while the members and the virtual functions of this class can still serve its
// last messages.
CFxGraphDlg::~CFxGraphDlg() { Destroy(); }

void CFxGraphDlg::SetEffect(CFxEffect* effect) {
  effect_ = effect;
  model_.SetEffect(effect);
  // Without an effect the earlier progressParam is kept.
  if (effect) model_.progressParam = effect->GetCurveParamID();
}

bool CFxGraphDlg::CreateIn(HWND editor) {
  HWND h = CreateDialogParamA(Module(), MAKEINTRESOURCEA(kTemplate), editor, PlainDialogProc, 0);
  if (!h || !Attach(h)) return false;
  // Attach runs after the dialog has been created, so WM_INITDIALOG never reaches WindowProc and
  // the setup is called by hand.
  InitDialog();
  return true;
}

void CFxGraphDlg::InitDialog() {
  HINSTANCE mod = Module();
  selector_.AttachChild(hwnd(), 1188);
  selector_.LoadBitmaps(mod, 235);
  for (int i = 0; i < 7; ++i) {
    buttons_[i].AttachChild(hwnd(), kButtons[i].id);
    buttons_[i].LoadBitmaps(mod, kButtons[i].up, kButtons[i].down);
  }
  followBox_.AttachChild(hwnd(), 1120);
  autoKeyBox_.AttachChild(hwnd(), 1122);
  sliders_.Attach(hwnd());
  uint32_t stored = kDialogDefaultFlags;
  if (!effect_ || !effect_->registryKey || !RegReadDword(effect_->registryKey, "GraphFlags", &stored))
    stored = kDialogDefaultFlags;
  graph_.SetEffect(effect_);
  RECT r{0, 19, 100, 100};
  // The size is provisional; LayoutControls sets the real one below.
  graph_.Create("Graph Window", r, hwnd(), 11000, WS_CHILD | WS_VISIBLE);
  uint32_t flags = DialogFlags(stored);
  // The model gets the word as stored, while the graph gets the version made by DialogFlags. Init
  // must run before the two check boxes are read from the model.
  model_.Init(stored);
  graph_.SetAxisLabel("% of Duration", "", 1, 1, true);
  graph_.SetAxisLabel("Value", "", 2, 0, true);
  followBox_.SetCheck(model_.followBox ? BST_CHECKED : BST_UNCHECKED);
  autoKeyBox_.SetCheck(model_.autoKeyBox ? BST_CHECKED : BST_UNCHECKED);
  // This has to follow graph_.Create: SetShowFlags does nothing without a frame, and the panel
  // loads its own stored flags on creation, which this call replaces.
  graph_.SetShowFlags(flags, false);
  selector_.SetRect(model_.progressParam ? 72 : 104, 1, 173, 18);
  LayoutControls();
  if (tips_.Create(hwnd())) {
    for (const GraphButtonRow& b : kButtons) tips_.AddTool(Item(b.id), b.tip);
    tips_.SetMaxTipWidth(256);
    tips_.Activate(true);
  }
}

void CFxGraphDlg::LayoutControls() {
  RECT c = ClientRect();
  DialogLayout l = LayoutDialog(c.right, c.bottom, model_.progressParam != 0, model_.slidersShown);
  PlaceChild(selector_, l.selector);
  const Rect* at[7] = {&l.first, &l.previous, &l.add, &l.remove, &l.next, &l.last, &l.preset};
  // The first six buttons are always shown; the seventh, for the presets, depends on the layout.
  for (int i = 0; i < 7; ++i) PlaceChild(buttons_[i], *at[i], i < 6 || l.presetShown);
  // Both boxes are placed but kept hidden. They still carry the check state.
  PlaceChild(followBox_, l.followBox, false);
  PlaceChild(autoKeyBox_, l.autoKeyBox, false);
  PlaceChild(sliders_.value, l.valueSlider, l.slidersShown);
  PlaceChild(sliders_.time, l.timeSlider, l.slidersShown);
  PlaceChild(graph_, l.graph);
}

void CFxGraphDlg::SetHelpID(int id) {
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(id));
  // The preset button has a help id of its own, the dialog's with bit 16 set: 5 gives 0x10005.
  if (buttons_[6].hwnd()) SetWindowContextHelpId(buttons_[6].hwnd(), static_cast<DWORD>(id | 0x10000));
}

void CFxGraphDlg::Refresh(int message) {
  CFxCompanion::Refresh(message);
  model_.Refresh(message);
  SyncSliders();
}

void CFxGraphDlg::UpdateRanges() {
  model_.UpdateRanges();
  SyncSliders();
}

void CFxGraphDlg::SyncSliders() { sliders_.Sync(model_); }

void CFxGraphDlg::SendToParent(int message, int wParam, int lParam) {
  // The qualified name picks the base class version, since this class hides it with its own
  // three-argument one. A sent message is handled by the owner before this returns; PostToParent
  // only queues it.
  winui::Window::SendToParent(static_cast<UINT>(message), static_cast<WPARAM>(wParam), lParam, Up::kOwner);
}

void CFxGraphDlg::PostToParent(int message, int wParam, int lParam) {
  winui::Window::PostToParent(static_cast<UINT>(message), static_cast<WPARAM>(wParam), lParam, Up::kOwner);
}

void CFxGraphDlg::RedrawGraph(int bits) { graph_.Refresh(bits); }

void CFxGraphDlg::SetCaption(const char* text) {
  if (selector_.hwnd()) {
    selector_.SetText(text ? text : "");
    InvalidateRect(selector_.hwnd(), nullptr, FALSE);
  }
}

int CFxGraphDlg::ChoosePreset() {
  // 0 means no choice, also when no chooser is installed.
  if (!choosePreset) return 0;
  RECT r = buttons_[6].WindowRect();
  // The rectangle's bottom is exclusive, so this is the button's last row of pixels in screen
  // coordinates.
  return choosePreset(hwnd(), POINT{r.left, r.bottom - 1});
}

void CFxGraphDlg::ChooseParameter() {
  if (!effect_) return;
  fxwidgets::CFxCustomMenu menu;
  menu.CreatePopup();
  menu.SetItemWidth(150);
  std::vector<std::string> labels;
  for (int i = 0; i < effect_->GetParamCount(); ++i) {
    int id = effect_->GetParamID(i);
    if (!effect_->IsKeyframed(id)) continue;
    const char* label = effect_->GetParamLabel(id);
    // The menu item id is the parameter id itself, so the result of Track can be passed on
    // unchanged; 0 counts as nothing chosen.
    menu.Append(MF_STRING, static_cast<UINT_PTR>(id), label ? label : "");
  }
  RECT box = selector_.GetRect();
  POINT pt{box.left, box.bottom};
  ClientToScreen(selector_.hwnd(), &pt);
  int chosen = menu.Track(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, pt.x, pt.y, hwnd());
  // Posted, so the editor switches parameter after this handler has finished.
  if (chosen) PostToParent(kNotifyCommand, chosen, 1);
}

void CFxGraphDlg::UpdateTips() {
  if (!effect_ || !tips_.hwnd() || effect_->Tooltips == tipState_) return;
  tipState_ = effect_->Tooltips;
  // A tip that is already showing is taken down before tips are switched off.
  if (!tipState_) tips_.Pop();
  tips_.Activate(tipState_ != 0);
}

bool CFxGraphDlg::PreTranslateMessage(MSG* msg) {
  if (effect_ && tips_.hwnd()) {
    UpdateTips();
    tips_.RelayEvent(msg);
  }
  return CFxCompanion::PreTranslateMessage(msg);
}

LRESULT CFxGraphDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kNotifyValues:
    case kNotifyKeys:
    case kNotifyView:
    case kNotifyTime:
    case kNotifyCommand:
    case kNotifyUndo:
      if (msg != kNotifyView || graph_.hwnd()) {
        LRESULT r = model_.OnGraphMessage(static_cast<int>(msg), static_cast<int>(lp));
        // The model has already changed its state for these commands; the boxes are only brought
        // into line with it.
        if (msg == kNotifyCommand && (lp == 1 || lp == 2))
          autoKeyBox_.SetCheck(model_.autoKeyBox ? BST_CHECKED : BST_UNCHECKED);
        if (msg == kNotifyCommand && (lp == 3 || lp == 4))
          followBox_.SetCheck(model_.followBox ? BST_CHECKED : BST_UNCHECKED);
        SyncSliders();
        return r;
      }
      return 0;
    case WM_COMMAND: {
      int id = LOWORD(wp), code = HIWORD(wp);
      // A quick second click arrives as a double click. The four navigation buttons accept it as
      // another step, while add, delete, preset and selector act on single clicks only.
      bool click = code == BN_CLICKED || code == BN_DOUBLECLICKED;
      if (!click) break;
      switch (id) {
        case 1084: model_.KeyCommand(GraphDialogModel::First); break;
        case 1086: model_.KeyCommand(GraphDialogModel::Previous); break;
        case 1108: model_.KeyCommand(GraphDialogModel::Next); break;
        case 1085: model_.KeyCommand(GraphDialogModel::Last); break;
        case 1105:
          if (code == BN_CLICKED) model_.KeyCommand(GraphDialogModel::Add);
          break;
        case 1106:
          if (code == BN_CLICKED) model_.KeyCommand(GraphDialogModel::Delete);
          break;
        case 1087:
          if (code == BN_CLICKED) model_.ApplyPreset();
          break;
        case 1188:
          if (code == BN_CLICKED) ChooseParameter();
          break;
        default: return Window::WindowProc(msg, wp, lp);
      }
      SyncSliders();
      return 0;
    }
    case WM_HSCROLL: sliders_.OnScroll(model_, reinterpret_cast<HWND>(lp)); break;
    case WM_SIZE: {
      // The base class handles the new size first, then the children are laid out from the client
      // area.
      LRESULT r = Window::WindowProc(msg, wp, lp);
      LayoutControls();
      return r;
    }
    case WM_SETCURSOR:
      // Child windows pass WM_SETCURSOR up to their parent, so the dialog learns here of moves
      // over its buttons. HIWORD(lp) is the mouse message behind it.
      UpdateTips();
      if (tips_.hwnd()) {
        const UINT m = HIWORD(lp);
        POINT cur{};
        GetCursorPos(&cur);
        tips_.RelayCursorMove(hwnd(), m, WindowFromPoint(cur));
      }
      break;
    case WM_HELP:
      if (!FxProgramFolder.empty()) {
        std::string folder = FxProgramFolder + "\\Help\\";
        ShellExecuteA(nullptr, "open", (folder + "k01.htm").c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
      }
      // The message counts as handled even when no program folder is set and nothing opens.
      return 1;
    case WM_CLOSE: PostToParent(1030, 5, 0); break;
    case WM_MOVE: {
      LRESULT r = Window::WindowProc(msg, wp, lp);
      PostToParent(1030, 5, 2);
      return r;
    }
  }
  return Window::WindowProc(msg, wp, lp);
}

}  // namespace fxgraph
