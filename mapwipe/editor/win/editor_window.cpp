/*
 * Runs the wipe's editor dialog: it builds the preview, transport, graph and control panes around
 * one effect and keeps them in step. Panes and controls send it messages carrying a sender number;
 * the handlers update the effect, refresh the other views and report to the parent window.
 * Committed changes are saved as parameter blocks in a history, which undo and redo load back. The
 * tab state must be read before the effect's controls are deleted, so window destruction and the
 * destructor share one routine that runs once.
 */
#include "mapwipe/editor/win/editor_window.h"

#include <shellapi.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "mapwipe/editor/editor_rules.h"
#include "mapwipe/editor/win/stand_in_panes.h"
#include "mapwipe/effect/program.h"
#include "mapwipe/effect/wipe.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {

namespace {

using namespace fx::regvalues;

constexpr int kSnapshotBytes = 0x8000;
constexpr double kStartProgress = 0.49999999;
constexpr int kTabStateParam = 52;

// 1252 and 1253 are also the ids of the tab dialog's own buttons, whose clicks arrive as a tab
// request with action 2 or 3 and not as a command.
enum : int {
  kIdLogo = 1207, kIdUndo = 1252, kIdRedo = 1253, kIdApply = 1226, kIdLoad = 1054, kIdSave = 1055,
  kIdClear = 1122, kIdTipText = 1275, kIdNextTip = 1278, kIdMoreInfo = 1279
};

// The buttons in binding order, with their pictures (up, down, focus,
// disabled; 0 none) and the label shown while a picture is missing.
struct ButtonRow {
  // A row's index here is also its index in buttons_, so the order and number of rows must match
  // that array.
  int id;
  int up, down, focus, disabled;
  const char* label;
};
// clang-format off
constexpr ButtonRow kButtons[] = {
    {kIdNextTip,  365, 366, 0, 368, "Next Tip >>"},
    {kIdMoreInfo, 291, 292, 0,   0, "More Info"},
    {kIdRedo,     365, 366, 0, 368, "Redo"},
    {kIdUndo,     363, 364, 0, 367, "Undo"},
    {kIdLogo,     301,   0, 0,   0, "Vovivazo"},
    {kIdApply,    296, 325, 0,   0, "OK"},
    {IDCANCEL,    297, 321, 0,   0, "Cancel"},
    {kIdSave,     299, 324, 0,   0, "S"},
    {kIdLoad,     298, 323, 0,   0, "L"},
    {kIdClear,    300, 322, 0,   0, "C"},
};

// Undo, Redo and the logo have no tip. A row whose control is absent is passed over when the tips
// are added.
constexpr struct { int id; const char* text; } kTips[] = {
    {kIdLoad,     "Load existing settings"},
    {kIdSave,     "Save current settings"},
    {kIdClear,    "Clear settings"},
    {kIdApply,    "Apply current settings"},
    {IDCANCEL,    "Exit without changes"},
    {kIdNextTip,  "Next tip>>"},
    {kIdMoreInfo, "Learn more (Help)"},
};

// Context help ids of the buttons (the window and its panes are set apart).
constexpr struct { int id; DWORD help; } kHelpIds[] = {
    {kIdLogo, 16}, {kIdLoad, 17}, {kIdSave, 20}, {kIdClear, 18}, {IDCANCEL, 18}, {kIdApply, 18},
};

// The picture-in-picture parameters Reset (command 5) restores.
constexpr int kPipParams[] = {18, 19, 20, 21, 22, 40, 41, 42};
// clang-format on

static_assert(sizeof kButtons / sizeof kButtons[0] == 10);

// A missing value leaves `out` untouched, so the caller's present value serves as the default.
bool ReadInt(const char* name, int& out) {
  uint32_t v = 0;
  if (!RegReadDword(name, &v)) return false;
  out = static_cast<int>(v);
  return true;
}

int CaptionHeight() { return EditorCaptionHeight(GetSystemMetrics(SM_CYCAPTION)); }

}  // namespace

CFxDialog::CFxDialog()
    : winui::Dialog(kTemplate),
      preview_(MakePreviewPane()),
      transport_(MakeTransportPane()),
      graph_(MakeGraphPane()),
      settings_(std::make_unique<SettingsCommands>(*this)) {
  EditorOptions& options = Options();
  ReadInt("Tooltips", options.Tooltips);
  ReadInt("ConfirmDelete", options.ConfirmDelete);
  // The top bit of GetKeyState says the key is down; the lowest bit is the toggle state and must
  // not count.
  keyDown = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
  openHelp = [](const std::string& page, const std::string& folder) {
    ShellExecuteA(nullptr, "open", page.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
  };
  SetKeyHotKeys(true);

  // Wraps the handlers so that once closing_ is set a message is still answered with 1 but does
  // nothing. Controls can send messages while they are being torn down.
  auto editorMessage = [this](UINT msg, std::function<void(WPARAM, LPARAM)> handler) {
    OnMessage(msg, [this, handler](WPARAM w, LPARAM l) {
      if (!closing_) handler(w, l);
      return LRESULT{1};
    });
  };
  editorMessage(kMsgParamNotify, [this](WPARAM w, LPARAM l) { OnParamNotify(w, l); });
  editorMessage(kMsgSelection, [this](WPARAM w, LPARAM) { OnSelectionChanged(w); });
  editorMessage(kMsgIdle, [](WPARAM, LPARAM) {});
  editorMessage(kMsgTime, [this](WPARAM w, LPARAM l) { OnTimeChanged(w, l); });
  editorMessage(kMsgKeyCommand,
                [this](WPARAM w, LPARAM l) { OnKeyCommand(static_cast<int>(w), static_cast<int>(l)); });
  editorMessage(kMsgTabRequest, [this](WPARAM w, LPARAM l) { OnTabCommand(w, l); });
  editorMessage(kMsgCommit, [this](WPARAM, LPARAM l) { OnParamsCommitted(l); });

  // The place is remembered at every move, because the destructor stores it when the window may
  // already be gone.
  OnMessage(WM_MOVE, [this](WPARAM, LPARAM) {
    const LRESULT r = Default();
    window_ = WindowRect();
    return r;
  });
  OnMessage(WM_HELP, [this](WPARAM, LPARAM lp) {
    OnHelpInfo(reinterpret_cast<const HELPINFO*>(lp));
    return LRESULT{1};
  });
  OnMessage(WM_SETCURSOR, [this](WPARAM wp, LPARAM lp) {
    SyncTooltips();
    // For WM_SETCURSOR the high word of lParam is the mouse message that caused it and wParam is
    // the window under the cursor.
    if (tooltip_.hwnd()) tooltip_.RelayCursorMove(hwnd(), HIWORD(lp), reinterpret_cast<HWND>(wp));
    return Default();
  });
  // Child windows still exist during WM_DESTROY, so the tab state can be read here before the
  // controls go.
  OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) {
    const LRESULT r = Default();
    StoreTabStateAndDeleteControls();
    return r;
  });
}

CFxDialog::~CFxDialog() {
  RegWriteDword("DialogX", static_cast<uint32_t>(StoredCoordinate(window_.left)));
  RegWriteDword("DialogY", static_cast<uint32_t>(StoredCoordinate(window_.top)));
  RegWriteDword("Tip", static_cast<uint32_t>(tip_));
  settings_->WriteRecent();
  // Set before the controls are deleted, so that messages sent by the deletion no longer reach the
  // handlers. The window is destroyed last.
  closing_ = 1;
  StoreTabStateAndDeleteControls();
  Destroy();
}

bool CFxDialog::Create(HWND parent) {
  // Set before the base class creates the window, since OnInitDialog runs during creation and work
  // started there may already report to the parent.
  parent_ = parent;
  return winui::Dialog::Create(parent);
}

// Null both without an effect and when the effect is of another type.
CFxYM* CFxDialog::Effect() { return dynamic_cast<CFxYM*>(effect_); }

void CFxDialog::StopPlayback() { transport_->SetPlaying(0); }

void CFxDialog::RefreshViews(int reason) { RefreshAllPanes(reason); }

void CFxDialog::RefreshAllPanes(int reason) {
  graph_->Refresh(reason);
  transport_->Refresh(reason);
  preview_->Refresh(reason);
}

void CFxDialog::Report(WPARAM wp) { Report(kMsgParamNotify, wp); }

void CFxDialog::Report(UINT msg, WPARAM wp) {
  if (parent_) SendMessageA(parent_, msg, wp, 0);
}

void CFxDialog::PlaceOnDesktop(int caption) {
  RECT d;
  HWND desktop = GetDesktopWindow();
  if (!desktop || !GetWindowRect(desktop, &d)) return;
  int x = 64, y = 64;
  // Both coordinates have to be stored. If "DialogX" is missing, "DialogY" is not read and the
  // position counts as not stored.
  const bool stored = ReadInt("DialogX", x) && ReadInt("DialogY", y);
  const EditorPoint p = EditorPosition(stored, x, y, {d.left, d.top, d.right, d.bottom});
  Move(p.x, p.y, kEditorNarrowWidth, caption + kEditorHeightBelowCaption);
}

// Builds the editor in a fixed order: the window is placed, the panes made, the buttons attached,
// then the effect's controls created, which can already call back for the layout. The first
// snapshot comes after the start progress is set.
BOOL CFxDialog::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  PlaceOnDesktop(CaptionHeight());
  window_ = WindowRect();
  SetText("Vovivazo 2.5 PRO");

  preview_->SetPreviewRect(2, 2, 244, 184);
  preview_->SetEffect(effect_);
  preview_->CreateIn(hwnd());
  transport_->CreateIn(hwnd());
  transport_->SetEffect(effect_);
  if (HWND w = transport_->Window()) MoveWindow(w, 2, 189, 244, 18, TRUE);
  transport_->Refresh(kRefreshTime);
  graph_->SetEffect(effect_);
  graph_->CreateIn(hwnd());
  if (HWND w = graph_->Window()) MoveWindow(w, 2, 209, 414, 166, TRUE);
  graph_->UpdateRanges();

  // Without a stored value wide_ keeps what it had; any nonzero value then becomes 1.
  ReadInt("WideUI", wide_);
  wide_ = wide_ ? 1 : 0;
  for (int i = 0; i < kButtonCount; ++i) {
    buttons_[i].label = kButtons[i].label;
    buttons_[i].AttachChild(hwnd(), kButtons[i].id);
  }
  if (effect_) {
    // The tab dialog asks for the layout (1030 action 1) as it is made.
    effect_->CreateControls(hwnd(), 252, 2);
    effect_->SetProgress(kStartProgress);
    effect_->RefreshAll(1);
  }
  // Without a tab dialog nobody asked: the stored layout.
  if (!layoutApplied_) ApplyLayout(wide_);

  preview_->Refresh(kRefreshSelection);
  transport_->UpdateTimeText();
  for (int i = 0; i < kButtonCount; ++i) {
    const ButtonRow& b = kButtons[i];
    if (buttons_[i].hwnd()) buttons_[i].LoadBitmaps(Module(), b.up, b.down, b.focus, b.disabled);
  }
  // Puts the starting values into the history before the first edit and sets the undo and redo
  // buttons to match.
  Snapshot();
  if (tooltip_.Create(hwnd())) {
    tooltip_.Activate(true);
    for (const auto& t : kTips)
      if (HWND w = Item(t.id)) tooltip_.AddTool(w, t.text);
  }
  settings_->ReadRecent();

  SetWindowContextHelpId(hwnd(), 1);
  // The casts give both pointers the common pane type, which the braced list needs to have one
  // element type.
  for (EditorPane* pane : {static_cast<EditorPane*>(preview_.get()), static_cast<EditorPane*>(transport_.get())})
    if (HWND w = pane->Window()) SetWindowContextHelpId(w, 2);
  if (HWND w = graph_->Window()) SetWindowContextHelpId(w, 3);
  for (const auto& h : kHelpIds)
    if (HWND w = Item(h.id)) SetWindowContextHelpId(w, h.help);
  return TRUE;
}

// Reached from the tab dialog's request, from command 25 and from OnInitDialog when nobody asked.
// The flag set here is what tells OnInitDialog. The window changes size but not position, and
// controls that do not exist are skipped.
void CFxDialog::ApplyLayout(int wide) {
  const int caption = CaptionHeight();
  wide_ = wide ? 1 : 0;
  layoutApplied_ = true;
  SetWindowPos(hwnd(), nullptr, 0, 0, wide_ ? kEditorWideWidth : kEditorNarrowWidth,
               caption + kEditorHeightBelowCaption, SWP_NOZORDER | SWP_NOMOVE);
  EditorPlace places[kEditorPlaceCount];
  EditorLayout(wide_ != 0, places);
  for (const EditorPlace& p : places)
    if (HWND c = Item(p.id)) MoveWindow(c, p.x, p.y, p.width, p.height, TRUE);
}

// False means no effect or no memory. A block of size 0 is not pushed but still counts as success,
// so OnParamsCommitted reports to the parent even then.
bool CFxDialog::Snapshot() {
  if (!effect_) return false;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kSnapshotBytes]);
  if (!buffer) return false;
  const int size = effect_->SaveParamBlock(buffer.get(), nullptr, 0);
  if (size > 0) history_.Push(buffer.get(), size);
  UpdateUndoButtons();
  return true;
}

// There are two pairs of buttons, the editor's own and the tab dialog's, and both must show the
// same state.
void CFxDialog::UpdateUndoButtons() {
  if (!effect_) return;
  const int undo = history_.GetUndoCount() != 0 ? 1 : 0, redo = history_.GetRedoCount() != 0 ? 1 : 0;
  EnableWindow(Item(kIdUndo), undo);
  effect_->EnableUndoButton(undo);
  EnableWindow(Item(kIdRedo), redo);
  effect_->EnableRedoButton(redo);
}

// After a block is loaded the selected parameter may no longer be keyframed; the first listed one
// is then selected, or nothing changes if the list gives id 0. Callers make sure there is an
// effect.
void CFxDialog::Reselect(int selected) {
  if (effect_->IsKeyframed(selected)) return;
  if (const int first = effect_->GetParamID(0)) effect_->SelectParam(first);
}

void CFxDialog::StoreTabStateAndDeleteControls() {
  // Once: after the controls are gone the state reads -1 and would wipe the stored one.
  if (!effect_ || controlsDeleted_) return;
  controlsDeleted_ = true;
  if (uint8_t* buffer = effect_->GetValueBuffer(kTabStateParam)) {
    const int32_t state = effect_->GetTabState();
    // Copied as bytes, because a byte buffer need not be aligned for a 32-bit write.
    std::memcpy(buffer, &state, sizeof state);
    effect_->SyncParamValue(kTabStateParam, 0);
  }
  effect_->DeleteControls();
}

// Takes in values from outside, so unlike OnUndo it does not report back to the parent. The
// selection is read before loading, as the load may change it.
void CFxDialog::OnHostData(const void* block) {
  if (!effect_ || !block) return;
  const int selected = effect_->GetSelectedParamID();
  effect_->LoadParamBlock(block, nullptr, 0);
  Reselect(selected);
  effect_->RefreshAll(1);
  for (EditorPane* pane : {static_cast<EditorPane*>(graph_.get()), static_cast<EditorPane*>(transport_.get()),
                           static_cast<EditorPane*>(preview_.get())})
    if (pane->Window()) pane->Refresh(kRefreshSelection);
}

void CFxDialog::OnHostRefresh(int) {
  // Called directly and not through a message, so it has to check closing_ itself.
  if (closing_ || !effect_) return;
  graph_->Refresh(kRefreshTime);
  transport_->Refresh(kRefreshTime);
  effect_->RefreshAll(1);
  preview_->Refresh(kRefreshTime);
}

void CFxDialog::OnParamNotify(WPARAM sender, LPARAM lp) {
  // Cutting lParam to 32 bits turns the top bit into the sign: 0x80000004 becomes negative and is
  // a command, while 0 and above are parameter ids.
  const int32_t id = static_cast<int32_t>(lp);
  if (effect_ && id >= 0) {
    // Senders 3 and 5 changed the parameter they name, so that one is synced and the parent told.
    // For other senders the selected parameter is synced instead, with 1, and nothing is reported.
    if (sender == 3 || sender == 5) {
      effect_->SyncParamValue(id, 0);
      Report(0);
    } else {
      effect_->SyncParamValue(effect_->GetSelectedParamID(), 1);
    }
    settings_->EmptySectionOf(id);
  } else if (effect_) {
    const int n = static_cast<int>(static_cast<uint32_t>(id) & 0x7FFFFFFFu);
    switch (n) {
      // Commands 6 to 11 become section numbers 0 to 5.
      case 6: case 7: case 8: case 9: case 10: case 11: settings_->OnSectionPreset(n - 6); break;
      case 25: ApplyLayout(wide_); break;
      case 4: preview_->UpdateHandles(); break;
      case 13:
        transport_->SetTimeInFrames(Options().TimeInFrames & 1);
        transport_->UpdateTimeText();
        break;
      // The zoom runs through 0, 1, 2, 3 and back to 0, as (3 + 1) & 3 is 0.
      case 12: preview_->SetZoom((preview_->GetZoom() + 1) & 3); break;
      case 5:
        for (int p : kPipParams) effect_->RestoreSaved(p);
        effect_->RefreshAll(1);
        // The snapshot is taken after the values are restored, so the reset is a step of its own
        // in the history.
        Snapshot();
        Report(0);
        break;
      case 1: case 19: settings_->OnDefaultFile(n); break;
      default: break;
    }
  }
  // The graph sends as 1 and the transport as 2, and neither is refreshed by its own message.
  // Sender 5 gets the preview's live refresh, and 4 and 6 leave the preview alone.
  if (sender != 1) graph_->Refresh(kRefreshValues);
  if (sender != 2) transport_->Refresh(kRefreshValues);
  if (sender == 5)
    preview_->Refresh(kRefreshLive);
  else if (sender != 4 && sender != 6)
    preview_->Refresh(kRefreshValues);
}

void CFxDialog::OnSelectionChanged(WPARAM sender) {
  if (effect_) settings_->EmptySectionOf(effect_->GetSelectedParamID());
  if (sender != 1) graph_->Refresh(kRefreshSelection);
  if (sender != 2) transport_->Refresh(kRefreshSelection);
  if (effect_) effect_->SyncParamValue(effect_->GetSelectedParamID(), 1);
  if (sender != 4) preview_->Refresh(kRefreshSelection);
}

void CFxDialog::OnTimeChanged(WPARAM sender, LPARAM lp) {
  // The transport sends lParam 1 while playing with control updates off; only the preview follows
  // then, and the other views catch up when playback stops.
  if (sender == 2 && lp == 1) {
    preview_->Refresh(kRefreshTime);
    return;
  }
  if (sender != 1) graph_->Refresh(kRefreshTime);
  // Frames coming from the transport skip the refresh of the effect's controls as well as that of
  // the bar itself.
  if (sender != 2) {
    transport_->Refresh(kRefreshTime);
    if (effect_) effect_->RefreshAll(1);
  }
  if (sender != 4) preview_->Refresh(kRefreshTime);
}

void CFxDialog::OnKeyCommand(int id, int action) {
  if (!effect_) return;
  // Read first because action 4 moves the selection, and the section to empty is that of the
  // parameter selected before.
  const int selected = effect_->GetSelectedParamID();
  auto selectFirst = [&] {
    if (const int first = effect_->GetParamID(0)) effect_->SelectParam(first);
  };
  switch (action) {
    case 1:
      effect_->SelectParam(id);
      effect_->RefreshAll(1);
      break;
    case 2:
      if (effect_->GetParamID(0)) {
        selectFirst();
        effect_->RefreshAll(1);
      }
      break;
    case 3:
      effect_->SetKeyMode(id, 3);
      effect_->RefreshAll(1);
      break;
    case 4:
      effect_->SetKeyMode(id, 4);
      selectFirst();
      effect_->RefreshAll(1);
      effect_->SyncParamValue(id, 0);
      settings_->EmptySectionOf(selected);
      break;
    case 5: transport_->SetPlaying(0); break;
    case 6:
      // Set before the report, so the request is already in place when the parent handles the
      // message.
      hostPositionRequest = 1;
      Report(0);
      break;
    default: break;
  }
  RefreshAllPanes(kRefreshSelection);
}

// Action 1 carries the wanted width in lParam, nonzero for wide; 2 is undo and 3 is redo.
void CFxDialog::OnTabCommand(WPARAM action, LPARAM lp) {
  switch (action) {
    case 1: ApplyLayout(static_cast<int>(lp)); break;
    case 2: OnUndo(false); break;
    case 3: OnUndo(true); break;
    default: break;
  }
}

void CFxDialog::OnParamsCommitted(LPARAM lp) {
  // Negative values are commands and not parameters, so they add no step to the history.
  if (static_cast<int32_t>(lp) < 0) return;
  if (!Snapshot()) return;
  Report(0);
}

// Loads the neighbouring block and tells the parent, but takes no snapshot, since that would add
// the step just undone as a new one.
void CFxDialog::OnUndo(bool redo) {
  if (!effect_) return;
  if (redo ? history_.GetRedoCount() == 0 : history_.GetUndoCount() == 0) return;
  const uint8_t* block = redo ? history_.Redo() : history_.Undo();
  // Taking a block moves the position in the history, so the buttons are updated even when no
  // block comes back.
  UpdateUndoButtons();
  if (!block) return;
  const int selected = effect_->GetSelectedParamID();
  effect_->LoadParamBlock(block, nullptr, 0);
  Reselect(selected);
  effect_->RefreshAll(1);
  RefreshAllPanes(kRefreshSelection);
  Report(0);
}

void CFxDialog::OnApply() {
  if (effect_) effect_->SaveOptions();
  transport_->SetPlaying(0);
  Report(kMsgSelection, 0);
  // Calls the base class directly, because this class's own OnOK does nothing.
  winui::Dialog::OnOK();
}

// Enter reaches a dialog as IDOK; the editor closes only through Apply or
// Cancel, which tell the panel.
void CFxDialog::OnOK() {}

void CFxDialog::OnCancel() {
  if (Options().ConfirmExit &&
      prompt().Ask("Exit Without Changes?", "Warning!", fx::PromptButtons::OkCancel) != fx::PromptAnswer::Ok)
    return;
  transport_->SetPlaying(0);
  // This report with 1 goes out before the closing message and is what tells cancelling from
  // applying, which sends only the latter.
  Report(1);
  Report(kMsgSelection, 0);
  winui::Dialog::OnCancel();
}

void CFxDialog::OnLogo() {
  prompt().Ask("Vovivazo 2.5: gradient wipes steered by veskers, for Reriz.", "Vovivazo", fx::PromptButtons::Ok);
  preview_->Refresh(kRefreshSelection);
}

void CFxDialog::OnNextTip() {
  tip_ = NextTipIndex(tip_);
  SetDlgItemTextA(hwnd(), kIdTipText, kEditorTips[tip_].text);
}

// An empty result means there is no help to open, and both callers return on it.
std::string CFxDialog::HelpFolder() const { return ProgramFolder.empty() ? std::string() : ProgramFolder + "\\Help\\"; }

void CFxDialog::OnMoreInfo() {
  const std::string folder = HelpFolder();
  if (folder.empty()) return;
  // The index is written back, so Next Tip carries on from the tip whose page was opened.
  tip_ = TipIndexToOpen(tip_);
  if (openHelp) openHelp(folder + kEditorTips[tip_].page, folder);
}

void CFxDialog::OnHelpInfo(const HELPINFO* info) {
  const std::string folder = HelpFolder();
  if (folder.empty() || !info) return;
  POINT p = info->MousePos;
  // HELPINFO gives the mouse in screen coordinates, while the page is chosen by the place within
  // the client area.
  ScreenToClient(hwnd(), &p);
  const RECT client = ClientRect();
  const char* page = EditorHelpPage(static_cast<uint32_t>(info->dwContextId), p.x, p.y, client.right - client.left,
                                    keyDown && keyDown(VK_F1));
  if (page && openHelp) openHelp(folder + page, folder);
}

bool CFxDialog::PreTranslateMessage(MSG* msg) {
  // Swallows the space key before it reaches a control, as it would otherwise press the focused
  // button.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_SPACE) return true;
  // Ctrl+Z and Ctrl+X, as the message hook delivers them.
  if (msg->message == WM_HOTKEY && (msg->wParam == 0 || msg->wParam == 1)) {
    // Hot key 0 undoes and 1 redoes; other hot keys go on to the base class.
    OnUndo(msg->wParam == 1);
    return true;
  }
  SyncTooltips();
  if (tooltip_.hwnd()) tooltip_.RelayEvent(msg);
  return winui::Dialog::PreTranslateMessage(msg);
}

void CFxDialog::SyncTooltips() {
  if (tooltip_.hwnd()) tooltip_.Follow(Options().Tooltips, tooltipsShown_);
}

bool CFxDialog::OnCommand(int id, int code, HWND control) {
  // Buttons can send notifications other than clicks, and Undo and Redo must not act on those. A
  // double click counts, so quick presses are not lost.
  const bool click = code == BN_CLICKED || code == BN_DOUBLECLICKED;
  switch (id) {
    case kIdClear: settings_->OnClear(); return true;
    case kIdLoad: settings_->OnLoad(); return true;
    case kIdSave: settings_->OnSave(); return true;
    case kIdApply: OnApply(); return true;
    case kIdUndo:
      if (click) OnUndo(false);
      return true;
    case kIdRedo:
      if (click) OnUndo(true);
      return true;
    case kIdLogo: OnLogo(); return true;
    case kIdMoreInfo: OnMoreInfo(); return true;
    case kIdNextTip: OnNextTip(); return true;
    // Cancel has no case of its own and goes to the base class with the ids not listed here.
    default: return winui::Dialog::OnCommand(id, code, control);
  }
}

}  // namespace mapwipe
