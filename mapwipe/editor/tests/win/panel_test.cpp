// The wipe's panel in the stand-in host's window tree, driven by messages
// and through the four panel exports.
#include "mapwipe/editor/win/panel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "mapfx/core/win/tests/win/live_allocations.h"
#include "mapwipe/editor/settings_rules.h"
#include "mapwipe/effect/panel_options.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/wipe.h"
#include "mapwipe/plugin/exports.h"
#include "platform/base/prompt.h"
#include "platform/regvalues/reg_values.h"
#include "platform/winui/tests/win/pump.h"
#include "testhost/win/fake_host.h"

namespace mapwipe {
namespace {

using winui::testing::Pump;

// The tests play the editor by sending these to the panel. kChanged carries 0 in wParam for a
// change and 1 for a Cancel; the panel's own notice to its host parent has the same number, which
// is what HostNotes counts.
constexpr UINT kChanged = WM_USER + 1, kClosed = WM_USER + 2;

// Writes the raw double into the effect's buffer and then syncs. The two steps belong together,
// since the buffer is filled behind the effect's back.
void SetOpacity(CFxEffect& e, double v) {
  std::memcpy(e.GetValueBuffer(kOpacity), &v, sizeof v);
  e.SyncParamValue(kOpacity, 0);
}
// Reads through GetParamValue at the current progress and not from the buffer, so a test sees the
// value the effect itself answers with.
double Opacity(CFxEffect& e) {
  double v = 0;
  e.GetParamValue(kOpacity, e.GetProgress(), &v);
  return v;
}

class WipePanel : public ::testing::Test {
 protected:
  // The registry backend and PanelOpts() are shared by the whole process, so both are set afresh
  // here and put back in TearDown. A test that needs stored values calls Store before Open.
  void SetUp() override {
    fx::regvalues::Configure(kWipeRegistryKey, &registry);
    PanelOpts() = PanelOptions();
  }
  // The order matters: the panel goes while its parent window still exists, then the host tree,
  // and the registry pointer is cleared before the member it points to is destroyed.
  void TearDown() override {
    Close();
    host.reset();
    fx::regvalues::Configure(nullptr, nullptr);
    PanelOpts() = PanelOptions();
  }
  void Store(const char* name, uint32_t v) { fx::regvalues::RegWriteDword(name, v); }
  // Builds a new host tree and a panel in it. The ASSERTs here return from Open alone, not from
  // the calling test. A test that opens repeatedly must first destroy the previous panel and host.
  void Open(bool floating = true, int mode = 0) {
    host = std::make_unique<fxhost::FakeHostTree>(floating);
    ASSERT_TRUE(host->ok());
    ShowWindow(host->effectWindow, SW_SHOWNA);
    effect.SetEditorMode(mode);
    // The lambda reads the fixture's flag at the moment of the call, so a test can press or
    // release Ctrl after the panel exists. The real keyboard plays no part.
    panel = std::make_unique<CFxRerizDlg>([this](int vk) { return vk == VK_CONTROL && ctrl; });
    panel->SetEffect(&effect);
    panel->SetPrompt(&ok);
    ASSERT_TRUE(panel->Create(host->parent));
    Pump();
  }
  // Does nothing without a panel, so TearDown may call it after a test has closed the panel
  // itself. The effect belongs to the fixture and is detached here, not destroyed.
  void Close() {
    if (!panel) return;
    panel->DestroyPanel();
    panel->SetEffect(nullptr);
    panel.reset();
  }
  // The count runs from the host's creation or its last Clear, so tests compare it with an earlier
  // reading instead of a fixed number.
  int HostNotes() const { return static_cast<int>(host->Got(host->parent, kChanged).size()); }

  // The panel is declared after the registry, prompt, effect and host it works with, so it is
  // destroyed before them even if TearDown did not reset it.
  fx::regvalues::MemoryBackend registry;
  // Answers Ok to whatever is asked and keeps the number of questions and the last text, which
  // lets tests check both a message and its absence.
  fx::FixedPrompt ok{fx::PromptAnswer::Ok};
  CFxYM effect;
  std::unique_ptr<fxhost::FakeHostTree> host;
  std::unique_ptr<CFxRerizDlg> panel;
  bool ctrl = false;
};

// Integration is on by default and with FxExt 1, and off with FxExt 0. Ctrl held during
// construction wins over a stored 1, as the third case shows.
TEST_F(WipePanel, CtrlAtConstructionTurnsTheHostIntegrationOffWhateverIsStored) {
  struct Case {
    bool ctrl;
    int fxExt;  // -1: not stored
    bool handled;
  } const cases[] = {{false, -1, true}, {true, -1, false}, {true, 1, false}, {false, 0, false}, {false, 1, true}};
  for (const Case& c : cases) {
    // Assigning in place empties the store while the address given to Configure stays valid, so no
    // second Configure is needed.
    registry = fx::regvalues::MemoryBackend();
    if (c.fxExt >= 0) Store("FxExt", static_cast<uint32_t>(c.fxExt));
    // Ctrl is down just while the panel is built. It is released before the checks, so what
    // follows depends on the decision made at construction and not on the key's present state.
    ctrl = c.ctrl;
    Open();
    ctrl = false;
    SCOPED_TRACE(testing::Message() << "ctrl " << c.ctrl << " FxExt " << c.fxExt);
    EXPECT_EQ(panel->hostIntegration() != 0, c.handled);
    // A key is a down and an up message: nine keys give 18.
    EXPECT_EQ(host->Got(host->timeline).size(), c.handled ? 18u : 0u);  // eight Downs and Home
    // Options hides the floating window only when handling the host.
    SendMessageA(panel->hwnd(), WM_COMMAND, CFxRerizDlg::kIdOptions, 0);
    EXPECT_EQ(IsWindowVisible(host->effectWindow) != 0, !c.handled);
    // The panel is destroyed while the host is still alive, so the visibility of the host's window
    // can be checked afterwards.
    panel->DestroyPanel();
    EXPECT_TRUE(IsWindowVisible(host->effectWindow));  // shown again, or never hidden
    panel.reset();
    host.reset();
  }
}

// Two extra keys, End and Insert, are sent just for mode 2 with AutoAdd on: 18 messages plus two
// downs and two ups make 22. Mode 2 without AutoAdd and mode 1 with it both stay at 18.
TEST_F(WipePanel, PlacementPicturesAndTheAutoAddKeys) {
  struct Case {
    int mode, autoAdd, miniText;
    size_t keys;
  } const cases[] = {{0, 1, 1, 18}, {2, 1, 0, 22}, {2, 0, 1, 18}, {1, 1, 1, 18}};
  for (const Case& c : cases) {
    registry = fx::regvalues::MemoryBackend();
    Store("AutoAdd", static_cast<uint32_t>(c.autoAdd));
    Store("MiniUIText", static_cast<uint32_t>(c.miniText));
    Open(true, c.mode);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " AutoAdd " << c.autoAdd);
    const auto keys = host->Got(host->timeline);
    ASSERT_EQ(keys.size(), c.keys);
    // The lParam of a real key press: repeat count 1, scan code 0x50 and the extended-key bit. The
    // release on the next line adds the two top bits, previously down and now going up. Its
    // literal is unsigned so that it widens without sign extension where LPARAM has 64 bits.
    EXPECT_EQ(keys[0].lParam, 0x01500001);
    EXPECT_EQ(keys[1].lParam, static_cast<LPARAM>(0xC1500001u));
    // The eight Downs fill indexes 0 to 15, so End goes down at 16 and Insert at 18. Home comes
    // last in both sequences.
    if (c.keys == 22) {
      EXPECT_EQ(keys[16].wParam, static_cast<WPARAM>(VK_END));
      EXPECT_EQ(keys[18].wParam, static_cast<WPARAM>(VK_INSERT));
    }
    EXPECT_EQ(keys.back().wParam, static_cast<WPARAM>(VK_HOME));
    const RECT r = panel->WindowRect();
    EXPECT_EQ(r.right - r.left, 281);
    EXPECT_EQ(r.bottom - r.top, 114);
    // MiniUIText decides whether the info text is visible. Its place, checked below, is the same
    // either way: 279 wide in a panel of 281, and 29 below the panel's top.
    EXPECT_EQ(IsWindowVisible(panel->Item(CFxRerizDlg::kIdInfo)) != 0, c.miniText != 0);
    RECT info{};
    GetWindowRect(panel->Item(CFxRerizDlg::kIdInfo), &info);
    EXPECT_EQ(info.right - info.left, 279);
    EXPECT_EQ(info.top - r.top, 29);
    EXPECT_FALSE(IsWindowVisible(panel->Item(CFxRerizDlg::kIdLabel)));
    Close();
    host.reset();
  }
}

// The editor has not been opened through Options, so there is nothing to restore. The Cancel must
// leave the opacity at 70 and still give the host its one notice.
TEST_F(WipePanel, ACancelBeforeAnySnapshotOnlyNotifiesTheHost) {
  Open();
  ASSERT_FALSE(panel->snapshotValid());
  SetOpacity(effect, 70);
  const int notes = HostNotes();
  SendMessageA(panel->hwnd(), kChanged, 1, 0);
  EXPECT_EQ(HostNotes(), notes + 1);
  EXPECT_EQ(Opacity(effect), 70);
}

TEST_F(WipePanel, ARestoreNotifiesTheHostTwice) {
  SetOpacity(effect, 30);
  Open();
  // Options opens the editor and takes the snapshot, here with opacity 30. The later 80 is the
  // edit that Cancel has to undo.
  SendMessageA(panel->hwnd(), WM_COMMAND, CFxRerizDlg::kIdOptions, 0);
  ASSERT_TRUE(panel->snapshotValid());
  SetOpacity(effect, 80);
  // Moves the selection away from the first parameter, so that its return there after the restore
  // is visible.
  effect.SelectParam(kOpacity);
  int notes = HostNotes();
  SendMessageA(panel->hwnd(), kChanged, 0, 0);  // a change: relayed once
  EXPECT_EQ(HostNotes(), notes + 1);
  EXPECT_EQ(Opacity(effect), 80);
  notes = HostNotes();
  SendMessageA(panel->hwnd(), kChanged, 1, 0);  // Cancel: restored
  // A restoring Cancel gives one notice more than a plain change does. The snapshot stays valid
  // afterwards, so a further Cancel could use it again.
  EXPECT_EQ(HostNotes(), notes + 2);
  EXPECT_EQ(Opacity(effect), 30);
  EXPECT_EQ(effect.GetSelectedParamID(), effect.GetParamID(0));  // opacity has no key times
  EXPECT_TRUE(panel->snapshotValid());
}

// WM_CLOSE needs four things together: AutoClose on, FxExt on, a floating host and Ctrl up. The
// first case has them all and the other four each drop one.
TEST_F(WipePanel, EditorClosedClosesAFloatingHostWindowUnlessCtrl) {
  struct Case {
    int autoClose, fxExt;
    bool ctrl, floating, closes;
  } const cases[] = {{1, 1, false, true, true},
                     {1, 1, true, true, false},
                     {0, 1, false, true, false},
                     {1, 1, false, false, false},
                     {1, 0, false, true, false}};
  for (const Case& c : cases) {
    registry = fx::regvalues::MemoryBackend();
    Store("AutoClose", static_cast<uint32_t>(c.autoClose));
    Store("FxExt", static_cast<uint32_t>(c.fxExt));
    Open(c.floating);
    SCOPED_TRACE(testing::Message() << "AutoClose " << c.autoClose << " FxExt " << c.fxExt << " ctrl " << c.ctrl
                                    << " floating " << c.floating);
    // Hidden by hand, so that the panel showing the window again can be told from a window that
    // was never hidden.
    ShowWindow(host->effectWindow, SW_HIDE);
    // Pressed after Open, so host integration is already on. Here Ctrl holds back the closing
    // alone: the window is still shown again.
    ctrl = c.ctrl;
    SendMessageA(panel->hwnd(), kClosed, 0, 0);
    Pump();
    ctrl = false;
    EXPECT_EQ(host->Got(host->effectWindow, WM_CLOSE).size(), c.closes ? 1u : 0u);
    EXPECT_EQ(IsWindowVisible(host->effectWindow) != 0, c.fxExt != 0);  // shown again only when handled
    Close();
    host.reset();
  }
}

// The editor opens in each of the three cases. What varies is the host's window, which is hidden
// just when it floats and AutoHide is 1.
TEST_F(WipePanel, OptionsHidesOnlyAFloatingHostWindowWithAutoHide) {
  struct Case {
    bool floating;
    int autoHide;
    bool hidden;
  } const cases[] = {{true, 1, true}, {false, 1, false}, {true, 0, false}};
  for (const Case& c : cases) {
    registry = fx::regvalues::MemoryBackend();
    Store("AutoHide", static_cast<uint32_t>(c.autoHide));
    Open(c.floating);
    SCOPED_TRACE(testing::Message() << "floating " << c.floating << " AutoHide " << c.autoHide);
    SendMessageA(panel->hwnd(), WM_COMMAND, CFxRerizDlg::kIdOptions, 0);
    EXPECT_TRUE(IsWindowVisible(panel->editor()->hwnd()));
    EXPECT_EQ(IsWindowVisible(host->effectWindow) == 0, c.hidden);
    Close();
    host.reset();
  }
}

// Positions are in ten-thousandths of the clip, so 2500 would mean progress 0.25 and 9999 means
// 0.9999. Without a pending request the progress must not move at all.
TEST_F(WipePanel, AHostPositionOnlyWhenTheEditorAsked) {
  Open();
  ASSERT_NE(panel->editor(), nullptr);
  const double before = effect.GetProgress();
  panel->SetHostPosition(2500);
  EXPECT_EQ(effect.GetProgress(), before);
  effect.SetFrameCount(10001);  // fine enough for the position to show
  // Sets the flag directly; the next test raises it through the editor's message. SetHostPosition
  // clears it on use, so the following position 0 has no effect.
  panel->editor()->hostPositionRequest = 1;
  panel->SetHostPosition(9999);
  EXPECT_EQ(panel->editor()->hostPositionRequest, 0);
  EXPECT_DOUBLE_EQ(effect.GetProgress(), 0.9999);
  panel->SetHostPosition(0);  // asked once, taken once
  EXPECT_DOUBLE_EQ(effect.GetProgress(), 0.9999);
}

TEST_F(WipePanel, TheEditorsRequestLetsTheNextPositionThrough) {
  Open();
  HWND editor = panel->editor()->hwnd();
  ASSERT_NE(editor, nullptr);
  effect.SetFrameCount(10001);
  const double before = effect.GetProgress();
  panel->SetHostPosition(2500);  // not asked for: ignored
  EXPECT_EQ(effect.GetProgress(), before);
  const int notes = HostNotes();
  // Number 1029 with lParam 6 is the same request the preview pane sends for an Alt+click. It is
  // sent to the editor window, and the panel passes word on to the host.
  SendMessageA(editor, WM_USER + 5, kCompletion, 6);
  EXPECT_GT(HostNotes(), notes);  // the request reaches the host, which then sends its position
  panel->SetHostPosition(2500);
  EXPECT_DOUBLE_EQ(effect.GetProgress(), 0.25);
  panel->SetHostPosition(7500);  // one request, one position
  EXPECT_DOUBLE_EQ(effect.GetProgress(), 0.25);
}

// With no confirmation, Cancel goes straight through: 30 is in the snapshot, 85 is the edit, and
// 30 must be back once the editor has hidden itself.
TEST_F(WipePanel, WithoutConfirmExitCancelRestoresTheSnapshot) {
  // Options() is shared by the process and this fixture's SetUp does not reset it, so the old
  // value is kept and put back at the end.
  const int confirm = Options().ConfirmExit;
  Options().ConfirmExit = 0;
  SetOpacity(effect, 30);
  Open();
  SendMessageA(panel->hwnd(), WM_COMMAND, CFxRerizDlg::kIdOptions, 0);
  HWND editor = panel->editor()->hwnd();
  ASSERT_TRUE(IsWindowVisible(editor));
  SetOpacity(effect, 85);
  // Empties the log, so the counts below cover the Cancel alone.
  host->Clear();
  SendMessageA(editor, WM_COMMAND, IDCANCEL, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(editor));
  EXPECT_EQ(Opacity(effect), 30);
  EXPECT_EQ(ok.asked, 0);  // no question
  EXPECT_GE(HostNotes(), 2);
  EXPECT_TRUE(IsWindowVisible(host->effectWindow));  // the closed editor shows the host's window again
  EXPECT_EQ(host->Got(host->effectWindow, WM_CLOSE).size(), 1u);  // AutoClose: floating, Ctrl up
  Options().ConfirmExit = confirm;
}

// Three files fail at three successive stages: opening, reading the header, and comparing its
// wording. Each must give its own message, return false and leave both the effect and the host
// alone.
TEST_F(WipePanel, EachRefusalOfALoadEndsIt) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "wipe_panel_load";
  fs::remove_all(root);
  fs::create_directories(root);
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen((root / name).string().c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return (root / name).string();
  };
  // Pads the wording with zeros to the 32 bytes of a header. The 20-byte file falls short of that
  // and fails as a read error; the one with other wording is long enough and fails on its text.
  auto header = [](const char* text) {
    std::vector<uint8_t> h(32, 0);
    std::memcpy(h.data(), text, std::strlen(text));
    return h;
  };
  // The good file is saved with opacity 20, and then the effect is set to 60. A check for 60
  // therefore means nothing was loaded, and 20 means the file was.
  SetOpacity(effect, 20);
  std::vector<uint8_t> good = header(kSettingsHeader), block(kFxParamBlockMax);
  // SaveParamBlock returns the length it used, and the buffer is cut to it so that no unused tail
  // gets into the file.
  block.resize(static_cast<size_t>(effect.SaveParamBlock(block.data(), nullptr, 0)));
  good.insert(good.end(), block.begin(), block.end());
  SetOpacity(effect, 60);
  Open();
  const struct {
    std::string path;
    const char* text;
  } cases[] = {{(root / "missing.ymf").string(), "Error opening file!"},
               {write("short.ymf", std::vector<uint8_t>(20, 0)), "Error reading file!"},
               {write("wording.ymf", header("Vovivazo Settings V2.0")), "Not a Vovivazo 2 file!"}};
  for (const auto& k : cases) {
    ok.last_text.clear();
    const int notes = HostNotes();
    EXPECT_FALSE(panel->LoadSettingsFrom(k.path, nullptr, 0)) << k.path;
    EXPECT_EQ(ok.last_text, k.text) << k.path;
    EXPECT_EQ(Opacity(effect), 60);
    EXPECT_EQ(HostNotes(), notes);
  }
  // A file of the header alone loads nothing, quietly.
  ok.asked = 0;
  // The older header is accepted as well. With no block behind it the load still returns true,
  // asks nothing and changes nothing.
  EXPECT_TRUE(panel->LoadSettingsFrom(write("header.ymf", header(kSettingsHeaderOld)), nullptr, 0));
  EXPECT_EQ(ok.asked, 0);
  EXPECT_EQ(Opacity(effect), 60);
  // Without the vesker's two ids the rest loads.
  const int notes = HostNotes();
  // The id list limits what is taken from the block. Opacity still arrives, going from 60 to 20,
  // and the host is told.
  const std::vector<int> ids = IdsWithoutVesker();
  EXPECT_TRUE(panel->LoadSettingsFrom(write("good.ymf", good), ids.data(), static_cast<int>(ids.size())));
  EXPECT_EQ(Opacity(effect), 20);
  EXPECT_GT(HostNotes(), notes);
  fs::remove_all(root);
}

// A successful load puts its file at the head of the recent list. Loading present.ymf and then
// gone.ymf makes gone.ymf command 1 and present.ymf command 2.
TEST_F(WipePanel, TheRecentMenuLoadsTheChosenFileOrTellsItCannotBeOpened) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "wipe_panel_recent";
  fs::remove_all(root);
  fs::create_directories(root);
  std::vector<uint8_t> good(32, 0), block(kFxParamBlockMax);
  std::memcpy(good.data(), kSettingsHeader, sizeof kSettingsHeader);
  SetOpacity(effect, 15);
  block.resize(static_cast<size_t>(effect.SaveParamBlock(block.data(), nullptr, 0)));
  good.insert(good.end(), block.begin(), block.end());
  const std::string present = (root / "present.ymf").string();
  FILE* f = std::fopen(present.c_str(), "wb");
  std::fwrite(good.data(), 1, good.size(), f);
  std::fclose(f);
  SetOpacity(effect, 60);
  Open();
  // Two entries in the editor's recent list: the missing file first.
  const std::string missing = (root / "gone.ymf").string();
  ASSERT_TRUE(panel->LoadSettingsFrom(present, nullptr, 0));
  SetOpacity(effect, 60);
  // The missing file has to exist while it is loaded, or it would not enter the list. It is
  // removed right after.
  std::vector<uint8_t> gone = good;
  f = std::fopen(missing.c_str(), "wb");
  std::fwrite(gone.data(), 1, gone.size(), f);
  std::fclose(f);
  ASSERT_TRUE(panel->LoadSettingsFrom(missing, nullptr, 0));
  fs::remove(missing);
  // Both loads brought 15, so 60 is set again to make the next load visible.
  SetOpacity(effect, 60);
  int items = -1, command = 1;
  // Stands in for the popup menu, which would wait for a user. It returns the chosen command and
  // reads it by reference, so changing the variable below picks another entry.
  panel->trackMenu = [&](HMENU menu, int, int, HWND) {
    items = GetMenuItemCount(menu);
    return command;
  };
  // With Ctrl held, the Load button brings up the recent menu.
  ctrl = true;
  ok.last_text.clear();
  SendMessageA(panel->hwnd(), WM_COMMAND, CFxRerizDlg::kIdLoad, 0);
  // At least two, since the menu may hold more than the two files.
  EXPECT_GE(items, 2);
  EXPECT_EQ(ok.last_text, "File cannot be created!");
  EXPECT_EQ(Opacity(effect), 60);
  command = 2;
  SendMessageA(panel->hwnd(), WM_COMMAND, CFxRerizDlg::kIdLoad, 0);
  ctrl = false;
  EXPECT_EQ(Opacity(effect), 15);
  fs::remove_all(root);
}

// Through the exports, with the panel the start-up installs.
class WipePanelExports : public ::testing::Test {
 protected:
  // Installs the maker that OpenExtDialog uses to build the panel. TearDown takes it out again,
  // because it is a setting of the whole process.
  void SetUp() override {
    fx::regvalues::Configure(kWipeRegistryKey, &registry);
    PanelOpts() = PanelOptions();
    SetExtPanelMaker(MakeWipePanel);
  }
  void TearDown() override {
    SetExtPanelMaker(nullptr);
    fx::regvalues::Configure(nullptr, nullptr);
  }
  fx::regvalues::MemoryBackend registry;
  fxhost::FakeHostTree host;
};

TEST_F(WipePanelExports, ThePanelIsAVisibleChildAndKindTwoDoesNothing) {
  void* handle = OpenExtDialog(host.parent, 1);
  ASSERT_NE(handle, nullptr);
  // The void pointer is first cast to ExtPanel, the type it was made from, and then down to the
  // panel. Casting it straight to the panel would be right only while both addresses agree, which
  // the next check pins down.
  auto* panel = static_cast<CFxRerizDlg*>(static_cast<ExtPanel*>(handle));
  EXPECT_EQ(static_cast<void*>(panel), handle);  // the handle is the panel's address
  EXPECT_EQ(GetParent(panel->hwnd()), host.parent);
  EXPECT_TRUE(GetWindowLongA(panel->hwnd(), GWL_STYLE) & WS_VISIBLE);
  // Both buffers start with the same fill, so the whole-buffer comparison later also covers bytes
  // that GetData does not write.
  std::vector<uint8_t> block(kFxParamBlockMax, 0xEE), after(kFxParamBlockMax, 0xEE);
  ASSERT_EQ(GetData(handle, block.data()), 1);
  host.Clear();
  const double progress = panel->effect()->GetProgress();
  uint32_t position = 5000;
  // Kind 2 is tried with a position and with a full block. Neither may change the progress or the
  // data, nor send the host a message.
  SetData(handle, &position, 2);
  SetData(handle, block.data(), 2);
  EXPECT_EQ(panel->effect()->GetProgress(), progress);
  EXPECT_TRUE(host.messages.empty());
  ASSERT_EQ(GetData(handle, after.data()), 1);
  EXPECT_EQ(after, block);
  // A position the editor asked for: 12345 arrives as 9999.
  position = 12345;
  panel->editor()->hostPositionRequest = 1;
  SetData(handle, &position, 1);
  // The position is limited to 9999, and the effect may round progress to its frames. A second
  // effect with 100 frames goes through the same rounding and supplies the expected value.
  CFxYM reference;
  reference.SetFrameCount(100);
  reference.SetProgress(0.9999);
  EXPECT_EQ(panel->effect()->GetProgress(), reference.GetProgress());
  CloseExtDialog(handle);
  EXPECT_EQ(GetWindow(host.parent, GW_CHILD), nullptr);
}

// A child of the panel that asks for the panel's data as it is destroyed.
void* g_asked = nullptr;
// Starts at neither 0 nor 1, so a GetData that was never called cannot pass for one that returned
// 0.
int g_answer = -1;
std::vector<uint8_t> g_buffer;
// Windows sends WM_DESTROY to a parent before its children, so this call reaches GetData when the
// panel's own destruction has already begun.
LRESULT CALLBACK AskingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY && g_asked) g_answer = GetData(g_asked, g_buffer.data());
  return DefWindowProcA(w, msg, wp, lp);
}

TEST_F(WipePanelExports, GetDataWhileThePanelIsDestroyedReturnsZeroUntouched) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = AskingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "WipePanelAsking";
  RegisterClassA(&wc);
  void* handle = OpenExtDialog(host.parent, 0);
  ASSERT_NE(handle, nullptr);
  auto* panel = static_cast<CFxRerizDlg*>(static_cast<ExtPanel*>(handle));
  ASSERT_TRUE(CreateWindowExA(0, "WipePanelAsking", "", WS_CHILD, 0, 0, 4, 4, panel->hwnd(), nullptr,
                              GetModuleHandleA(nullptr), nullptr));
  // Set after the child exists and cleared after the delete, so the window procedure asks during
  // the destruction alone.
  g_asked = handle;
  g_buffer.assign(64, 0xEE);
  // Deleted with its effect still attached: only the closing flag keeps the buffer as it was.
  std::unique_ptr<CFxYM> effect(panel->effect());
  std::unique_ptr<uint32_t[]> block = panel->TakePreviewBlock();
  delete panel;
  g_asked = nullptr;
  EXPECT_EQ(g_answer, 0);
  EXPECT_EQ(g_buffer, std::vector<uint8_t>(64, 0xEE));
}

TEST_F(WipePanelExports, OpenAndCloseLeakNoWindowGdiObjectOrBlock) {
  // Goes through kinds 0, 1 and 2 in turn. Pumping after the close lets posted messages finish
  // before anything is counted.
  auto cycle = [&](int i) {
    void* handle = OpenExtDialog(host.parent, i % 3);
    ASSERT_NE(handle, nullptr) << i;
    CloseExtDialog(handle);
    Pump();
  };
  // Three cycles use each kind once. What the first use allocates and keeps is then part of the
  // baseline and does not look like a leak.
  for (int i = 0; i < 3; ++i) cycle(i);  // first use: the registry's values, the library's tables
  const winui::LiveCounts before = winui::GetLiveCounts();
  const long blocks = fxtest::LiveAllocations();
  for (int i = 0; i < 100; ++i) cycle(i);
  const winui::LiveCounts after = winui::GetLiveCounts();
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_EQ(after.gdi_objects, before.gdi_objects);
  EXPECT_EQ(fxtest::LiveAllocations(), blocks);
  EXPECT_EQ(GetWindow(host.parent, GW_CHILD), nullptr);
}

}  // namespace
}  // namespace mapwipe
