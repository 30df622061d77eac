/*
 * Runs the effect editor window: it places itself, creates the preview, navigator and keyframe
 * graph, and passes messages between them, the effect and the host panel. Message handlers update
 * the effect, refresh the companions and report to the panel. A finished edit arrives as a commit,
 * which writes the host block and pushes an undo snapshot. During teardown closing_ makes the
 * message handlers drop late notifications. window_ and graphRect_ keep the last known positions,
 * because docking and the destructor work from them and not from live windows.
 */
#include "mapfx/core/win/editor_dialog.h"

#include <shellapi.h>

#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "mapfx/core/effect/app.h"
#include "mapfx/core/effect/registry.h"
#include "mapfx/core/win/recent_menu.h"
#include "mapfx/settings/settings_file.h"
#include "platform/winui/file_dialog.h"

namespace {

// An undo entry is the selected parameter's 4-byte id followed by the parameter block; PushHistory
// and OnUndo must agree on this layout.
constexpr int kSnapshotBytes = 4 + kFxParamBlockMax;
constexpr double kStartProgress = 0.49999999;

enum : int {
  kIdLogo = 1207, kIdUndo = 1252, kIdRedo = 1253, kIdStrip = 1206, kIdApply = 1226, kIdLoad = 1054,
  kIdSave = 1055, kIdClear = 1122, kIdText = 1275, kIdHelp = 1056
};

// A coordinate within 32 pixels of the far edge (or beyond it) is pulled back.
int PullBack(int v, int edge) { return static_cast<unsigned>(v + 32) > static_cast<unsigned>(edge) ? edge - 32 : v; }

// Leaves `out` untouched on failure, so callers can preset a default. A null key counts as a
// missing value.
bool ReadDword(const char* key, const char* name, int& out) {
  uint32_t v = 0;
  if (!key || !RegReadDword(key, name, &v)) return false;
  out = static_cast<int>(v);
  return true;
}

// The bottom row's buttons with their pictures: up, down, focus, disabled.
struct ButtonRow {
  int id;
  const char* label;
  int up, down, focus, disabled;
};
// The order only pairs an entry with buttons_[i] in OnInitDialog; where a button sits is decided
// by its id in ApplyLayout.
constexpr ButtonRow kButtons[9] = {
    {kIdHelp, "?", 499, 500, 0, 0},          {kIdRedo, "ReDo", 365, 366, 0, 368},
    {kIdUndo, "UnDo", 363, 364, 0, 367},     {kIdLogo, "Vedazaz", 301, 0, 0, 0},
    {kIdApply, "OK", 296, 325, 0, 0},        {IDCANCEL, "Cancel", 297, 321, 0, 0},
    {kIdSave, "S", 299, 324, 0, 0},          {kIdLoad, "L", 298, 323, 0, 0},
    {kIdClear, "C", 300, 322, 0, 0},
};

// Tooltips of the bottom row.
constexpr std::pair<int, const char*> kTips[] = {
    {kIdHelp, "Help"},
    {kIdLoad, "Load saved settings"},
    {kIdSave, "Save the current settings"},
    {kIdClear, "Clear the settings"},
    {kIdApply, "Apply the current settings"},
    {IDCANCEL, "Exit without changing the settings"},
};

// Context help ids of the window's parts.
constexpr std::pair<int, int> kHelpIds[] = {
    {kIdLogo, 10}, {kIdLoad, 11}, {kIdSave, 16}, {kIdClear, 12}, {IDCANCEL, 12}, {kIdApply, 12},
};

CFxCompanionMaker companionMaker = nullptr;

// Falls back to the plain companion when no maker is set or the maker returns null. The dialog
// therefore tests only a companion's hwnd(), not the pointer.
std::unique_ptr<CFxCompanion> MakeCompanion(CFxCompanion::Kind kind) {
  std::unique_ptr<CFxCompanion> c;
  if (companionMaker) c = companionMaker(kind);
  if (!c) c = std::make_unique<CFxCompanion>(kind);
  return c;
}

}  // namespace

// Has to run before a CFxDialog is constructed, since the constructor makes all three companions.
void FxSetCompanionMaker(CFxCompanionMaker maker) { companionMaker = maker; }

// The graph is a popup because it sits below the editor, where a child window would be clipped. No
// style includes WS_VISIBLE, so the windows stay hidden until shown.
bool CFxCompanion::CreateIn(HWND editor) {
  if (kind_ == Graph)
    return CreateEx(0, "", "Keyframes", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 1, 1, editor, 0);
  return CreateEx(0, "", "", WS_CHILD, 0, 0, 1, 1, editor, 0);
}

// Makes the companion objects only; their windows are created in OnInitDialog. Code that can run
// earlier, such as the WM_MOVE handler, has to test hwnd().
CFxDialog::CFxDialog()
    : winui::Dialog(kTemplate),
      preview_(MakeCompanion(CFxCompanion::Preview)),
      navigator_(MakeCompanion(CFxCompanion::Navigator)),
      graph_(MakeCompanion(CFxCompanion::Graph)) {
  keyDown = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
  SetKeyHotKeys(true);
  OnMessage(kFxMsgControlChange, [this](WPARAM w, LPARAM l) { return OnControlChange(w, l), LRESULT{1}; });
  OnMessage(kFxMsgValueUpdate, [this](WPARAM w, LPARAM) { return OnValueUpdate(w), LRESULT{1}; });
  OnMessage(kFxMsgIdle, [](WPARAM, LPARAM) { return LRESULT{1}; });
  OnMessage(kFxMsgFrameUpdate, [this](WPARAM w, LPARAM l) { return OnFrameUpdate(w, l), LRESULT{1}; });
  OnMessage(kFxMsgKeyCommand, [this](WPARAM w, LPARAM l) {
    return OnKeyCommand(static_cast<int>(w), static_cast<int>(l)), LRESULT{1};
  });
  OnMessage(kFxMsgWindowCommand, [this](WPARAM w, LPARAM l) { return OnWindowCommand(static_cast<int>(w), l), LRESULT{1}; });
  OnMessage(kFxMsgCommitChange, [this](WPARAM, LPARAM l) { return OnCommitChange(l), LRESULT{1}; });
  // Bit 2 of placement_ makes the graph follow the editor. The window rectangle is stored first
  // because DockGraph computes from it.
  OnMessage(WM_MOVE, [this](WPARAM, LPARAM) {
    RememberWindow();
    if ((placement_ & 2) && graph_->hwnd()) {
      DockGraph();
      RememberGraph();
    }
    return LRESULT{0};
  });
  // The graph is hidden and shown along with the editor. keyframeWindow is left alone on hiding,
  // so the graph comes back only if it was open before.
  OnMessage(WM_SHOWWINDOW, [this](WPARAM shown, LPARAM) {
    if (!shown)
      ShowGraph(false);
    else if (effect_ && effect_->keyframeWindow)
      ShowGraph(true);
    return LRESULT{0};
  });
  // With F1 held the page is looked up by mouse position under context 0; otherwise by the help id
  // that OnInitDialog gave the control. The position arrives in screen coordinates.
  OnMessage(WM_HELP, [this](WPARAM, LPARAM lp) {
    if (const auto* hi = reinterpret_cast<const HELPINFO*>(lp)) {
      POINT pt = hi->MousePos;
      ScreenToClient(hwnd(), &pt);
      OpenHelpPage(keyDown(VK_F1) ? 0 : static_cast<int>(hi->dwContextId), pt.x, pt.y);
    }
    return LRESULT{1};
  });
  OnMessage(WM_SETCURSOR, [this](WPARAM wp, LPARAM lp) {
    SyncTooltips();
    if (tooltip_.hwnd()) tooltip_.RelayCursorMove(hwnd(), HIWORD(lp), reinterpret_cast<HWND>(wp));
    return Default();
  });
  openHelp = [](const std::string& page, const std::string& folder) {
    ShellExecuteA(nullptr, "open", page.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
  };
  trackMenu = FxTrackMenu;
  // WM_DESTROY reaches the editor while its child windows still exist, so the UI state is stored
  // before the controls are deleted.
  OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) {
    if (effect_) {
      effect_->StoreUIState();
      effect_->WriteHostBlock();
      effect_->DeleteControls();
    }
    return LRESULT{0};
  });
}

CFxDialog::~CFxDialog() {
  if (effect_ && effect_->registryKey) {
    const char* key = effect_->registryKey;
    // The registry value is unsigned, so a negative coordinate is stored as 0: a window at -20
    // comes back at 0.
    auto put = [&](const char* name, LONG v) { RegWriteDword(key, name, v > 0 ? static_cast<uint32_t>(v) : 0); };
    put("DialogX", window_.left);
    put("DialogY", window_.top);
    put("KeyframerX", graphRect_.left);
    put("KeyframerY", graphRect_.top);
  }
  // Set before the controls and the window go, so that notifications they send on the way out are
  // ignored. Destroy runs here because the message handlers still need the members.
  closing_ = 1;
  if (effect_) {
    effect_->StoreUIState();
    effect_->DeleteControls();
  }
  Destroy();
}

bool CFxDialog::Create(HWND panel) {
  owner_ = panel;
  return winui::Dialog::Create(panel);
}

// Takes the frame as window size minus client size: a window 408 wide with a client area of 400
// gives fw = 8. The caption counts towards fh.
void CFxDialog::FrameSizes(int& fw, int& fh) const {
  RECT w = WindowRect(), c = ClientRect();
  fw = (w.right - w.left) - (c.right - c.left);
  fh = (w.bottom - w.top) - (c.bottom - c.top);
  // Implausible measurements: a caption of 21 and borders of 4.
  if (fw < 1 || fw > 16) fw = 8;
  if (fh < 1 || fh > 96) fh = 21 + 8;
}

// Bit 1 means reopen the graph at its saved position, bit 2 keep it docked to the editor. A stored
// 3 asks for both and is treated as 0, as is a missing value.
int CFxDialog::ReadPlacement() const {
  int v = 0;
  if (!effect_ || !ReadDword(effect_->registryKey, "KFPosition", v)) return 0;
  return v == 3 ? 0 : v;
}

void CFxDialog::RememberWindow() { window_ = WindowRect(); }
// Without a graph window the last known rectangle is kept for the destructor to save.
void CFxDialog::RememberGraph() {
  if (graph_->hwnd()) graphRect_ = graph_->WindowRect();
}

// Centres the graph under the editor's client area, with its top on the editor's bottom edge. If
// the client area is 40 pixels wider than the graph, the graph starts 20 pixels in. window_ must
// be current, so callers run RememberWindow first.
void CFxDialog::DockGraph() {
  if (!graph_->hwnd()) return;
  int fw, fh;
  FrameSizes(fw, fh);
  const int w = window_.right - window_.left;
  graph_->Move(window_.left + (w - fw - kGraphWidth) / 2, window_.top + fh + height_, fw + kGraphWidth,
               fh + kGraphHeight);
}

BOOL CFxDialog::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  const char* key = effect_ ? effect_->registryKey : nullptr;
  if (effect_) {
    if (effect_->displayName) SetText(effect_->displayName);
    placement_ = ReadPlacement();
    // These are client sizes, so the Move below and ApplyLayout add the frame to them.
    normalWidth_ = effect_->GetPanelSize(0) + 4;
    wideWidth_ = effect_->GetPanelSize(1) + 4;
    height_ = effect_->GetPanelSize(2) + 28;
  }
  int fw, fh;
  FrameSizes(fw, fh);
  RECT desk;
  if (HWND d = GetDesktopWindow(); d && GetWindowRect(d, &desk)) {
    int x = 64, y = 64;
    // Both coordinates must be stored, or the computed position replaces them both.
    if (ReadDword(key, "DialogX", x) && ReadDword(key, "DialogY", y)) {
      // On a 1920-wide desktop a saved 1900 becomes 1888. So does -100, because -68 wraps to a
      // huge unsigned number, while -10 gives 22 and is kept.
      x = PullBack(x, desk.right);
      y = PullBack(y, desk.bottom);
    } else {
      // A desktop 1920 wide gives (1920 - 200) / 2 = 860; one of 600 or less gives 64.
      x = desk.right - desk.left > 600 ? (desk.right - desk.left - 200) / 2 : 64;
      y = 40;
      x = PullBack(x, desk.right);
      // The same 32-pixel rule as PullBack for y = 40, since 40 + 32 = 72: a bottom edge of 60
      // gives 28.
      if (desk.bottom < 72) y = desk.bottom - 32;
    }
    Move(x, y, normalWidth_ + fw, height_ + fh);
  }
  // Must follow the Move above, because docking the graph reads window_.
  RememberWindow();
  if (effect_) effect_->SetProgress(kStartProgress);

  // Preview and navigator stay hidden at 1 x 1.
  preview_->SetPreviewRect(0, 0, 1, 1);
  if (preview_->CreateIn(hwnd())) preview_->Show(SW_HIDE);
  if (navigator_->CreateIn(hwnd())) {
    navigator_->Move(0, 1, 1, 1);
    navigator_->Refresh(kFxMsgFrameUpdate);
    navigator_->Show(SW_HIDE);
  }
  // Cleared here and tested again after the controls are created, so the graph opens at start only
  // if something in between sets it.
  if (effect_) effect_->keyframeWindow = 0;
  graph_->CreateIn(hwnd());

  int gx = 0, gy = 0;
  // The saved position is used only with bit 1 set and both coordinates stored; otherwise the
  // graph is docked, even when bit 2 is clear. Bit 2 decides only whether it follows later moves.
  if ((placement_ & 1) && ReadDword(key, "KeyframerX", gx) && ReadDword(key, "KeyframerY", gy) &&
      GetWindowRect(GetDesktopWindow(), &desk)) {
    graph_->Move(PullBack(gx, desk.right), PullBack(gy, desk.bottom), fw + kGraphWidth, fh + kGraphHeight);
  } else {
    int wideUi = 0;
    ReadDword(key, "WideUI", wideUi);
    DockGraph();
    // window_ still has the normal width here, so for the wide layout the left edge is worked out
    // again from wideWidth_. Top and size stay as DockGraph set them.
    if (wideUi) {
      RECT g = graph_->WindowRect();
      graph_->Move(window_.left + (wideWidth_ - kGraphWidth) / 2, g.top, g.right - g.left, g.bottom - g.top);
    }
  }
  RememberGraph();
  graph_->UpdateRanges();

  if (effect_) {
    effect_->CreateControls(hwnd(), 2, 2);
    effect_->SetProgress(kStartProgress);
    effect_->RefreshAll(true);
    if (effect_->keyframeWindow) {
      ShowGraph(true);
      navigator_->SetKeyframerCheck(1);
    }
  }
  graph_->Refresh(kFxMsgKeyCommand);
  navigator_->UpdateTimeText();
  for (int i = 0; i < 9; ++i) {
    const ButtonRow& b = kButtons[i];
    buttons_[i].label = b.label;
    if (buttons_[i].AttachChild(hwnd(), b.id)) buttons_[i].LoadBitmaps(Module(), b.up, b.down, b.focus, b.disabled);
  }
  // Commits push the state after an edit, so the starting state has to be in the history before
  // the first one.
  if (effect_) PushHistory();
  UpdateUndoButtons();
  // Runs after the controls and buttons are in place, since it moves whatever items exist at the
  // time.
  ApplyLayout(wide_);
  if (tooltip_.Create(hwnd())) {
    for (const auto& [id, text] : kTips) tooltip_.AddTool(Item(id), text);
    tooltip_.Activate(true);
  }
  // Help ids 1, 2 and 3 stand for the editor, the preview or navigator, and the graph. They come
  // back as dwContextId in WM_HELP.
  SetWindowContextHelpId(hwnd(), 1);
  for (CFxCompanion* c : {preview_.get(), navigator_.get()})
    if (c->hwnd()) SetWindowContextHelpId(c->hwnd(), 2);
  if (graph_->hwnd()) SetWindowContextHelpId(graph_->hwnd(), 3);
  for (const auto& [id, help] : kHelpIds) SetWindowContextHelpId(Item(id), static_cast<DWORD>(help));
  if (effect_) {
    effect_->OnControlNotify(2, 0);
    effect_->InvalidatePreview();
  }
  // TRUE leaves the choice of initial focus to Windows.
  return TRUE;
}

// Resizes the editor for the normal or wide layout and places the bottom row again. Items that
// don't exist are skipped.
void CFxDialog::ApplyLayout(int wide) {
  int fw, fh;
  FrameSizes(fw, fh);
  wide_ = wide ? 1 : 0;
  const int width = wide_ ? wideWidth_ : normalWidth_;
  SetWindowPos(hwnd(), nullptr, 0, 0, width + fw, fh + height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The six right-hand buttons take 30 + 4 * 24 + 30 = 156 pixels, and the strip fills the gap
  // after the 200-pixel logo. With a width of 520, base is 364, the strip is 164 wide and OK ends
  // at 520.
  const int base = width - 156;
  struct Place { int id, x, y, w, h; } const places[] = {
      {kIdStrip, 200, 224, base - 200, 24}, {kIdLogo, 0, 224, 200, 24},
      {kIdHelp, base, 224, 30, 24},         {kIdLoad, base + 30, 224, 24, 24},
      {kIdSave, base + 54, 224, 24, 24},    {kIdClear, base + 78, 224, 24, 24},
      {IDCANCEL, base + 102, 224, 24, 24},  {kIdApply, base + 126, 224, 30, 24},
      {kIdUndo, 368, 190, 23, 24},          {kIdRedo, 393, 190, 23, 24},
      {kIdText, 2, 256, width - 10 + fw, 36},
  };
  for (const Place& p : places)
    if (HWND c = Item(p.id)) MoveWindow(c, p.x, p.y, p.w, p.h, TRUE);
  // A resize with SWP_NOMOVE sends no WM_MOVE, so a docked graph has to be placed again here.
  if (placement_ & 2) {
    RememberWindow();
    DockGraph();
  }
}

// SW_SHOWNA leaves the activation where it is, so opening the graph doesn't take the keyboard from
// the editor. The keyframeWindow flag is up to the caller.
void CFxDialog::ShowGraph(bool on) {
  if (graph_->hwnd()) graph_->Show(on ? SW_SHOWNA : SW_HIDE);
}

void CFxDialog::RefreshCompanions(int code) {
  graph_->Refresh(code);
  navigator_->Refresh(code);
  preview_->Refresh(code);
}

// Sent, not posted: the panel has handled the message by the time this returns, so whatever it
// reads must be up to date before the call.
void CFxDialog::Report(UINT msg, WPARAM wp) {
  if (owner_) SendMessageA(owner_, msg, wp, 0);
}

// Needs an effect; callers check for one. The block must fit in kFxParamBlockMax, and a size of 0
// or less adds no entry.
bool CFxDialog::PushHistory() {
  std::vector<uint8_t> buf(kSnapshotBytes);
  const int32_t selected = effect_->GetSelectedParamID();
  std::memcpy(buf.data(), &selected, 4);
  const int size = effect_->SaveParamBlock(buf.data() + 4, nullptr, 0);
  if (size > 0) history_.Push(buf.data(), size + 4);
  return true;
}

// The undo state is shown in two places, the dialog's own buttons and the effect's, and both are
// set from the same counts.
void CFxDialog::UpdateUndoButtons() {
  if (!effect_) return;
  const bool undo = history_.GetUndoCount() != 0, redo = history_.GetRedoCount() != 0;
  EnableWindow(Item(kIdUndo), undo);
  effect_->EnableUndoButton(undo);
  EnableWindow(Item(kIdRedo), redo);
  effect_->EnableRedoButton(redo);
}

// A clear top bit in `lp` means a parameter id, a set one a command. `wp` tells who sent it: 1
// leaves out the graph and 2 the navigator in the refreshes at the end, which commands reach too.
void CFxDialog::OnControlChange(WPARAM wp, LPARAM lp) {
  if (closing_ || !effect_) return;
  const uint32_t id = static_cast<uint32_t>(lp);
  if (!(id & 0x80000000u)) {
    if (wp == 3 || wp == 5) {
      effect_->SyncParamValue(static_cast<int>(id), 0);
      if (effect_->HandlesParamChange(static_cast<int>(id)) && effect_->OnControlCommand(static_cast<int>(id)) == 1)
        graph_->Refresh(kFxMsgKeyCommand);
      Report(kFxMsgControlChange, 0);
    } else {
      effect_->SyncParamValue(effect_->GetSelectedParamID(), 1);
    }
  } else {
    const int cmd = static_cast<int>(id);
    if (effect_->IsSectionPresetControl(cmd) && effect_->SectionPresetMenu(cmd, hwnd())) {
      RefreshCompanions(kFxMsgValueUpdate);
      // Posted so that the undo snapshot is taken after this handler has finished. An `lp` of 0
      // has no top bit, so OnCommitChange accepts it.
      PostMessageA(hwnd(), kFxMsgCommitChange, 0, 0);
      effect_->OnControlNotify(2, 0);
      effect_->InvalidatePreview();
    }
    switch (id) {
      case 0x8000001Au: ApplyLayout(wide_); break;
      case 0x8000000Du:
        effect_->timeDisplay = 1 - effect_->TimeInFrames;
        navigator_->UpdateTimeText();
        break;
      case 0x80000002u:
      case 0x80000003u: effect_->ApplyControlOptions(); break;
      // Goes through the window command so that the graph's visibility is set from the flag in one
      // place.
      case 0x80000019u: SendMessageA(hwnd(), kFxMsgWindowCommand, 4, effect_->keyframeWindow); break;
      case 0x80000001u: MakeDefault(); break;
      case 0x80000013u: RemoveDefault(); break;
      default: break;
    }
  }
  if (wp != 1) graph_->Refresh(kFxMsgControlChange);
  if (wp != 2) navigator_->Refresh(kFxMsgControlChange);
  // Sender 5 is handed to the preview as its own refresh code, while 4 and 6 leave the preview
  // alone.
  if (wp == 5)
    preview_->Refresh(5);
  else if (wp != 4 && wp != 6)
    preview_->Refresh(kFxMsgControlChange);
}

// Senders 1, 2 and 4 leave out the graph, the navigator and the preview respectively.
void CFxDialog::OnValueUpdate(WPARAM wp) {
  if (closing_ || !effect_) return;
  if (wp != 1) graph_->Refresh(kFxMsgValueUpdate);
  if (wp != 2) navigator_->Refresh(kFxMsgValueUpdate);
  effect_->SyncParamValue(effect_->GetSelectedParamID(), 1);
  if (wp != 4) preview_->Refresh(kFxMsgValueUpdate);
}

void CFxDialog::OnFrameUpdate(WPARAM wp, LPARAM lp) {
  if (closing_ || !effect_) return;
  // This pair refreshes the preview alone. Sender 2 with another `lp` still reaches the graph, but
  // skips the navigator and RefreshAll.
  if (wp == 2 && lp == 1) {
    preview_->Refresh(kFxMsgFrameUpdate);
    return;
  }
  if (wp != 1) graph_->Refresh(kFxMsgFrameUpdate);
  if (wp != 2) {
    navigator_->Refresh(kFxMsgFrameUpdate);
    effect_->RefreshAll(true);
  }
  if (wp != 4) preview_->Refresh(kFxMsgFrameUpdate);
}

// `id` is a parameter for codes 1, 3 and 4 and is ignored by the others. The companions are
// refreshed after every code.
void CFxDialog::OnKeyCommand(int id, int code) {
  if (closing_ || !effect_) return;
  // Graph window, flag and navigator check box have to change together, or they would disagree
  // about whether the graph is open.
  auto keyed = [&] {
    ShowGraph(true);
    effect_->keyframeWindow = 1;
    navigator_->SetKeyframerCheck(1);
  };
  switch (code) {
    case 1:
      effect_->SelectParam(id);
      effect_->RefreshAll(true);
      keyed();
      break;
    case 2:
      if (effect_->GetParamID(0)) {
        effect_->SelectParam(-1);
        effect_->RefreshAll(true);
      }
      break;
    case 3:
      effect_->SetKeyMode(id, 3);
      effect_->RefreshAll(true);
      keyed();
      break;
    case 4:
      effect_->SetKeyMode(id, 4);
      if (effect_->GetParamID(0)) effect_->SelectParam(-1);
      effect_->RefreshAll(true);
      effect_->SyncParamValue(id, 0);
      break;
    case 5: navigator_->SetPlaying(0); break;
    case 6:
      // Set before the report, because the panel handles it synchronously and must find the flag
      // already there.
      hostRefreshPending = 1;
      Report(kFxMsgControlChange, 0);
      break;
    default: break;
  }
  RefreshCompanions(kFxMsgValueUpdate);
}

// Checks the effect case by case, since the layout and graph commands also work without one.
void CFxDialog::OnWindowCommand(int code, LPARAM arg) {
  if (closing_) return;
  switch (code) {
    case 1: ApplyLayout(arg != 0); break;
    case 2: OnUndo(false); break;
    case 3: OnUndo(true); break;
    case 4:
      ShowGraph(arg != 0);
      if (effect_) effect_->keyframeWindow = arg != 0;
      break;
    case 5:
      // Argument 0 is the graph being closed: check box and flag are cleared and its position
      // kept. Argument 2 only keeps the position.
      if (arg == 0) {
        navigator_->SetKeyframerCheck(0);
        if (effect_) {
          effect_->keyframeWindow = 0;
          effect_->RedrawControls();
        }
        RememberGraph();
      } else if (arg == 1) {
        // Read from the registry again, so that a changed KFPosition takes effect while the editor
        // is open.
        placement_ = ReadPlacement();
        if (placement_ & 2) {
          RememberWindow();
          DockGraph();
        }
      } else if (arg == 2) {
        RememberGraph();
      }
      break;
    default: break;
  }
}

// Ids with the top bit set are commands and make no undo entry. The host block is written before
// the report, so the panel finds the new values when it reacts.
void CFxDialog::OnCommitChange(LPARAM lp) {
  if (closing_ || !effect_ || (static_cast<uint32_t>(lp) & 0x80000000u)) return;
  effect_->WriteHostBlock();
  PushHistory();
  UpdateUndoButtons();
  Report(kFxMsgControlChange, 0);
}

// Steps through the history without pushing, so undo and redo add no entries themselves. The
// buttons are updated right after the step because both counts have changed, even if no entry came
// back.
void CFxDialog::OnUndo(bool redo) {
  if (!effect_) return;
  if (redo ? history_.GetRedoCount() == 0 : history_.GetUndoCount() == 0) return;
  const uint8_t* entry = redo ? history_.Redo() : history_.Undo();
  UpdateUndoButtons();
  if (!entry) return;
  int32_t selected;
  // Copied bytewise because the entry is a plain byte buffer with no promised alignment for an
  // int.
  std::memcpy(&selected, entry, 4);
  effect_->LoadParamBlock(entry + 4, nullptr, 0);
  // Asked after the block is loaded: the old selection is restored only if that parameter is
  // keyframed in the restored state.
  effect_->SelectParam(effect_->IsKeyframed(selected) ? selected : -1);
  effect_->RefreshAll(true);
  effect_->OnControlNotify(2, 0);
  RefreshCompanions(kFxMsgValueUpdate);
  Report(kFxMsgControlChange, 0);
}

void CFxDialog::OnClearSettings() {
  if (!effect_) return;
  // Read before the prompt opens, since the user may let go of the keys while answering it.
  const bool alt = keyDown(VK_MENU), ctrl = keyDown(VK_CONTROL);
  if (prompt().Ask("Are you sure you want to clear your settings?", "Warning!", fx::PromptButtons::OkCancel) !=
      fx::PromptAnswer::Ok)
    return;
  const int kinds = ctrl ? 5 : 1;
  std::vector<int> ids = FxKeyableIds(*effect_, kinds);
  // Alt skips the default settings. Then, or when they can't be loaded, each listed parameter goes
  // back through RestoreSaved.
  if (alt || !effect_->LoadDefaultSettings(ids.data(), static_cast<int>(ids.size()))) {
    ids = FxKeyableIds(*effect_, kinds);
    for (int id : ids) effect_->RestoreSaved(id);
  }
  if (effect_->GetParamID(0)) {
    effect_->SelectParam(-1);
    effect_->RefreshAll(true);
  }
  RefreshCompanions(kFxMsgValueUpdate);
  // The posted commit puts the cleared state into the history, so clearing can be undone.
  PostMessageA(hwnd(), kFxMsgCommitChange, 0, 0);
}

bool CFxDialog::WriteSettingsFile(const char* path, const int* ids, int n) {
  return effect_ && path && fxsettings::WriteSettingsFile(*effect_, path, ids, n);
}

// Loads a settings file and shows the refusal text if there is one. An accepted file with an empty
// body returns true and changes nothing. The selection is dropped when its parameter is no longer
// keyframed.
bool FxLoadChosenFile(CFxEffect& effect, fx::Prompt& prompt, const std::string& path, bool needBody, const int* ids,
                      int n) {
  if (!effect.settingsHeader) return false;
  std::vector<uint8_t> body;
  if (const char* refusal = fxsettings::ReadChosenFile(path, effect.settingsHeader, needBody, body)) {
    prompt.Ask(refusal, "Warning!", fx::PromptButtons::Ok);
    return false;
  }
  if (!body.empty()) {
    const int selected = effect.GetSelectedParamID();
    effect.LoadParamBlock(body.data(), body.size(), ids, n);
    if (!effect.IsKeyframed(selected) && effect.GetParamID(0)) effect.SelectParam(-1);
  }
  return true;
}

// Refreshes everything after a successful load and posts one commit, so the whole file is a single
// undo step.
bool CFxDialog::LoadSettingsFrom(const std::string& path, const int* ids, int n) {
  if (!effect_ || !FxLoadChosenFile(*effect_, prompt(), path, false, ids, n)) return false;
  effect_->RefreshAll(true);
  effect_->OnControlNotify(2, 0);
  RefreshCompanions(kFxMsgValueUpdate);
  PostMessageA(hwnd(), kFxMsgCommitChange, 0, 0);
  InvalidateRect(hwnd(), nullptr, TRUE);
  return true;
}

std::string CFxDialog::LoadFolder() const {
  if (!effect_ || FxProgramFolder.empty() || !effect_->savedSettingsFolder) return {};
  const std::string root = FxProgramFolder + effect_->savedSettingsFolder;
  char stored[1025] = {};
  if (effect_->registryKey && RegReadString(effect_->registryKey, "LoadSettingsPath", stored, 1024)) {
    // Lowercase copies serve the comparison only, as Windows paths ignore case. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    std::string s(stored), lower = s, lowerRoot = root;
    for (std::string* t : {&lower, &lowerRoot})
      for (char& c : *t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.compare(0, lowerRoot.size(), lowerRoot) == 0) return s;
  }
  return root;
}

// Ctrl offers the recent files as a menu instead of the file dialog. Only a file that loaded is
// added to the list.
void CFxDialog::OnLoadSettings() {
  if (!effect_ || !effect_->fileFilter || !effect_->settingsExtension || !effect_->settingsHeader ||
      !effect_->presetListName)
    return;
  winui::RecentFileList recent = FxRecentSettingsList(effect_->presetListName);
  const winui::Profile profile = FxProfile();
  recent.ReadList(profile);
  navigator_->SetPlaying(0);
  const std::vector<int> ids = FxKeyableIds(*effect_, 5);
  const int n = static_cast<int>(ids.size());
  if (keyDown(VK_CONTROL)) {
    const std::string path = FxChooseRecentFile(recent, Item(kIdLoad), hwnd(), 120 - GetSystemMetrics(SM_CXMENUCHECK),
                                                prompt(), trackMenu);
    if (!path.empty() && LoadSettingsFrom(path, ids.data(), n)) recent.Add(path);
  } else {
    winui::FileDialog dlg(true, effect_->settingsExtension, "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                          effect_->fileFilter, hwnd());
    dlg.SetInitialFolder(LoadFolder());
    if (dlg.DoModal() == IDOK) {
      if (LoadSettingsFrom(dlg.PathName(), ids.data(), n)) recent.Add(dlg.PathName());
      // Remembered even if the file was refused, so the next dialog opens in the folder last
      // browsed.
      FxRememberLoadFolder(*effect_, dlg.PathName(), dlg.FileName());
    }
  }
  recent.WriteList(profile);
}

// `n` carries the capacity in and the count out. With 12 parameters there are 13 slots: a count of
// 5 trims the list to 5, while -1 or 40 gives an empty one. The extra slot keeps the array from
// being empty.
std::vector<int> FxKeyableIds(CFxEffect& effect, int kinds) {
  std::vector<int> ids(static_cast<size_t>(effect.GetParamCount()) + 1);
  int n = static_cast<int>(ids.size());
  effect.GetKeyableParams(ids.data(), n, kinds);
  ids.resize(n < 0 || n > static_cast<int>(ids.size()) ? 0 : static_cast<size_t>(n));
  return ids;
}

// Cuts the file name off the end and keeps the backslash: C:\Fx\Saved\a.dat with a.dat gives
// C:\Fx\Saved\.
void FxRememberLoadFolder(const CFxEffect& effect, const std::string& path, const std::string& name) {
  if (!name.empty() && path.size() > name.size() && effect.registryKey)
    RegWriteString(effect.registryKey, "LoadSettingsPath", path.substr(0, path.size() - name.size()).c_str());
}

// Passes no id list, unlike MakeDefault. It starts in the load folder but doesn't change the
// remembered one.
void CFxDialog::OnSaveSettings() {
  if (!effect_ || !effect_->fileFilter || !effect_->settingsExtension) return;
  winui::FileDialog dlg(false, effect_->settingsExtension, "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        effect_->fileFilter, hwnd());
  dlg.SetInitialFolder(LoadFolder());
  if (dlg.DoModal() != IDOK) return;
  if (!WriteSettingsFile(dlg.PathName().c_str(), nullptr, 0))
    prompt().Ask("Error writing file!", "Warning!", fx::PromptButtons::Ok);
}

// Needs an effect, which OnControlChange has checked. As in FxKeyableIds, `n` is capacity in and
// count out, and a count outside 0 to 128 is taken as none.
void CFxDialog::MakeDefault() {
  int ids[128];
  int n = 128;
  effect_->GetKeyableParams(ids, n, 7);
  if (n < 0 || n > 128) n = 0;
  const std::string path = fxsettings::DefaultSettingsPath(FxProgramFolder, *effect_);
  if (!path.empty()) WriteSettingsFile(path.c_str(), ids, n);
}

void CFxDialog::RemoveDefault() {
  const std::string path = fxsettings::DefaultSettingsPath(FxProgramFolder, *effect_);
  if (!path.empty()) DeleteFileA(path.c_str());
}

// Stops playback and tells the panel before the dialog ends.
void CFxDialog::OnApply() {
  if (effect_) effect_->PersistOptions();
  navigator_->SetPlaying(0);
  Report(kFxMsgValueUpdate, 0);
  ShowGraph(false);
  EndDialog(IDOK);
}

// Enter in a dialog arrives as IDOK, so this override hides the graph and leaves the editor open.
// The OK button uses kIdApply instead.
void CFxDialog::OnOK() { ShowGraph(false); }

void CFxDialog::OnCancel() {
  if (effect_ && effect_->ConfirmDelete &&
      prompt().Ask("Exit Without Changes?", "Warning!", fx::PromptButtons::OkCancel) != fx::PromptAnswer::Ok)
    return;
  ShowGraph(false);
  navigator_->SetPlaying(0);
  // A `wp` of 1 sets cancelling apart from ordinary changes, which are reported with 0.
  Report(kFxMsgControlChange, 1);
  Report(kFxMsgValueUpdate, 0);
  EndDialog(IDCANCEL);
}

// IDOK and IDCANCEL have no case here and go on to the base class.
bool CFxDialog::OnCommand(int id, int code, HWND control) {
  switch (id) {
    case kIdClear: OnClearSettings(); return true;
    case kIdLoad: OnLoadSettings(); return true;
    case kIdSave: OnSaveSettings(); return true;
    case kIdApply: OnApply(); return true;
    case kIdUndo: OnUndo(false); return true;
    case kIdRedo: OnUndo(true); return true;
    case kIdHelp: OpenHelpPage(1, 0, 0); return true;
    default: return winui::Dialog::OnCommand(id, code, control);
  }
}

// Replaces the parameters with the host's block, keeping the selection only while its parameter is
// still keyframed.
void CFxDialog::OnHostData(const void* block) {
  if (!effect_ || !block) return;
  const int selected = effect_->GetSelectedParamID();
  effect_->LoadParamBlock(block, nullptr, 0);
  if (!effect_->IsKeyframed(selected) && effect_->GetParamID(0)) effect_->SelectParam(-1);
  effect_->RefreshAll(true);
  effect_->OnControlNotify(2, 0);
  for (CFxCompanion* c : {graph_.get(), navigator_.get(), preview_.get()})
    if (c->hwnd()) c->Refresh(kFxMsgValueUpdate);
  // The first block replaces the snapshot from OnInitDialog, so undo can't go back past the host's
  // values. Later blocks add no entry.
  if (!historyStarted_) {
    history_.Reset();
    PushHistory();
    historyStarted_ = 1;
  }
}

// Same steps and order as OnFrameUpdate with no part left out.
void CFxDialog::OnHostRefresh(int) {
  if (closing_ || !effect_) return;
  graph_->Refresh(kFxMsgFrameUpdate);
  navigator_->Refresh(kFxMsgFrameUpdate);
  effect_->RefreshAll(true);
  preview_->Refresh(kFxMsgFrameUpdate);
}

bool CFxDialog::PreTranslateMessage(MSG* msg) {
  // Swallowed because a space would otherwise press whichever button has the focus.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_SPACE) return true;
  if (msg->message == WM_HOTKEY) {
    switch (msg->wParam) {
      case 0: OnUndo(false); return true;
      case 1: OnUndo(true); return true;
      case 2:
        if (effect_ && effect_->OnControlNotify(1, 0)) preview_->Refresh(kFxMsgValueUpdate);
        return true;
      default: break;
    }
  }
  // The tooltip has to see mouse messages before they are dispatched to the controls.
  if (effect_) {
    SyncTooltips();
    if (tooltip_.hwnd()) tooltip_.RelayEvent(msg);
  }
  return winui::Dialog::PreTranslateMessage(msg);
}

void CFxDialog::SyncTooltips() {
  if (effect_ && tooltip_.hwnd()) tooltip_.Follow(effect_->Tooltips, tooltipState_);
}

// The Help button passes context 1, F1 passes 0. With program folder C:\Fx the page opens from
// C:\Fx\help\, which is also the working folder; no page name means nothing opens.
void CFxDialog::OpenHelpPage(int context, int x, int y) {
  if (!effect_ || FxProgramFolder.empty() || !openHelp) return;
  const std::string folder = FxProgramFolder + "\\help" + "\\";
  char page[MAX_PATH + 1] = {};
  if (effect_->GetHelpPage(page, context, x, y) && page[0]) openHelp(folder + page, folder);
}
