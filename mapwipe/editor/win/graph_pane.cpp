/*
 * Turns button clicks, slider moves and graph notifications into calls on one model object, which
 * reaches back through the DialogSink methods to redraw the graph, set the caption, ask for a
 * preset or message the editor. The effect is wrapped in an adapter that the model and the graph
 * window share by raw pointer. SetEffect has to run before CreateIn, because the setup there
 * initialises both from that adapter. After input has gone through the model, the sliders are
 * synced from it, so they show the model's state and not their own.
 */
#include "mapwipe/editor/win/graph_pane.h"

#include <commctrl.h>

#include <string>

#include "mapfx/editor/dialogs/win/preset_dialog.h"
#include "mapfx/editor/navigator/win/key_dialog.h"
#include "mapwipe/core/effect.h"
#include "mapwipe/effect/wipe.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {

namespace {

// The key buttons in layout order.
// clang-format off
constexpr fxgraph::GraphButtonRow kKeyButtons[6] = {
  {1084, 261, 265, "First Keyframe"},
  {1086, 259, 264, "Previous Keyframe"},
  {1105, 256, 262, "Add Key"},
  {1106, 257, 263, "Delete Keyframe"},
  {1108, 258, 266, "Next Keyframe"},
  {1085, 260, 267, "Last Keyframe"},
};
// clang-format on
constexpr int kParamButton = 1188, kHiddenButton = 1254, kPresetsButton = 1087, kFollowBox = 1120,
              kAutoKeyBox = 1122;

// Handles the messages that arrive before CreateIn attaches the window object. TRUE for
// WM_INITDIALOG lets Windows set the default focus; FALSE leaves the rest to the default dialog
// handling.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

}  // namespace

// graph_ has to stay declared before model_ in the class: members are built in declaration order,
// and model_ is given the model that graph_ already holds.
CFxGraphDlg::CFxGraphDlg() : graph_(std::make_unique<WipeGraphModel>()), model_(graph_.model(), *this) {
  graph_.prompts.enterKey = CFxDlgEnterKey::Ask;
  graph_.prompts.scaleMove = CFxKeyLineArrDlg::Ask;
}

CFxGraphDlg::~CFxGraphDlg() { Destroy(); }

// Assigning view_ destroys the previous adapter, so the model and the graph must both be given the
// new pointer before either is used again. A null effect clears both.
void CFxGraphDlg::SetEffect(CFxEffect* effect) {
  effect_ = effect;
  view_ = effect ? std::make_unique<WipeGraphEffect>(*effect) : nullptr;
  model_.SetGraphEffect(view_.get());
  graph_.SetGraphEffect(view_.get());
}

bool CFxGraphDlg::CreateIn(HWND editor) {
  HWND h = CreateDialogParamA(Module(), MAKEINTRESOURCEA(kTemplate), editor, PlainDialogProc, 0);
  if (!h) return false;
  // WM_INITDIALOG has already gone to PlainDialogProc by now, which is why InitDialog is called by
  // hand below. If attaching fails, the bare window is destroyed here, since no object has taken
  // it over.
  if (!Attach(h)) {
    DestroyWindow(h);
    return false;
  }
  InitDialog();
  return true;
}

void CFxGraphDlg::InitDialog() {
  HINSTANCE mod = Module();
  param_.AttachChild(hwnd(), kParamButton);
  param_.LoadBitmaps(mod, 235);
  hidden_.AttachChild(hwnd(), kHiddenButton);
  hidden_.LoadBitmaps(mod, 339, 340);
  presets_.AttachChild(hwnd(), kPresetsButton);
  presets_.LoadBitmaps(mod, 302, 303);
  for (int i = 0; i < 6; ++i) {
    keys_[i].AttachChild(hwnd(), kKeyButtons[i].id);
    keys_[i].LoadBitmaps(mod, kKeyButtons[i].up, kKeyButtons[i].down);
  }
  followBox_.AttachChild(hwnd(), kFollowBox);
  autoKeyBox_.AttachChild(hwnd(), kAutoKeyBox);
  sliders_.Attach(hwnd());
  uint32_t stored = kGraphFlagsDefault;
  if (!fx::regvalues::RegReadDword("GraphFlags", &stored)) stored = kGraphFlagsDefault;
  RECT r{4, 32, 588, 164};
  graph_.Create("Graph Window", r, hwnd(), kGraphID, WS_CHILD | WS_VISIBLE);
  // SetEffect ran before this window existed, so the adapter is handed over again once the graph
  // is created. model_.Init follows because it picks the first view, and the check boxes are read
  // from the model after that.
  graph_.SetGraphEffect(view_.get());
  model_.Init(stored);  // flags, first view, key-follow, the button's text, the boxes
  graph_.SetAxisLabel("Percent of Duration", "", 1, 1, true);
  graph_.SetAxisLabel("Value", "", 2, 0, true);
  followBox_.SetCheck(model_.followBox ? BST_CHECKED : BST_UNCHECKED);
  autoKeyBox_.SetCheck(model_.autoKeyBox ? BST_CHECKED : BST_UNCHECKED);
  param_.SetRect(72, 1, 173, 18);
  LayoutControls();
  if (tips_.Create(hwnd())) {
    for (const fxgraph::GraphButtonRow& b : kKeyButtons) tips_.AddTool(Item(b.id), b.tip);
    tips_.AddTool(Item(kPresetsButton), "Completion Presets");
    tips_.SetMaxTipWidth(256);
    tips_.Activate(true);
  }
}

void CFxGraphDlg::LayoutControls() {
  if (!hwnd()) return;
  RECT c = ClientRect();
  GraphPaneLayout l = LayoutGraphPane(c.right, c.bottom, model_.slidersShown);
  fxgraph::PlaceChild(param_, l.paramButton);
  for (int i = 0; i < 6; ++i) fxgraph::PlaceChild(keys_[i], l.keyButtons[i]);
  fxgraph::PlaceChild(presets_, l.presets);
  // The hidden button shares the presets button's rectangle, and the sliders are shown or not as
  // the computed layout says.
  fxgraph::PlaceChild(hidden_, l.presets, false);
  fxgraph::PlaceChild(followBox_, l.followBox, false);
  fxgraph::PlaceChild(autoKeyBox_, l.autoKeyBox, false);
  fxgraph::PlaceChild(sliders_.value, l.valueSlider, l.slidersShown);
  fxgraph::PlaceChild(sliders_.time, l.timeSlider, l.slidersShown);
  fxgraph::PlaceChild(graph_, l.graph);
}

void CFxGraphDlg::SetHelpID(int id) {
  if (hwnd()) SetWindowContextHelpId(hwnd(), static_cast<DWORD>(id));
  // The presets button gets its own help id by setting bit 16 of the pane's: for id 218 that is
  // 65536 + 218 = 65754.
  if (presets_.hwnd()) SetWindowContextHelpId(presets_.hwnd(), static_cast<DWORD>(id | 0x10000));
}

void CFxGraphDlg::Refresh(int code) {
  if (!hwnd()) return;
  model_.Refresh(code);
  SyncSliders();
}

void CFxGraphDlg::UpdateRanges() {
  model_.UpdateRanges();
  SyncSliders();
}

void CFxGraphDlg::SyncSliders() { sliders_.Sync(model_); }

void CFxGraphDlg::SendToParent(int message, int wParam, int lParam) {
  // The qualified name is needed: this override hides the base method, so a plain call would
  // convert its arguments back to int and recurse without end. PostToParent has the same need.
  winui::Window::SendToParent(static_cast<UINT>(message), static_cast<WPARAM>(wParam), lParam);
}

void CFxGraphDlg::PostToParent(int message, int wParam, int lParam) {
  winui::Window::PostToParent(static_cast<UINT>(message), static_cast<WPARAM>(wParam), lParam);
}

void CFxGraphDlg::SetCaption(const char* text) {
  if (!param_.hwnd()) return;
  param_.SetText(text ? text : "");
  InvalidateRect(param_.hwnd(), nullptr, FALSE);
}

int CFxGraphDlg::ChoosePreset() {
  RECT r = presets_.WindowRect();
  fxdialogs::CFxDialogPreset d;
  // The dialog opens under the button and overlaps its last pixel row: a button with left 100 and
  // bottom 50 gives the position 100, 49.
  d.SetPosition(r.left, r.bottom - 1);
  d.DoModal(hwnd());
  return d.result();
}

void CFxGraphDlg::OnParamMenu() {
  if (!effect_) return;
  fxwidgets::CFxCustomMenu menu("SimSun");
  menu.CreatePopup();
  menu.SetItemWidth(150);
  for (int id : model_.MenuParams()) {
    const char* label = effect_->GetParamLabel(id);
    menu.Append(MF_STRING, static_cast<UINT_PTR>(id), label ? label : "");
  }
  RECT box = param_.GetRect();
  POINT pt{box.left, box.bottom};
  ClientToScreen(param_.hwnd(), &pt);
  // Menu items carry parameter ids as command ids, and Track returns 0 when the menu is dismissed,
  // so 0 posts nothing. TPM_NONOTIFY keeps the choice from also arriving in WindowProc as a
  // WM_COMMAND.
  int chosen = menu.Track(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, pt.x, pt.y, hwnd());
  if (chosen) PostToParent(kMsgKeyCommand, chosen, 1);
}

void CFxGraphDlg::OnCheckBox(int id) {
  // The follow box is read again whichever box was clicked; the auto key part below changes one
  // show flag, keeps the others and passes the same state to the effect.
  model_.followBox = followBox_.GetCheck() == BST_CHECKED;
  model_.ApplyKeyFollow();
  if (id != kAutoKeyBox) return;
  bool on = autoKeyBox_.GetCheck() == BST_CHECKED;
  uint32_t flags = graph_.GetShowFlags();
  graph_.SetShowFlags(on ? flags | fxgraph::kFlagClickOnCurve : flags & ~fxgraph::kFlagClickOnCurve, false);
  if (effect_) effect_->SetAutoKey(on ? 1 : 0);
}

void CFxGraphDlg::UpdateTips() {
  int option = Options().Tooltips;
  // tipState_ holds the last option applied, so the tooltip window is touched just on a change. It
  // starts at 1 to match the Activate(true) in InitDialog.
  if (!tips_.hwnd() || option == tipState_) return;
  tipState_ = option;
  if (!option) tips_.Pop();
  tips_.Activate(option != 0);
}

bool CFxGraphDlg::PreTranslateMessage(MSG* msg) {
  if (tips_.hwnd()) {
    UpdateTips();
    tips_.RelayEvent(msg);
  }
  return winui::Window::PreTranslateMessage(msg);
}

LRESULT CFxGraphDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case fxgraph::kNotifyValues:
    case fxgraph::kNotifyKeys:
    case fxgraph::kNotifyView:
    case fxgraph::kNotifyTime:
    case fxgraph::kNotifyCommand:
      // Notifications can arrive while the graph window is still being created, before its handle
      // is stored.
      if (!graph_.hwnd()) return 0;
      {
        LRESULT r = model_.OnGraphMessage(static_cast<int>(msg), static_cast<int>(lp));
        if (msg == fxgraph::kNotifyCommand && (lp == 3 || lp == 4))
          followBox_.SetCheck(model_.followBox ? BST_CHECKED : BST_UNCHECKED);
        SyncSliders();
        return r;
      }
    case fxgraph::kNotifyUndo: PostToParent(kMsgCommit, static_cast<int>(wp), static_cast<int>(lp)); return 1;
    case WM_COMMAND: {
      int id = LOWORD(wp), code = HIWORD(wp);
      bool click = code == BN_CLICKED, twice = code == BN_DOUBLECLICKED;
      // The second press of a fast pair arrives as BN_DOUBLECLICKED. The four navigation buttons
      // accept it as another step, while add, delete and presets ignore it, so a double-click adds
      // or deletes one time.
      if (!click && !twice) break;
      switch (id) {
        case 1084: model_.KeyCommand(fxgraph::GraphDialogModel::First); break;
        case 1086: model_.KeyCommand(fxgraph::GraphDialogModel::Previous); break;
        case 1108: model_.KeyCommand(fxgraph::GraphDialogModel::Next); break;
        case 1085: model_.KeyCommand(fxgraph::GraphDialogModel::Last); break;
        case 1105:
          if (click) model_.KeyCommand(fxgraph::GraphDialogModel::Add);
          break;
        case 1106:
          if (click) model_.KeyCommand(fxgraph::GraphDialogModel::Delete);
          break;
        case kPresetsButton:
          if (click) model_.ApplyPreset();
          break;
        // A single click opens the parameter list; a double-click asks the model for a parameter
        // to switch to, where 0 means none. Both routes post the same message to the editor.
        case kParamButton:
          if (click) {
            OnParamMenu();
          } else if (int target = model_.ToggleTarget()) {
            PostToParent(kMsgKeyCommand, target, 1);
          }
          break;
        case kFollowBox:
        case kAutoKeyBox: OnCheckBox(id); break;
        case kHiddenButton: break;  // never shown
        default: return winui::Window::WindowProc(msg, wp, lp);
      }
      SyncSliders();
      return 0;
    }
    case WM_HSCROLL: sliders_.OnScroll(model_, reinterpret_cast<HWND>(lp)); break;
    case WM_SIZE: {
      // The base class handles the new size first, then the children are placed from the resulting
      // client area.
      LRESULT r = winui::Window::WindowProc(msg, wp, lp);
      LayoutControls();
      return r;
    }
    case WM_SETCURSOR: UpdateTips(); break;
  }
  return winui::Window::WindowProc(msg, wp, lp);
}

std::unique_ptr<GraphPane> MakeWipeGraph() { return std::make_unique<CFxGraphDlg>(); }

}  // namespace mapwipe
