/*
 * Turns the controls of a dialog template into a playback strip and joins them to model_, which
 * makes the transport decisions. Input runs inward: button commands and edits pass through
 * OnCommand, and timer messages through WindowProc, into model calls. Output comes back through
 * the private view methods, which write to the slider and time fields or post to the parent. The
 * model can exist and hold an effect before there is a window, so those view methods drop calls
 * until OnInitDialog has attached the controls, and OnInitDialog ends by setting the effect again.
 */
#include "mapwipe/editor/win/transport_bar.h"

#include "mapwipe/core/effect.h"
#include "mapwipe/effect/wipe.h"

namespace mapwipe {
namespace {

// Pixel position inside the dialog. Neighbours are laid edge to edge by hand: play starts at 135
// and is 28 wide, so last starts at 163. Changing one width means moving those to its right.
struct Place {
  int id, x, y, w, h;
  bool visible;
};
// clang-format off
constexpr Place kLayout[] = {
    // id                           x,   y,   w,   h, visible
    {CFxKeyDlg::kIdTime,             0,   0,  50,  17, true},
    {CFxKeyDlg::kIdFirst,           51,   0,  28,  17, true},
    {CFxKeyDlg::kIdPrevious,        79,   0,  28,  17, true},
    {CFxKeyDlg::kIdNext,           107,   0,  28,  17, true},
    {CFxKeyDlg::kIdPlay,           135,   0,  28,  17, true},
    {CFxKeyDlg::kIdLast,           163,   0,  29,  17, true},
    {CFxKeyDlg::kIdDuration,       193,   0,  51,  17, true},
    {CFxKeyDlg::kIdPlayShortcut,   100, 100,   4,   4, true},   // outside the strip: reached by Alt+X
    {CFxKeyDlg::kIdSlider,          24,   0, 174,  29, false},
    {CFxKeyDlg::kIdPreviousKey,      0,  28,  28,  20, false},
    {CFxKeyDlg::kIdNextKey,        216,  28,  28,  20, false},
    {CFxKeyDlg::kIdMarkers,         28,  28, 188,  20, false},
    {CFxKeyDlg::kIdMoveKeyLeft,     82,  52,  20,  20, false},
    {CFxKeyDlg::kIdAddKey,         102,  52,  20,  20, false},
    {CFxKeyDlg::kIdDeleteKey,      122,  52,  20,  20, false},
    {CFxKeyDlg::kIdMoveKeyRight,   142,  52,  20,  20, false},
    {CFxKeyDlg::kIdLock,           140,  76,  36,  20, false},
    {CFxKeyDlg::kIdAll,            108,  76,  28,  20, false},
    {CFxKeyDlg::kIdSynchronize,      0,  52,  28,  20, false},
    {CFxKeyDlg::kIdFreezeIn,       196,  76,  20,  20, false},
    {CFxKeyDlg::kIdChangeSpeed,     28,  52,  36,  20, false},
    {CFxKeyDlg::kIdFreezeOut,      220,  76,  20,  20, false},
};

struct Tip {
  int id;
  const char* text;
};
constexpr Tip kTips[] = {
    {CFxKeyDlg::kIdPrevious,     "Previous Frame"},
    {CFxKeyDlg::kIdNext,         "Next Frame"},
    {CFxKeyDlg::kIdFirst,        "First Frame"},
    {CFxKeyDlg::kIdLast,         "Last Frame"},
    {CFxKeyDlg::kIdPlay,         "Play Preview"},
    {CFxKeyDlg::kIdTime,         "Current Time 0-100%"},
    {CFxKeyDlg::kIdDuration,     "Duration"},
    {CFxKeyDlg::kIdPreviousKey,  "Previous Keyframe"},
    {CFxKeyDlg::kIdNextKey,      "Next Keyframe"},
    {CFxKeyDlg::kIdMoveKeyLeft,  "Move Key Left"},
    {CFxKeyDlg::kIdMoveKeyRight, "Move Key Right"},
    {CFxKeyDlg::kIdAddKey,       "Add Key"},
    {CFxKeyDlg::kIdDeleteKey,    "Delete Keyframe"},
    {CFxKeyDlg::kIdSynchronize,  "Synchronize Preview and Keyframe"},
    {CFxKeyDlg::kIdLock,         "Do Not Use Keys"},
    {CFxKeyDlg::kIdFreezeIn,     "Freeze Transition Progress In"},
    {CFxKeyDlg::kIdFreezeOut,    "Freeze Transition Progress Out"},
    {CFxKeyDlg::kIdChangeSpeed,  "Change Speed"},
};
// clang-format on

}  // namespace

CFxKeyDlg::CFxKeyDlg() : winui::Dialog(kTemplate) {
  // The high bit of GetKeyState means the key is down; the low bit is the toggle state and is
  // masked off.
  keyDown = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
}

CFxKeyDlg::~CFxKeyDlg() {
  // A nonzero id means a timer is running. It is stopped while the model and pacing_ still exist,
  // so no later tick can reach a destroyed dialog.
  if (model_.TimerID()) pacing_.timers().Kill(model_.TimerID());
  // DestroyWindow sends its messages at once, so it runs here, while the members and this class's
  // WindowProc can still handle them.
  if (hwnd()) DestroyWindow(hwnd());
}

bool CFxKeyDlg::CreateIn(HWND editor) {
  // A repeated call succeeds but leaves the window under its first parent, whatever editor is
  // passed.
  if (hwnd()) return true;
  return Create(editor);
}

BOOL CFxKeyDlg::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  fields_.time.AttachChild(hwnd(), kIdTime);
  fields_.duration.AttachChild(hwnd(), kIdDuration);
  first_.AttachChild(hwnd(), kIdFirst);
  previous_.AttachChild(hwnd(), kIdPrevious);
  next_.AttachChild(hwnd(), kIdNext);
  last_.AttachChild(hwnd(), kIdLast);
  play_.AttachChild(hwnd(), kIdPlay);
  slider_.AttachChild(hwnd(), kIdSlider);
  for (const Place& p : kLayout)
    if (HWND c = Item(p.id)) {
      // No repaint per move.
      MoveWindow(c, p.x, p.y, p.w, p.h, FALSE);
      ShowWindow(c, p.visible ? SW_SHOWNA : SW_HIDE);
    }
  // "00:00:00" in the template's label font is wider than the 50-pixel fields.
  fieldFont_ = winui::MakeGuiFont(-11);
  for (const winui::Edit* e : {&fields_.time, &fields_.duration}) {
    // The edit controls use the font without owning it. fieldFont_ keeps it alive, and the
    // destructor takes the window down before that member goes.
    e->Send(WM_SETFONT, reinterpret_cast<WPARAM>(fieldFont_.get()), FALSE);
    e->Send(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  }
  previous_.LoadBitmaps(Module(), 356, 357);
  next_.LoadBitmaps(Module(), 358, 359);
  first_.LoadBitmaps(Module(), 369, 370);
  last_.LoadBitmaps(Module(), 371, 372);
  play_.LoadBitmaps(Module(), 360, 361);
  play_.SetChecked(0);
  // Without a tooltip window the strip still works; PreTranslateMessage tests for the window
  // before relaying.
  if (tooltips_.Create(hwnd())) {
    tooltips_.Activate(true);
    for (const Tip& t : kTips)
      if (HWND c = Item(t.id)) tooltips_.AddTool(c, t.text);
  }
  if (model_.TimeCodeMode()) {
    fields_.SetOpeningMode();
  }
  // An effect set before creation found no controls to fill, so it is set again as the last step,
  // after the fields have their opening mode.
  if (CFxEffect* effect = model_.Effect()) model_.SetEffect(effect);
  return TRUE;
}

void CFxKeyDlg::SetEffect(CFxEffect* effect) { model_.SetEffect(effect); }

void CFxKeyDlg::Refresh(int reason) { model_.Refresh(reason); }

void CFxKeyDlg::SetPlaying(int on) {
  // The negative toggle request must get past this test. With the button at 1, a request of 1 ends
  // here, while -1 goes on and sets it to 0.
  if (on >= 0 && on == play_.Checked()) return;
  play_.SetChecked(on < 0 ? !(play_.Checked() & 1) : on & 1);
  Play();
}

void CFxKeyDlg::SetTimeInFrames(int on) {
  // The flag lives in the shared options, so the text is rebuilt at once to match it.
  Options().timeDisplay = on & 1;
  model_.UpdateTimeText();
}

void CFxKeyDlg::NotifyParent(unsigned msg, intptr_t wp, intptr_t lp) {
  SendToParent(msg, static_cast<WPARAM>(wp), static_cast<LPARAM>(lp));
}

void CFxKeyDlg::SetSliderRange(int last) {
  if (slider_.hwnd()) slider_.SetRange(0, last, false);
}

void CFxKeyDlg::MoveSlider(int frame) {
  if (slider_.hwnd()) slider_.SetPos(frame);
}

void CFxKeyDlg::SetTimeMode(bool timeCode, int rate) {
  // The time field stands for both fields here, since OnInitDialog attaches them together.
  if (fields_.time.hwnd()) fields_.SetMode(timeCode, rate);
}

void CFxKeyDlg::ShowTimes(const std::string& time, const std::string& duration) {
  if (fields_.time.hwnd()) fields_.Show(time, duration);
}

// Reads the button state, so callers must set it first. Two low bits are passed on, although the
// setters in this class write only 0 or 1.
void CFxKeyDlg::Play() { fxnavigator::PlayWithKeys(model_, play_.Checked() & 3, keyDown, altSuppression_); }

void CFxKeyDlg::SyncTooltips() { fxnavigator::SyncTooltips(tooltips_, model_); }

bool CFxKeyDlg::OnCommand(int id, int code, HWND control) {
  if (id == kIdTime) {
    // Text that the program itself writes also raises EN_CHANGE; Writing() keeps it from coming
    // back to the model as a user's edit.
    if (code == EN_CHANGE && !fields_.Writing()) model_.TimeEdited(fields_.time.Text());
    if (code == EN_KILLFOCUS) model_.TimeFieldLeft();
    return true;
  }
  // Windows can report the second of two quick presses as a double click. Counting it as a click
  // lets rapid pressing step one frame per press.
  const bool click = code == BN_CLICKED || ((id == kIdPrevious || id == kIdNext) && code == BN_DOUBLECLICKED);
  if (!click) return winui::Dialog::OnCommand(id, code, control);
  switch (id) {
    case kIdPrevious: model_.PreviousFrame(); break;
    case kIdNext: model_.NextFrame(); break;
    case kIdFirst: model_.FirstFrame(); break;
    case kIdLast: model_.LastFrame(); break;
    case kIdPlay: Play(); break;
    case kIdPlayShortcut:
      play_.SetChecked(!(play_.Checked() & 1));
      // Set before Play, which hands it over together with keyDown: the shortcut is typed with Alt
      // held, so Alt being down is no separate choice here.
      altSuppression_ = 1;
      Play();
      break;
    default: return winui::Dialog::OnCommand(id, code, control);
  }
  return true;
}

LRESULT CFxKeyDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      model_.Tick();
      return 0;
    // Swallowed, because default handling would pass the message up to the parent.
    case WM_CONTEXTMENU: return 0;
    case WM_LBUTTONUP:
      // Capture held by a child control is left alone.
      if (GetCapture() == hwnd()) ReleaseCapture();
      break;
    case WM_SETCURSOR:
      SyncTooltips();
      break;
    default: break;
  }
  return winui::Dialog::WindowProc(msg, wp, lp);
}

bool CFxKeyDlg::PreTranslateMessage(MSG* msg) {
  if (tooltips_.hwnd()) {
    // Tips are brought up to date before the relay, since the relayed message may be the one that
    // shows a tip.
    SyncTooltips();
    tooltips_.RelayEvent(msg);
  }
  return winui::Dialog::PreTranslateMessage(msg);
}

std::unique_ptr<TransportPane> MakeWipeTransport() { return std::make_unique<CFxKeyDlg>(); }

}  // namespace mapwipe
