// The wipe's editor window under Wine, driven by its messages with the
// stand-in panes, a stand-in panel that records the reports, and the
// registry in memory.
#include "mapwipe/editor/win/editor_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mapfx/core/win/tests/win/live_allocations.h"
#include "mapwipe/editor/editor_rules.h"
#include "mapwipe/editor/win/stand_in_panes.h"
#include "mapwipe/effect/program.h"
#include "mapwipe/effect/wipe.h"
#include "platform/base/le.h"
#include "platform/base/prompt.h"
#include "platform/regvalues/reg_values.h"
#include "platform/winui/tests/win/pump.h"

namespace mapwipe {
namespace {

using winui::testing::Pump;

// The wipe with a tab dialog's answers: a tab state that reads -1 once the
// controls are deleted, and the undo and redo switches recorded.
class TestWipe : public CFxYM {
 public:
  int GetTabState() override { return controlsMade ? tabState : -1; }
  // The base is not called, so no real tab dialog appears. The call just answers 1 and sets
  // controlsMade, and from then on GetTabState gives the value a test put into tabState.
  int CreateControls(HWND, int, int) override { return controlsMade = 1; }
  void DeleteControls() override {
    CFxYM::DeleteControls();
    controlsMade = 0;
  }
  void EnableUndoButton(int on) override { undo = on; }
  void EnableRedoButton(int on) override { redo = on; }

  // The buffer starts at the largest block size and is then cut to the length SaveParamBlock
  // returns. Two results compare equal only if both length and bytes agree, which is how the undo
  // tests see whether the effect changed.
  std::vector<uint8_t> Block() {
    std::vector<uint8_t> b(kFxParamBlockMax);
    b.resize(static_cast<size_t>(SaveParamBlock(b.data(), nullptr, 0)));
    return b;
  }
  // Writes into the effect behind the editor's back: no message is sent and no undo step is
  // recorded. A test has to send kMsgParamNotify or kMsgCommit itself afterwards.
  void SetDouble(int id, double v) {
    fx::le::PutF64(GetValueBuffer(id), v);
    SyncParamValue(id, 0);
  }
  // Eight zeroed bytes leave room for a parameter as wide as a double; the integer is read from
  // the first four.
  int32_t Int(int id) {
    uint8_t v[8] = {};
    GetParamValue(id, 0, v);
    return fx::le::I32(v);
  }

  // undo and redo start at -1, so a 0 proves that the editor switched the button off rather than
  // never touching it.
  int controlsMade = 0, tabState = 0, undo = -1, redo = -1;
};

// Stands in for the panel: records what the editor reports.
class Panel : public winui::Window {
 public:
  // The handler captures m by value because it runs long after the loop has ended. Both messages
  // carry their meaning in wParam, and lParam is checked to be 0 on each one.
  Panel() {
    CreateEx(0, "", "panel", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
    for (UINT m : {UINT{kMsgParamNotify}, UINT{kMsgSelection}})
      OnMessage(m, [this, m](WPARAM w, LPARAM l) {
        got.push_back({m, static_cast<int>(w)});
        EXPECT_EQ(l, 0);
        return LRESULT{0};
      });
  }
  // Kept in order of arrival, so a test can check the sequence as well as the content. Tests clear
  // it before a step whose reports they compare.
  std::vector<std::pair<UINT, int>> got;
};

class EditorWindow : public ::testing::Test {
 protected:
  // The memory registry has to be in place before a window opens, since the editor takes its
  // corner and its wide layout from there. Options() is shared by the whole process and is reset
  // here and in TearDown, so that no test inherits another's settings.
  void SetUp() override {
    fx::regvalues::Configure(kWipeRegistryKey, &registry);
    Options() = EditorOptions{};
    effect = std::make_unique<TestWipe>();
  }
  // The order matters. The editor goes first: it was given the effect by pointer and the panel as
  // its parent, and its destructor still writes its corner to the registry. The registry is
  // therefore detached last.
  void TearDown() override {
    dlg.reset();
    panel.reset();
    effect.reset();
    ProgramFolder.clear();
    Options() = EditorOptions{};
    fx::regvalues::Configure(nullptr, nullptr);
  }
  void Dword(const char* name, uint32_t v) { fx::regvalues::RegWriteDword(name, v); }
  // The result of the read is not checked. The marker keeps a read that leaves v alone from
  // passing for a stored 0.
  uint32_t ReadDword(const char* name) {
    uint32_t v = 0xDEADBEEF;
    fx::regvalues::RegReadDword(name, &v);
    return v;
  }
  // The effect and the prompt are handed over before Create. A second call replaces the panel
  // before the old editor, so a test that opens twice closes dlg first. The ASSERT leaves only
  // this helper, not the calling test.
  void Open(bool show = true) {
    panel = std::make_unique<Panel>();
    dlg = std::make_unique<CFxDialog>();
    dlg->SetEffect(effect.get());
    dlg->SetPrompt(&answer);
    ASSERT_TRUE(dlg->Create(panel->hwnd()));
    if (show) dlg->Show(SW_SHOW);
    Pump();
  }
  LRESULT Send(UINT m, WPARAM w, LPARAM l) { return SendMessageA(dlg->hwnd(), m, w, l); }
  // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points gives it in
  // the editor's client area, so the expected numbers hold wherever the window stands.
  RECT ChildRect(int id) {
    RECT r;
    GetWindowRect(dlg->Item(id), &r);
    MapWindowPoints(nullptr, dlg->hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  StandInPreview& preview() { return static_cast<StandInPreview&>(dlg->preview()); }
  StandInTransport& transport() { return static_cast<StandInTransport&>(dlg->transport()); }
  StandInGraph& graph() { return static_cast<StandInGraph&>(dlg->graph()); }
  int Caption() { return EditorCaptionHeight(GetSystemMetrics(SM_CYCAPTION)); }

  fx::regvalues::MemoryBackend registry;
  // Declared ahead of dlg, so it is still there when dlg is destroyed.
  fx::FixedPrompt answer{fx::PromptAnswer::Ok};
  std::unique_ptr<TestWipe> effect;
  std::unique_ptr<Panel> panel;
  std::unique_ptr<CFxDialog> dlg;
};

TEST_F(EditorWindow, OpensWherePlacedOrCentredAndStoresItsCorner) {
  RECT desk;
  GetWindowRect(GetDesktopWindow(), &desk);
  // First start: centred on a desktop wider than 800, at y 40, narrow.
  Open();
  RECT w = dlg->WindowRect();
  const int deskWidth = desk.right - desk.left;
  // On a desktop 1024 wide the left edge is (1024 - 780) / 2 = 122; at 800 or less it is fixed at
  // 64.
  EXPECT_EQ(w.left, deskWidth > 800 ? (deskWidth - 780) / 2 : 64);
  EXPECT_EQ(w.top, 40);
  EXPECT_EQ(w.right - w.left, kEditorNarrowWidth);
  EXPECT_EQ(w.bottom - w.top, Caption() + kEditorHeightBelowCaption);
  char caption[64] = {};
  GetWindowTextA(dlg->hwnd(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Vovivazo 2.5 PRO");
  // Closing left of the desktop stores 0.
  MoveWindow(dlg->hwnd(), -5, 30, w.right - w.left, w.bottom - w.top, TRUE);
  Pump();
  // The corner is written while the editor is destroyed, so the registry is read only after this.
  // The left edge of -5 comes back as 0, the top of 30 unchanged.
  dlg.reset();
  EXPECT_EQ(ReadDword("DialogX"), 0u);
  EXPECT_EQ(ReadDword("DialogY"), 30u);
  EXPECT_EQ(ReadDword("Tip"), 0u);

  // A stored corner beyond the desktop is pulled back 32 pixels inside.
  Dword("DialogX", static_cast<uint32_t>(desk.right + 500));
  Dword("DialogY", static_cast<uint32_t>(desk.bottom + 500));
  Open();
  w = dlg->WindowRect();
  // With a desktop 1024 wide, the stored 1524 becomes 992, which leaves a strip of the window to
  // grab.
  EXPECT_EQ(w.left, desk.right - 32);
  EXPECT_EQ(w.top, desk.bottom - 32);
}

// In kMsgTabRequest a wParam of 1 asks for a layout and lParam says whether it is wide. Any
// non-zero value counts as wide, hence the row with 5. The apply button keeps its left edge 39
// pixels short of the window's width (886 - 847, 655 - 616), and the picture takes up the whole
// difference: 239 - 8 = 886 - 655 = 231.
TEST_F(EditorWindow, LayoutRequestSizesTheWindowAndPlacesTheRow) {
  Open();
  const int height = Caption() + kEditorHeightBelowCaption;
  struct Case {
    int wide, width, apply, picture;
  } cases[] = {{1, 886, 847, 239}, {0, 655, 616, 8}, {5, 886, 847, 239}};
  for (const Case& c : cases) {
    EXPECT_EQ(Send(kMsgTabRequest, 1, c.wide), 1);
    RECT w = dlg->WindowRect();
    EXPECT_EQ(w.right - w.left, c.width) << c.wide;
    EXPECT_EQ(w.bottom - w.top, height);
    EXPECT_EQ(dlg->wide(), c.wide ? 1 : 0);
    RECT apply = ChildRect(1226);
    EXPECT_EQ(apply.left, c.apply) << c.wide;
    EXPECT_EQ(apply.top, 342);
    EXPECT_EQ(apply.right - apply.left, 30);
    RECT picture = ChildRect(1206);
    EXPECT_EQ(picture.right - picture.left, c.picture) << c.wide;
  }
  // The undo, redo and tip controls stay hidden.
  for (int id : {1252, 1253, 1275, 1278, 1279}) EXPECT_FALSE(IsWindowVisible(dlg->Item(id))) << id;
  // Command 25 of a control lays out again with the current width.
  Send(kMsgTabRequest, 1, 1);
  // Squeezes the window to 300 by 300 first, so the 886 below can only come from a new layout.
  SetWindowPos(dlg->hwnd(), nullptr, 0, 0, 300, 300, SWP_NOMOVE | SWP_NOZORDER);
  // With the top bit set, lParam is a command number instead of a parameter id: 0x80000019 is
  // command 25, while a plain 36 is parameter 36.
  Send(kMsgParamNotify, 3, static_cast<LPARAM>(0x80000000u + 25));
  EXPECT_EQ(dlg->WindowRect().right - dlg->WindowRect().left, 886);
}

// No layout request is sent here, so the stored value alone decides. It has to be written before
// Open.
TEST_F(EditorWindow, WideLayoutFromTheRegistryWithoutATabDialog) {
  Dword("WideUI", 1);
  Open();
  EXPECT_EQ(dlg->wide(), 1);
  EXPECT_EQ(dlg->WindowRect().right - dlg->WindowRect().left, kEditorWideWidth);
}

TEST_F(EditorWindow, UndoStartsDisabledAndWalksCommittedSteps) {
  Open();
  const std::vector<uint8_t> start = effect->Block();
  EXPECT_FALSE(IsWindowEnabled(dlg->Item(1252)));
  EXPECT_FALSE(IsWindowEnabled(dlg->Item(1253)));
  EXPECT_EQ(effect->undo, 0);
  EXPECT_EQ(effect->redo, 0);
  // The command is sent although the button is disabled, and the tab dialog's request follows, so
  // the handler itself must cope with an empty history: no change to the effect and no report to
  // the panel.
  Send(WM_COMMAND, 1252, 0);
  Send(kMsgTabRequest, 2, 0);
  EXPECT_EQ(effect->Block(), start);
  EXPECT_TRUE(panel->got.empty());

  effect->SetDouble(36, 12.5);
  Send(kMsgParamNotify, 3, 36);
  // The commit is posted, not sent, so nothing is recorded until Pump has run.
  PostMessageA(dlg->hwnd(), kMsgCommit, 0, 36);
  Pump();
  const std::vector<uint8_t> changed = effect->Block();
  // Stops the test here if the edit had no effect, since the undo and redo comparisons below would
  // then prove nothing.
  ASSERT_NE(changed, start);
  EXPECT_TRUE(IsWindowEnabled(dlg->Item(1252)));
  EXPECT_EQ(effect->undo, 1);
  EXPECT_EQ(effect->redo, 0);
  const std::vector<std::pair<UINT, int>> changedTwice = {{kMsgParamNotify, 0}, {kMsgParamNotify, 0}};
  EXPECT_EQ(panel->got, changedTwice);  // the edit, then the commit

  panel->got.clear();
  Send(kMsgTabRequest, 2, 0);  // the tab dialog's undo
  EXPECT_EQ(effect->Block(), start);
  EXPECT_FALSE(IsWindowEnabled(dlg->Item(1252)));
  EXPECT_TRUE(IsWindowEnabled(dlg->Item(1253)));
  EXPECT_EQ(effect->redo, 1);
  const std::vector<std::pair<UINT, int>> changedOnce = {{kMsgParamNotify, 0}};
  EXPECT_EQ(panel->got, changedOnce);
  EXPECT_EQ(graph().lastRefresh, kRefreshSelection);
  // The second of two quick clicks reaches the parent as a double click, and it has to redo just
  // as a single one does.
  Send(WM_COMMAND, MAKEWPARAM(1253, BN_DOUBLECLICKED), 0);
  EXPECT_EQ(effect->Block(), changed);

  // A command id in the commit records nothing.
  Send(kMsgCommit, 0, static_cast<LPARAM>(0x80000001u));
  EXPECT_EQ(dlg->history().GetRedoCount(), 0);
  EXPECT_NE(dlg->history().GetUndoCount(), 0);
}

TEST_F(EditorWindow, CtrlZAndCtrlXUndoAndRedo) {
  Open();
  EXPECT_TRUE(dlg->key_hot_keys());
  const std::vector<uint8_t> start = effect->Block();
  effect->SetDouble(36, 70);
  // A commit with parameter 0 records a step too; without it Ctrl+Z would have nothing to take
  // back.
  Send(kMsgCommit, 0, 0);
  const std::vector<uint8_t> changed = effect->Block();
  // What the window library's message hook delivers for Ctrl+Z and Ctrl+X.
  PostMessageA(dlg->hwnd(), WM_HOTKEY, 0, 0);
  Pump();
  EXPECT_EQ(effect->Block(), start);
  PostMessageA(dlg->hwnd(), WM_HOTKEY, 1, 0);
  Pump();
  EXPECT_EQ(effect->Block(), changed);
}

// Senders 1 and 2 leave out the graph and the transport, 4 and 6 leave out the preview, and 0 and
// 3 refresh all three. Sender 5 is the odd one: the preview is refreshed with reason 5 instead of
// 1025.
TEST_F(EditorWindow, ChangeNotificationsRefreshByTheSender) {
  Open();
  struct Case {
    WPARAM sender;
    int graph, transport, preview;  // refresh reason, 0: none
  } cases[] = {
      {0, 1025, 1025, 1025}, {1, 0, 1025, 1025}, {2, 1025, 0, 1025}, {3, 1025, 1025, 1025},
      {4, 1025, 1025, 0},    {5, 1025, 1025, 5}, {6, 1025, 1025, 0},
  };
  for (const Case& c : cases) {
    // Zero is no refresh reason, so a pane still at 0 after the message was skipped.
    graph().lastRefresh = transport().lastRefresh = preview().lastRefresh = 0;
    panel->got.clear();
    EXPECT_EQ(Send(kMsgParamNotify, c.sender, 36), 1);
    EXPECT_EQ(graph().lastRefresh, c.graph) << c.sender;
    EXPECT_EQ(transport().lastRefresh, c.transport) << c.sender;
    EXPECT_EQ(preview().lastRefresh, c.preview) << c.sender;
    // Only a control's or a live edit is a change for the panel.
    EXPECT_EQ(panel->got.size(), c.sender == 3 || c.sender == 5 ? 1u : 0u) << c.sender;
  }
}

TEST_F(EditorWindow, ControlCommandsReachTheirPanes) {
  Open();
  preview().zoom = 3;
  Send(kMsgParamNotify, 3, static_cast<LPARAM>(0x80000000u + 12));
  EXPECT_EQ(preview().zoom, 0);  // the zoom steps round
  Send(kMsgParamNotify, 3, static_cast<LPARAM>(0x80000000u + 4));
  EXPECT_EQ(preview().handleUpdates, 1);
  // The option is 3 and the pane is expected to get 1, so the value is not passed on as it stands.
  Options().TimeInFrames = 3;
  const int texts = transport().timeTextUpdates;
  Send(kMsgParamNotify, 3, static_cast<LPARAM>(0x80000000u + 13));
  EXPECT_EQ(transport().timeInFrames, 1);
  EXPECT_EQ(transport().timeTextUpdates, texts + 1);

  // Reset of the picture-in-picture parameters is a change and an undo step.
  const std::vector<uint8_t> start = effect->Block();
  // Two parameters are moved, one that the reset covers (19) and one that it must leave alone
  // (36).
  effect->SetDouble(19, 0.5);
  effect->SetDouble(36, 30);
  panel->got.clear();
  Send(kMsgParamNotify, 3, static_cast<LPARAM>(0x80000000u + 5));
  // x and x0 start from different values, so two reads that wrote nothing could not compare equal.
  double x = -1, noise = -1;
  effect->GetParamValue(19, 0, &x);
  effect->GetParamValue(36, 0, &noise);
  double x0 = -2;
  // An untouched effect supplies the default, which spares the test a number that would have to
  // follow the parameter table.
  CFxYM fresh;
  fresh.GetParamValue(19, 0, &x0);
  EXPECT_EQ(x, x0);
  EXPECT_EQ(noise, 30);  // not one of them
  const std::vector<std::pair<UINT, int>> changed = {{kMsgParamNotify, 0}};
  EXPECT_EQ(panel->got, changed);
  EXPECT_NE(dlg->history().GetUndoCount(), 0);
}

// In kMsgKeyCommand wParam is the parameter and lParam the action.
TEST_F(EditorWindow, KeyCommands) {
  Open();
  panel->got.clear();
  // 6: the next host position is wanted; the panel hears of a change.
  EXPECT_EQ(dlg->hostPositionRequest, 0);
  Send(kMsgKeyCommand, 0, 6);
  EXPECT_EQ(dlg->hostPositionRequest, 1);
  const std::vector<std::pair<UINT, int>> changed = {{kMsgParamNotify, 0}};
  EXPECT_EQ(panel->got, changed);
  EXPECT_EQ(preview().lastRefresh, kRefreshSelection);

  // 3 and 4: keyframed, then static with the first parameter selected.
  Send(kMsgKeyCommand, 36, 3);
  EXPECT_TRUE(effect->IsKeyframed(36));
  // Action 1 selects parameter 36, so that the move of the selection to the first parameter under
  // action 4 can be seen.
  Send(kMsgKeyCommand, 36, 1);
  EXPECT_EQ(effect->GetSelectedParamID(), 36);
  Send(kMsgKeyCommand, 36, 4);
  EXPECT_FALSE(effect->IsKeyframed(36));
  EXPECT_EQ(effect->GetSelectedParamID(), effect->GetParamID(0));
  // 5: playback stops.
  transport().playing = 1;
  Send(kMsgKeyCommand, 0, 5);
  EXPECT_EQ(transport().playing, 0);
  // Anything else only refreshes.
  const std::vector<uint8_t> before = effect->Block();
  panel->got.clear();
  graph().lastRefresh = 0;
  for (LPARAM action : {0, 7, -1}) Send(kMsgKeyCommand, 36, action);
  EXPECT_EQ(effect->Block(), before);
  EXPECT_TRUE(panel->got.empty());
  EXPECT_EQ(graph().lastRefresh, kRefreshSelection);
}

// Refusing the question leaves the window open and the panel uninformed. With ConfirmExit at 0
// nothing is asked: playback stops, then the panel gets kMsgParamNotify with 1, where an ordinary
// change carries 0, and only then the closing message. The restore has to arrive while the panel
// still counts the editor as open.
TEST_F(EditorWindow, CancelTellsThePanelToRestoreThenClose) {
  Options().ConfirmExit = 1;
  fx::FixedPrompt no{fx::PromptAnswer::Cancel};
  Open();
  dlg->SetPrompt(&no);
  transport().playing = 1;
  Send(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(no.last_text, "Exit Without Changes?");
  EXPECT_EQ(no.last_caption, "Warning!");
  EXPECT_TRUE(IsWindowVisible(dlg->hwnd()));
  EXPECT_TRUE(panel->got.empty());

  Options().ConfirmExit = 0;
  // The first attempt did ask, so the count starts again from 0.
  no.asked = 0;
  Send(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(no.asked, 0);
  EXPECT_FALSE(IsWindowVisible(dlg->hwnd()));
  EXPECT_EQ(transport().playing, 0);
  const std::vector<std::pair<UINT, int>> restoreThenClosed = {{kMsgParamNotify, 1}, {kMsgSelection, 0}};
  EXPECT_EQ(panel->got, restoreThenClosed);
}

// Unlike cancel, apply sends the closing message alone, with no restore before it, so the changes
// stay.
TEST_F(EditorWindow, ApplySavesTheOptionsAndCloses) {
  Open();
  Options().ShowSafe = 1;
  Send(WM_COMMAND, IDOK, 0);  // Enter: stays open, tells nobody
  EXPECT_TRUE(IsWindowVisible(dlg->hwnd()));
  EXPECT_TRUE(panel->got.empty());
  Send(WM_COMMAND, 1226, 0);
  EXPECT_FALSE(IsWindowVisible(dlg->hwnd()));
  EXPECT_EQ(ReadDword("ShowSafe"), 1u);
  const std::vector<std::pair<UINT, int>> closed = {{kMsgSelection, 0}};
  EXPECT_EQ(panel->got, closed);
}

TEST_F(EditorWindow, HelpPagesOpenFromTheHelpFolder) {
  ProgramFolder = "c:\\fx";
  Open();
  std::vector<std::string> opened;
  // Replaces the real opening of a page with a record of page and folder joined by a bar, so one
  // string comparison covers both.
  dlg->openHelp = [&](const std::string& page, const std::string& folder) { opened.push_back(page + "|" + folder); };
  bool f1 = false;
  // Lets the test decide whether F1 counts as held. The same context 18 then opens sbs64.htm
  // without the key and help.htm with it.
  dlg->keyDown = [&](int vk) { return vk == VK_F1 && f1; };
  const std::pair<int, DWORD> ids[] = {{1207, 16}, {1054, 17}, {1055, 20}, {1122, 18}, {IDCANCEL, 18}, {1226, 18}};
  for (const auto& [id, help] : ids) EXPECT_EQ(GetWindowContextHelpId(dlg->Item(id)), help) << id;
  EXPECT_EQ(GetWindowContextHelpId(dlg->hwnd()), 1u);
  EXPECT_EQ(GetWindowContextHelpId(dlg->preview().Window()), 2u);
  EXPECT_EQ(GetWindowContextHelpId(dlg->transport().Window()), 2u);
  EXPECT_EQ(GetWindowContextHelpId(dlg->graph().Window()), 3u);

  // The question mark on the clear button.
  HELPINFO hi{};
  hi.cbSize = sizeof hi;
  hi.iContextType = HELPINFO_WINDOW;
  hi.hItemHandle = dlg->Item(1122);
  hi.dwContextId = GetWindowContextHelpId(dlg->Item(1122));
  GetCursorPos(&hi.MousePos);
  EXPECT_EQ(Send(WM_HELP, 0, reinterpret_cast<LPARAM>(&hi)), 1);
  f1 = true;
  Send(WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
  f1 = false;
  hi.dwContextId = 7;  // a context without a page
  Send(WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
  // The graph's preset corner, by the point in the editor's client area.
  POINT corner = {20, 238};
  // WM_HELP carries the mouse position in screen coordinates, so the client point has to be
  // converted first.
  ClientToScreen(dlg->hwnd(), &corner);
  hi.MousePos = corner;
  hi.dwContextId = 3;
  Send(WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
  // Three pages for four requests: context 7 adds none.
  const std::vector<std::string> want = {"c:\\fx\\Help\\sbs64.htm|c:\\fx\\Help\\", "c:\\fx\\Help\\help.htm|c:\\fx\\Help\\",
                                         "c:\\fx\\Help\\k16.htm|c:\\fx\\Help\\"};
  EXPECT_EQ(opened, want);

  // Tips: the next one shows, More Info opens its page.
  opened.clear();
  Send(WM_COMMAND, 1278, 0);
  char text[64] = {};
  GetDlgItemTextA(dlg->hwnd(), 1275, text, sizeof text);
  EXPECT_STREQ(text, "Tip 2 -> Preview Your Effect REAL-TIME");
  Send(WM_COMMAND, 1279, 0);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "c:\\fx\\Help\\sbs60.htm|c:\\fx\\Help\\");

  // Without a program folder nothing opens.
  ProgramFolder.clear();
  opened.clear();
  // Context 18 opened a page earlier, so the empty list is due to the missing folder and not to
  // the context.
  hi.dwContextId = 18;
  Send(WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
  Send(WM_COMMAND, 1279, 0);
  EXPECT_TRUE(opened.empty());
}

TEST_F(EditorWindow, LogoShowsANoteThenTheRefreshedPreview) {
  Open();
  // Counts from here, so a question asked while opening would not be mistaken for the note.
  answer.asked = 0;
  preview().lastRefresh = 0;
  Send(WM_COMMAND, 1207, 0);
  EXPECT_EQ(answer.asked, 1);
  EXPECT_EQ(answer.last_caption, "Vovivazo");
  EXPECT_EQ(preview().lastRefresh, kRefreshSelection);
}

// The state has to be read before the tab dialog is deleted, because it reads -1 afterwards. Both
// ways of closing are covered: the window destroyed first and the object later, and the object
// destroyed with its window still there.
TEST_F(EditorWindow, DestroyingStoresTheTabStateInParameter52) {
  effect->tabState = 0x121;
  Open();
  DestroyWindow(dlg->hwnd());
  EXPECT_EQ(effect->controlsMade, 0);
  EXPECT_EQ(effect->Int(52), 0x121);
  dlg.reset();  // the destructor does not store the -1 of a deleted tab dialog
  EXPECT_EQ(effect->Int(52), 0x121);

  effect->tabState = 0x031;
  Open();
  dlg.reset();  // the destructor with the window still there
  EXPECT_EQ(effect->Int(52), 0x031);
}

TEST_F(EditorWindow, HostDataAndRefresh) {
  Open();
  std::vector<uint8_t> block(kFxParamBlockMax);
  {
    // A second effect serves only to write a block with parameter 36 at 55; it is gone before the
    // editor reads the bytes.
    TestWipe other;
    other.SetDouble(36, 55);
    other.SaveParamBlock(block.data(), nullptr, 0);
  }
  graph().lastRefresh = transport().lastRefresh = preview().lastRefresh = 0;
  // A null block is ignored: no pane is refreshed.
  dlg->OnHostData(nullptr);
  EXPECT_EQ(graph().lastRefresh, 0);
  dlg->OnHostData(block.data());
  double v = 0;
  effect->GetParamValue(36, 0, &v);
  EXPECT_EQ(v, 55);
  EXPECT_EQ(graph().lastRefresh, kRefreshSelection);
  EXPECT_EQ(transport().lastRefresh, kRefreshSelection);
  EXPECT_EQ(preview().lastRefresh, kRefreshSelection);
  dlg->OnHostRefresh(10);
  EXPECT_EQ(graph().lastRefresh, kRefreshTime);
  EXPECT_EQ(preview().lastRefresh, kRefreshTime);
}

TEST_F(EditorWindow, InstalledMakerSuppliesThePanes) {
  struct MadeGraph : StandInGraph {};
  SetPaneMakers({nullptr, nullptr, []() -> std::unique_ptr<GraphPane> { return std::make_unique<MadeGraph>(); }});
  Open();
  SetPaneMakers({});
  EXPECT_NE(dynamic_cast<MadeGraph*>(&dlg->graph()), nullptr);
  EXPECT_EQ(graph().rangeUpdates, 1);
  EXPECT_NE(dynamic_cast<StandInPreview*>(&dlg->preview()), nullptr);
  EXPECT_EQ(preview().rect.right, 244);
  RECT g;
  GetWindowRect(dlg->graph().Window(), &g);
  EXPECT_EQ(g.right - g.left, 414);
  EXPECT_EQ(g.bottom - g.top, 166);
}

TEST_F(EditorWindow, OpenAndCloseLeakNoWindowGdiObjectOrMemory) {
  // Hidden: under Xvfb each show waits for the X server.
  Open(false);  // first use: the library's tables
  dlg.reset();
  panel.reset();
  // The baseline is taken after one full open and close, so what the first use allocates and keeps
  // is not counted as a leak.
  const winui::LiveCounts before = winui::GetLiveCounts();
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  const long blocks = fxtest::LiveAllocations();
  for (int i = 0; i < 100; ++i) {
    Open(false);
    dlg.reset();
    panel.reset();
  }
  const winui::LiveCounts after = winui::GetLiveCounts();
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_EQ(after.gdi_objects, before.gdi_objects);
  // The system's count covers the whole process and may drift, hence the slack of 4. One object
  // lost per round would add 100 and still be caught, while the library's own counts must match
  // exactly.
  EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi + 4);
  EXPECT_EQ(fxtest::LiveAllocations(), blocks);
}

}  // namespace
}  // namespace mapwipe
