/*
 * Puts the navigator's controls in a child dialog and turns their messages into calls on model_,
 * which holds the effect and the play state. Create loads the template and attaches the window,
 * then OnInit prepares the controls and hands the effect to the model. Clicks, typed times, slider
 * moves and timer ticks arrive through OnCommand and WindowProc. NotifyParent, SetTimeMode and
 * ShowTimes lead the other way, to the editor window and the time fields. The two small key
 * dialogs at the end each edit a pair of numbers.
 */
#include "mapfx/editor/navigator/win/key_dialog.h"

#include <windowsx.h>

#include <vector>

#include "mapfx/core/effect/effect.h"
#include "platform/winui/dialog_template.h"

namespace {

// The template's own procedure: the window object handles everything.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Position and size in pixels of the dialog's client area, passed straight to MoveWindow. The
// navigator's visible strip is 244 x 36; the play shortcut lies below it at y = 100 but keeps its
// visible style.
struct Place {
  int id, x, y, w, h;
  bool visible;
};
// clang-format off
constexpr Place kLayout[] = {
    // id                        x,   y,   w,   h, visible
    {CFxKeyDlg::kIdTime,         0,   0,  50,  17, true},
    {CFxKeyDlg::kIdFirst,       51,   0,  28,  17, true},
    {CFxKeyDlg::kIdPrevious,    79,   0,  28,  17, true},
    {CFxKeyDlg::kIdNext,       107,   0,  28,  17, true},
    {CFxKeyDlg::kIdPlay,       135,   0,  28,  17, true},
    {CFxKeyDlg::kIdLast,       163,   0,  29,  17, true},
    {CFxKeyDlg::kIdDuration,   193,   0,  51,  17, true},
    {CFxKeyDlg::kIdSlider,       0,  18, 193,  18, true},
    {CFxKeyDlg::kIdKeyframes,  193,  18,  51,  17, true},
    {CFxKeyDlg::kIdPlayShortcut, 100, 100, 4,   4, true},
    {CFxKeyDlg::kIdPreviousKey,  0,  28,  28,  20, false},
    {CFxKeyDlg::kIdNextKey,    216,  28,  28,  20, false},
    {CFxKeyDlg::kIdStatic,      28,  28, 188,  20, false},
    {CFxKeyDlg::kIdSynchronize,  0,  52,  28,  20, false},
    {CFxKeyDlg::kIdChangeSpeed, 28,  52,  36,  20, false},
    {CFxKeyDlg::kIdMoveKeyLeft, 82,  52,  20,  20, false},
    {CFxKeyDlg::kIdAddKey,     102,  52,  20,  20, false},
    {CFxKeyDlg::kIdDeleteKey,  122,  52,  20,  20, false},
    {CFxKeyDlg::kIdMoveKeyRight, 142, 52, 20,  20, false},
    {CFxKeyDlg::kIdAll,        108,  76,  28,  20, false},
    {CFxKeyDlg::kIdLock,       140,  76,  36,  20, false},
    {CFxKeyDlg::kIdFreezeIn,   196,  76,  20,  20, false},
    {CFxKeyDlg::kIdFreezeOut,  220,  76,  20,  20, false},
};

struct Tip {
  int id;
  const char* text;
};
constexpr Tip kTips[] = {
    {CFxKeyDlg::kIdPrevious,     "Previous Frame"},
    {CFxKeyDlg::kIdNext,         "Next Frame"},
    {CFxKeyDlg::kIdPreviousKey,  "Previous Key"},
    {CFxKeyDlg::kIdNextKey,      "Next Key"},
    {CFxKeyDlg::kIdMoveKeyLeft,  "Move Key Left"},
    {CFxKeyDlg::kIdMoveKeyRight, "Move Key Right"},
    {CFxKeyDlg::kIdAddKey,       "Add a key at this frame"},
    {CFxKeyDlg::kIdDeleteKey,    "Delete the current key"},
    {CFxKeyDlg::kIdSynchronize,  "Synchronize Preview and Key"},
    {CFxKeyDlg::kIdLock,         "Do Not Use Keys"},
    {CFxKeyDlg::kIdPlay,         "Play Preview"},
    {CFxKeyDlg::kIdFreezeIn,     "Freeze Transition Progress In"},
    {CFxKeyDlg::kIdFreezeOut,    "Freeze Transition Progress Out"},
    {CFxKeyDlg::kIdChangeSpeed,  "Change Speed"},
    {CFxKeyDlg::kIdFirst,        "First Frame"},
    {CFxKeyDlg::kIdLast,         "Last Frame"},
    {CFxKeyDlg::kIdKeyframes,    "Keyframes"},
    {CFxKeyDlg::kIdTime,         "Current Time 0-100%"},
    {CFxKeyDlg::kIdDuration,     "Duration"},
};
// clang-format on

}  // namespace

CFxKeyDlg::CFxKeyDlg() : CFxCompanion(CFxCompanion::Navigator) {
  // The high bit of GetKeyState means the key is down. Being a replaceable function, it lets a
  // caller supply its own key state.
  keyDown = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
}

CFxKeyDlg::~CFxKeyDlg() {
  // The timer is stopped before the window goes, and both happen here in the body, while the model
  // and the control members still exist.
  if (model_.TimerID()) pacing_.timers().Kill(model_.TimerID());
  if (hwnd()) DestroyWindow(hwnd());
}

// Returns 1 on success, -1 when the template cannot be loaded, and 0 when the window already
// exists or cannot be made or attached.
int CFxKeyDlg::Create(HWND parent) {
  if (hwnd()) return 0;
  std::vector<uint8_t> tmpl;
  if (!winui::LoadDialogTemplate(Module(), kTemplate, tmpl)) return -1;
  winui::ApplyLargeFontRule(tmpl);
  HWND made = CreateDialogIndirectParamA(Module(), reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()), parent,
                                         PlainDialogProc, 0);
  if (!made || !Attach(made)) {
    // Nobody owns a window that was made but not attached, so it is destroyed here.
    if (made) DestroyWindow(made);
    return 0;
  }
  // WM_INITDIALOG is sent during creation, before Attach, so the setup is called by hand once
  // hwnd() is valid.
  OnInit();
  return 1;
}

void CFxKeyDlg::OnInit() {
  // The controls are attached first, as the layout, the bitmaps and the model's first read-out
  // below all work on them.
  fields_.time.AttachChild(hwnd(), kIdTime);
  fields_.duration.AttachChild(hwnd(), kIdDuration);
  first_.AttachChild(hwnd(), kIdFirst);
  previous_.AttachChild(hwnd(), kIdPrevious);
  next_.AttachChild(hwnd(), kIdNext);
  last_.AttachChild(hwnd(), kIdLast);
  play_.AttachChild(hwnd(), kIdPlay);
  keyframes_.AttachChild(hwnd(), kIdKeyframes);
  slider_.AttachChild(hwnd(), kIdSlider);
  for (const Place& p : kLayout)
    if (HWND c = Item(p.id)) {
      MoveWindow(c, p.x, p.y, p.w, p.h, FALSE);
      ShowWindow(c, p.visible ? SW_SHOWNA : SW_HIDE);
    }
  // An effect set before Create wins; otherwise the parent editor, if it is a CFxDialog, supplies
  // its own.
  CFxEffect* effect = model_.Effect();
  if (!effect)
    if (auto* editor = dynamic_cast<CFxDialog*>(Window::FromHandle(GetParent(hwnd())))) effect = editor->effect();
  // This has to follow the layout loop, which would put the button back. The slider grows from 193
  // to 244, the full width of the row above.
  if (effect && !effect->CanKeyframe()) {
    keyframes_.Move(200, 200, 51, 17, false);
    keyframes_.Show(SW_HIDE);
    slider_.Move(0, 18, 244, 18, false);
  }
  first_.LoadBitmaps(Module(), 369, 370);
  previous_.LoadBitmaps(Module(), 356, 357);
  next_.LoadBitmaps(Module(), 358, 359);
  play_.LoadBitmaps(Module(), 360, 361);
  last_.LoadBitmaps(Module(), 371, 372);
  keyframes_.LoadBitmaps(Module(), 410, 411);
  SetWindowContextHelpId(keyframes_.hwnd(), 3);
  play_.SetChecked(0);
  if (tooltips_.Create(hwnd())) {
    tooltips_.Activate(true);
    for (const Tip& t : kTips)
      if (HWND c = Item(t.id)) tooltips_.AddTool(c, t.text);
  }
  if (effect) CheckDlgButton(hwnd(), kIdSynchronize, effect->GetKeyFollow() ? BST_CHECKED : BST_UNCHECKED);
  if (model_.TimeCodeMode()) {
    fields_.SetOpeningMode();
  }
  // Comes last because the model is told here that the window exists, so each control has to be
  // ready by now.
  if (effect) model_.SetEffect(effect, true);
}

// May be called before Create: the flag is then false, and OnInit passes the effect on again with
// true.
void CFxKeyDlg::SetEffect(CFxEffect* effect) { model_.SetEffect(effect, hwnd() != nullptr); }

void CFxKeyDlg::Refresh(int code) { model_.Refresh(code); }

void CFxKeyDlg::SetPlaying(int state) {
  // -1 flips the current check. For other values an unchanged state returns early, so a running
  // preview does not start a second timer.
  const int on = state == -1 ? !play_.Checked() : state;
  if (state != -1 && on == play_.Checked()) return;
  play_.SetChecked(on);
  Play();
}

int CFxKeyDlg::SetKeyframerCheck(int state) {
  const int old = keyframes_.Checked();
  // Only the lowest bit counts, so 2 clears the check. The editor gets no message from here,
  // unlike after a click.
  keyframes_.SetChecked(state & 1);
  return old & 3;
}

void CFxKeyDlg::NotifyParent(unsigned msg, intptr_t wp, intptr_t lp) {
  SendToParent(msg, static_cast<WPARAM>(wp), static_cast<LPARAM>(lp));
}

void CFxKeyDlg::SetTimeMode(bool timeCode, int rate) { fields_.SetMode(timeCode, rate); }

void CFxKeyDlg::ShowTimes(const std::string& time, const std::string& duration) { fields_.Show(time, duration); }

// The button's check is the wanted state, so callers must set it before they call this.
void CFxKeyDlg::Play() { fxnavigator::PlayWithKeys(model_, play_.Checked() & 3, keyDown, shortcutStart_); }

void CFxKeyDlg::SyncTooltips() { fxnavigator::SyncTooltips(tooltips_, model_); }

bool CFxKeyDlg::OnCommand(int id, int code, HWND control) {
  if (id == kIdTime) {
    // The read-out's own writes raise EN_CHANGE as well. Without the Writing test each refresh
    // would come back as a typed time and move the frame.
    if (code == EN_CHANGE && !fields_.Writing()) model_.TimeEdited(fields_.time.Text());
    return true;
  }
  if (code != BN_CLICKED) return CFxCompanion::OnCommand(id, code, control);
  switch (id) {
    case kIdPrevious: model_.PreviousFrame(); break;
    case kIdNext: model_.NextFrame(); break;
    case kIdFirst: model_.FirstFrame(); break;
    case kIdLast: model_.LastFrame(); break;
    // The picture button has already flipped its check when this click arrives, whereas the
    // shortcut below must flip it itself.
    case kIdPlay: Play(); break;
    case kIdPlayShortcut:
      play_.SetChecked(!play_.Checked());
      // Tells PlayWithKeys that the shortcut started this, so a held Alt is not taken as the wish
      // to toggle the updating of the controls.
      shortcutStart_ = 1;
      Play();
      break;
    case kIdPreviousKey:
    case kIdMoveKeyLeft: model_.PreviousKey(); break;
    case kIdNextKey:
    case kIdMoveKeyRight: model_.NextKey(); break;
    case kIdAddKey: model_.AddKey(); break;
    case kIdDeleteKey: model_.DeleteKey(); break;
    case kIdChangeSpeed: SendToParent(fxnavigator::kMsgKeyCommand, 1, 1); break;
    case kIdKeyframes: SendToParent(fxnavigator::kMsgWindowCommand, 4, keyframes_.Checked() & 3); break;
    default: return CFxCompanion::OnCommand(id, code, control);
  }
  return true;
}

LRESULT CFxKeyDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      model_.Tick();
      return 0;
    case WM_HSCROLL:
      // At the end of a drag these two codes only repeat a position that TB_THUMBTRACK has already
      // delivered.
      if (reinterpret_cast<HWND>(lp) == slider_.hwnd() && LOWORD(wp) != TB_THUMBPOSITION && LOWORD(wp) != TB_ENDTRACK)
        model_.SliderMoved(slider_.GetPos());
      return 0;
    // Answered here because the default handling would pass the message on to the parent window.
    case WM_CONTEXTMENU: return 0;
    // Windows offers this message to the parent before the control sets its cursor, so the dialog
    // learns of mouse moves over its children. The high word of lp is the mouse message behind it.
    // Breaking out, and not returning, leaves the cursor to the base class.
    case WM_SETCURSOR: {
      if (!tooltips_.hwnd()) break;
      SyncTooltips();
      const UINT trigger = HIWORD(lp);
      POINT cursor{};
      GetCursorPos(&cursor);
      tooltips_.RelayCursorMove(hwnd(), trigger, WindowFromPoint(cursor));
      break;
    }
    default: break;
  }
  return CFxCompanion::WindowProc(msg, wp, lp);
}

bool CFxKeyDlg::PreTranslateMessage(MSG* msg) {
  if (tooltips_.hwnd()) {
    // The tips are brought up to date before the relay, which may be what makes one appear.
    SyncTooltips();
    tooltips_.RelayEvent(msg);
  }
  return CFxCompanion::PreTranslateMessage(msg);
}

void CFxDlgEnterKey::DoDataExchange(winui::DataExchange& dx) {
  // The value comes first here, while Ask takes the time first; the member pointers given to
  // AskPair keep the two from being swapped.
  dx.Number(1259, value);
  dx.Number(1260, time);
}

void CFxKeyLineArrDlg::DoDataExchange(winui::DataExchange& dx) {
  dx.Number(1273, multiply);
  dx.Number(1274, add);
}

namespace {

// A two-number dialog run over the caller's numbers, kept on Cancel.
template <class D>
bool AskPair(HWND owner, double& a, double& b, double D::*fa, double D::*fb) {
  // The dialog works on its own copies, so the caller's numbers change only after OK, and then
  // both together.
  D d;
  d.*fa = a, d.*fb = b;
  // A dialog that could not be opened does not return IDOK either, so it counts as cancelled.
  if (d.DoModal(owner) != IDOK) return false;
  a = d.*fa, b = d.*fb;
  return true;
}

}  // namespace

bool CFxDlgEnterKey::Ask(HWND owner, double& time, double& value) {
  return AskPair(owner, time, value, &CFxDlgEnterKey::time, &CFxDlgEnterKey::value);
}

bool CFxKeyLineArrDlg::Ask(HWND owner, double& multiply, double& add) {
  return AskPair(owner, multiply, add, &CFxKeyLineArrDlg::multiply, &CFxKeyLineArrDlg::add);
}
