/*
 * Runs the panel dialog inside a fake tree of host windows and checks what the host gets to see:
 * posted keys, change messages, the effect window being hidden, shown or closed. The Panel tests
 * drive CFxRerizDlg directly with a test effect, an in-memory registry and a Ctrl key that is only
 * a flag. The Exports tests go through OpenExtDialog, GetData, SetData and CloseExtDialog with the
 * real effect types. Options have to be stored before the panel is opened, since it reads them
 * while its window is being initialized.
 */
#include "mapfx/editor/panel/win/panel_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "mapfx/core/effect/registry.h"
#include "mapfx/core/effect/tests/test_effect.h"
#include "mapfx/core/win/tests/win/live_allocations.h"
#include "mapfx/vedazaz/effect_types.h"
#include "mapfx/vedazaz/exports.h"
#include "platform/base/prompt.h"
#include "testhost/win/fake_host.h"

namespace {

enum : int { kIdApply = 1226, kIdOpen = 1265, kIdInfo = 1272 };

struct PanelEffect : CFxTestEffect {
  PanelEffect() { settingsHeader = "Test Setings V1.0"; }
  // Writes the raw double into the parameter's buffer; SyncParamValue has to follow so that the
  // effect takes up the new bytes.
  void SetAmount(double v) {
    std::memcpy(GetValueBuffer(kAmount), &v, sizeof v);
    SyncParamValue(kAmount, 0);
  }
  // Saves into a buffer of the largest size, then cuts it to the length SaveParamBlock reports, so
  // that two blocks can be compared with ==.
  std::vector<uint8_t> Block() {
    std::vector<uint8_t> b(kFxParamBlockMax);
    b.resize(SaveParamBlock(b.data(), nullptr, 0));
    return b;
  }
};

// Delivers what is waiting in the queue. The panel posts the timeline keys and WM_CLOSE, so the
// fake host has them only after this has run.
void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

struct Panel : ::testing::Test {
  FxMemoryRegistry reg;
  PanelEffect effect;
  fx::FixedPrompt ok{fx::PromptAnswer::Ok};
  std::unique_ptr<fxhost::FakeHostTree> host;
  std::unique_ptr<CFxRerizDlg> panel;
  bool ctrl = false;

  void SetUp() override { FxSetRegistry(&reg); }
  // The panel goes before the host windows it sits in, and the registry is taken away last, while
  // no panel is left to read from it.
  void TearDown() override {
    if (panel) panel->DestroyPanel();
    panel.reset();
    host.reset();
    FxSetRegistry(nullptr);
  }
  void Store(const char* name, uint32_t v) { RegWriteDword(effect.registryKey, name, v); }
  void Open(bool floating = true) {
    host = std::make_unique<fxhost::FakeHostTree>(floating);
    ASSERT_TRUE(host->ok());
    ShowWindow(host->effectWindow, SW_SHOWNA);
    // The lambda reads the ctrl flag at each call, so a test can press and release Ctrl after the
    // panel has been built.
    panel = std::make_unique<CFxRerizDlg>([this](int vk) { return vk == VK_CONTROL && ctrl; });
    // The effect must be set before Create: the options, the editor and the AutoOpen step in
    // OnInitDialog all depend on it.
    panel->SetEffect(&effect);
    panel->SetPrompt(&ok);
    ASSERT_TRUE(panel->Create(host->parent));
    Pump();
  }
  HWND Editor() const { return panel->editor() ? panel->editor()->hwnd() : nullptr; }
  // Counts the change messages the panel's parent has received so far; tests compare the count
  // before and after an action.
  int HostNotes() const { return static_cast<int>(host->Got(host->parent, WM_USER + 1).size()); }
};

// A stored FxExt wins over the Ctrl key in both directions: 1 turns the host handling on although
// Ctrl was held, and 0 turns it off although it was not.
TEST_F(Panel, CtrlAtConstructionLeavesTheHostAloneUnlessFxExtSaysSo) {
  struct Case {
    bool ctrl;
    int fxExt;  // -1: not stored
    bool handled;
  } const cases[] = {{false, -1, true}, {true, -1, false}, {true, 1, true}, {false, 0, false}};
  for (const Case& c : cases) {
    // Assigned in place, so the pointer given to FxSetRegistry in SetUp stays valid while the
    // values start empty again.
    reg = FxMemoryRegistry();
    if (c.fxExt >= 0) Store("FxExt", static_cast<uint32_t>(c.fxExt));
    ctrl = c.ctrl;
    Open();
    // Released again at once: only the constructor's look at the key matters for this test.
    ctrl = false;
    SCOPED_TRACE(testing::Message() << "ctrl " << c.ctrl << " FxExt " << c.fxExt);
    EXPECT_EQ(panel->hostWindows() != 0, c.handled);
    EXPECT_EQ(host->Got(host->timeline).size(), c.handled ? 18u : 0u);  // eight Downs and Home
    // Opened at once ("AutoOpen"): the floating effect window is hidden while the editor shows.
    EXPECT_TRUE(IsWindowVisible(Editor()));
    EXPECT_EQ(IsWindowVisible(host->effectWindow) != 0, !c.handled);
    panel->DestroyPanel();
    // DestroyPanel has to bring back a window that AutoOpen had hidden; in the unhandled rows it
    // was visible throughout.
    EXPECT_TRUE(IsWindowVisible(host->effectWindow));
    panel.reset();
    host.reset();
  }
}

TEST_F(Panel, AutoAddKeysAndTheHiddenInfoPicture) {
  // Mode 2 has the bit that TimelineKeys asks for. AutoAdd is not stored here, so the 22 messages
  // below also show that it is on by default.
  effect.SetEditorMode(2);
  Store("MiniUIText", 0);
  Store("AutoOpen", 0);
  Open();
  const auto keys = host->Got(host->timeline);
  ASSERT_EQ(keys.size(), 22u);
  // Each key takes two entries, down and up: End at 16 and 17, Insert at 18 and 19, Home at 20 and
  // 21.
  EXPECT_EQ(keys[16].wParam, static_cast<WPARAM>(VK_END));
  EXPECT_EQ(keys[18].wParam, static_cast<WPARAM>(VK_INSERT));
  EXPECT_EQ(keys[20].wParam, static_cast<WPARAM>(VK_HOME));
  EXPECT_FALSE(IsWindowVisible(panel->Item(kIdInfo)));
  EXPECT_FALSE(IsWindowVisible(Editor()));
  EXPECT_TRUE(IsWindowVisible(host->effectWindow));  // shown, not hidden by an open
  RECT r = panel->WindowRect();
  EXPECT_EQ(r.right - r.left, 164);
  EXPECT_EQ(r.bottom - r.top, 215);
}

// Cancel must bring back the whole parameter block as it was when the editor was last shown, tell
// the host, and close the editor.
TEST_F(Panel, CancelRestoresTheBlockTakenWhenShown) {
  effect.SetAmount(30);
  effect.ConfirmDelete = 0;
  // Stored as well as set on the effect, because opening the panel loads the options from the
  // registry.
  Store("ConfirmDelete", 0);
  Open();
  const std::vector<uint8_t> shown = effect.Block();
  ASSERT_TRUE(panel->blockSaved());
  effect.SetAmount(80);
  PostMessageA(Editor(), kFxMsgCommitChange, 0, 0);
  Pump();
  // Makes sure the edit really changed the block; otherwise the comparison after Cancel would
  // prove nothing.
  ASSERT_NE(effect.Block(), shown);
  const int notes = HostNotes();
  EXPECT_GT(notes, 0);  // the commit reached the host
  // Leaves no valid selection, so the restore has to fall back to the first parameter.
  effect.SelectParam(-1);
  SendMessageA(Editor(), WM_COMMAND, IDCANCEL, 0);
  Pump();
  EXPECT_EQ(effect.Block(), shown);
  EXPECT_EQ(effect.GetSelectedParamID(), effect.GetParamID(0));  // none keyframed: the first is selected
  EXPECT_GT(HostNotes(), notes);
  EXPECT_FALSE(IsWindowVisible(Editor()));
  EXPECT_TRUE(IsWindowVisible(host->effectWindow));  // the editor closed: shown again

  // Shown again: the block is taken anew.
  effect.SetAmount(55);
  // The amount was set to 55 while the editor was hidden, so Cancel must now return to this state
  // and not to the 30 of the first showing.
  const std::vector<uint8_t> second = effect.Block();
  SendMessageA(panel->hwnd(), WM_COMMAND, kIdOpen, 0);
  effect.SetAmount(10);
  SendMessageA(Editor(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(effect.Block(), second);
}

// Only the first row closes the host window; each of the others changes one condition, Ctrl,
// AutoClose or the floating style, and that alone must prevent it.
TEST_F(Panel, OkWithAutoCloseClosesAFloatingHostWindowUnlessCtrl) {
  struct Case {
    int autoClose;
    bool ctrl, floating, closes;
  } const cases[] = {
      {1, false, true, true}, {1, true, true, false}, {0, false, true, false}, {1, false, false, false}};
  for (const Case& c : cases) {
    reg = FxMemoryRegistry();
    Store("AutoClose", static_cast<uint32_t>(c.autoClose));
    Open(c.floating);
    SCOPED_TRACE(testing::Message() << "AutoClose " << c.autoClose << " ctrl " << c.ctrl << " floating "
                                    << c.floating);
    // Set only after Open: held during construction, Ctrl would switch off the host handling
    // altogether and the row would pass for the wrong reason.
    ctrl = c.ctrl;
    SendMessageA(Editor(), WM_COMMAND, kIdApply, 0);
    Pump();
    ctrl = false;
    EXPECT_FALSE(IsWindowVisible(Editor()));
    EXPECT_EQ(host->Got(host->effectWindow, WM_CLOSE).size(), c.closes ? 1u : 0u);
    EXPECT_TRUE(IsWindowVisible(host->effectWindow));
    panel->DestroyPanel();
    panel.reset();
    host.reset();
  }
}

TEST_F(Panel, HostPositionOnlyWhenTheEditorAsked) {
  Open();
  const double before = effect.GetProgress();
  panel->SetHostPosition(2500);
  // No request is pending, so the 2500 must be dropped.
  EXPECT_EQ(effect.GetProgress(), before);
  panel->editor()->hostRefreshPending = 1;
  panel->SetHostPosition(9999);
  EXPECT_EQ(panel->editor()->hostRefreshPending, 0);
  // A second effect is given the same progress, so the comparison holds even if SetProgress
  // adjusts the number it is given.
  PanelEffect reference;
  reference.SetProgress(0.9999);
  EXPECT_EQ(effect.GetProgress(), reference.GetProgress());
  panel->SetHostPosition(0);  // asked once, taken once
  EXPECT_EQ(effect.GetProgress(), reference.GetProgress());
}

// Each kind of bad file must give its own message and leave both the effect and the host
// untouched; a good file is then loaded to show the opposite.
TEST_F(Panel, LoadTellsWhyAFileIsRefused) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "panel_load_test";
  fs::remove_all(root);
  fs::create_directories(root);
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen((root / name).string().c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return (root / name).string();
  };
  // The headers are 32 bytes long, the text followed by zeros. The short file below stops after 20
  // of them, and the empty one has the whole header but no block.
  std::vector<uint8_t> header(32, 0), other(32, 0);
  std::memcpy(header.data(), "Test Setings V1.0", 17);
  std::memcpy(other.data(), "Other Setings V1.0", 18);
  effect.SetAmount(20);
  std::vector<uint8_t> good = header, block = effect.Block();
  good.insert(good.end(), block.begin(), block.end());
  // Moves the amount away from the 20 held in the good file, so that a successful load can be
  // seen.
  effect.SetAmount(60);
  Open();
  const std::vector<uint8_t> before = effect.Block();
  const struct {
    std::string path;
    const char* text;
  } cases[] = {{(root / "missing.tsf").string(), "Error opening file!"},
               {write("short.tsf", std::vector<uint8_t>(header.begin(), header.begin() + 20)), "Error reading file!"},
               {write("empty.tsf", header), "Error reading file!"},
               {write("other.tsf", other), "Incorrect file header!"}};
  for (const auto& k : cases) {
    ok.last_text.clear();
    const int notes = HostNotes();
    EXPECT_FALSE(panel->LoadSettingsFrom(k.path, nullptr, 0)) << k.path;
    EXPECT_EQ(ok.last_text, k.text) << k.path;
    EXPECT_EQ(ok.last_caption, "Warning!");
    EXPECT_EQ(effect.Block(), before);
    EXPECT_EQ(HostNotes(), notes);
  }
  const int notes = HostNotes();
  EXPECT_TRUE(panel->LoadSettingsFrom(write("good.tsf", good), nullptr, 0));
  double amount = 0;
  effect.GetParamValue(PanelEffect::kAmount, effect.GetProgress(), &amount);
  EXPECT_DOUBLE_EQ(amount, 20);
  EXPECT_GT(HostNotes(), notes);
  fs::remove_all(root);
}

// The exports over the real effect types.
struct Exports : ::testing::Test {
  void SetUp() override { FxSetRegistry(&reg); }
  void TearDown() override { FxSetRegistry(nullptr); }
  FxMemoryRegistry reg;
  fxhost::FakeHostTree host;
};

TEST_F(Exports, PanelTypesFramesAndData) {
  // Types run from 0 to 12; 13 is the first one refused, and -1 arrives as the largest unsigned
  // value.
  for (unsigned bad : {13u, static_cast<unsigned>(-1)}) EXPECT_EQ(OpenExtDialog(host.parent, 0, bad), nullptr);
  for (int mode : {0, 1}) {
    void* handle = OpenExtDialog(host.parent, mode, 0);
    ASSERT_NE(handle, nullptr);
    auto* panel = static_cast<CFxRerizDlg*>(handle);
    // The buffer is checked at both ends of its two halves, 0 to 43199 and 43200 to 86399. The
    // mode changes only the colour of the first half.
    const uint32_t* px = panel->frames()->pixels.get();
    EXPECT_EQ(px[0], mode ? 0xFF963838u : 0xFFE0E0E0u);
    EXPECT_EQ(px[43199], mode ? 0xFF963838u : 0xFFE0E0E0u);
    EXPECT_EQ(px[43200], 0xFF963838u);
    EXPECT_EQ(px[86399], 0xFF963838u);
    EXPECT_EQ(panel->effect()->GetEditorMode(), mode);
    EXPECT_EQ(GetParent(panel->hwnd()), host.parent);
    EXPECT_TRUE(GetWindowLongA(panel->hwnd(), GWL_STYLE) & WS_VISIBLE);

    std::vector<uint8_t> block(kFxParamBlockMax, 0xEE), own(kFxParamBlockMax);
    EXPECT_EQ(GetData(handle, block.data()), 1);
    own.resize(panel->effect()->SaveParamBlock(own.data(), nullptr, 0));
    // Only the saved length is compared; the rest of the larger buffer is not looked at.
    EXPECT_TRUE(std::equal(own.begin(), own.end(), block.begin()));
    EXPECT_EQ(GetData(handle, nullptr), 0);
    EXPECT_EQ(GetData(nullptr, block.data()), 0);
    SetData(handle, block.data(), 0);  // the host's block back: nothing breaks
    // A position only when the editor asked; 10000 and -5 arrive as 9999.
    CFxEffect* e = panel->effect();
    const double progress = e->GetProgress();
    int32_t position = 2500;
    SetData(handle, &position, 1);
    EXPECT_EQ(e->GetProgress(), progress);
    for (int32_t sent : {10000, -5}) {
      // Moved to 0 first, so that a position which was not taken would show up.
      e->SetProgress(0);
      panel->editor()->hostRefreshPending = 1;
      SetData(handle, &sent, 1);
      PanelEffect reference;
      reference.SetFrameCount(100);
      reference.SetProgress(0.9999);
      EXPECT_EQ(e->GetProgress(), reference.GetProgress()) << sent;
    }
    // Null data and a null handle must simply be ignored, as must closing a null handle below.
    SetData(handle, nullptr, 1);
    SetData(nullptr, block.data(), 1);
    CloseExtDialog(handle);
  }
  CloseExtDialog(nullptr);
}

// A preview companion that asks the panel for its data while it is destroyed.
void* g_closingPanel = nullptr;
// -1 means the preview never asked. The test expects 0, which shows both that the destructor ran
// and that the request was refused.
int g_closingAnswer = -1;
std::vector<uint8_t> g_closingBuffer;
struct AskingPreview : CFxCompanion {
  AskingPreview() : CFxCompanion(Preview) {}
  ~AskingPreview() override {
    if (g_closingPanel) g_closingAnswer = GetData(g_closingPanel, g_closingBuffer.data());
  }
};

// GetData must answer 0 and write nothing once the panel is being torn down, whichever way the
// closing was started.
TEST_F(Exports, GetDataWhileClosingLeavesTheBufferAlone) {
  FxSetCompanionMaker([](CFxCompanion::Kind k) -> std::unique_ptr<CFxCompanion> {
    if (k == CFxCompanion::Preview) return std::make_unique<AskingPreview>();
    return nullptr;
  });
  // Closed by the export, and by deleting the panel while it still has its effect.
  for (bool direct : {false, true}) {
    g_closingBuffer.assign(64, 0xEE);
    g_closingAnswer = -1;
    g_closingPanel = OpenExtDialog(host.parent, 0, 0);
    ASSERT_NE(g_closingPanel, nullptr);
    auto* panel = static_cast<CFxRerizDlg*>(g_closingPanel);
    if (direct) {
      // The test takes over the effect and the frames, so both are freed at the end of this block,
      // after the panel that uses them is gone.
      std::unique_ptr<CFxEffect> effect(panel->effect());
      std::unique_ptr<CFxPanelFrames> frames = panel->TakeFrames();
      panel->DestroyPanel();
      delete panel;
    } else {
      CloseExtDialog(panel);
    }
    // Cleared so that no later preview asks a panel that has already been deleted.
    g_closingPanel = nullptr;
    EXPECT_EQ(g_closingAnswer, 0) << direct;
    EXPECT_EQ(g_closingBuffer, std::vector<uint8_t>(64, 0xEE)) << direct;
  }
  FxSetCompanionMaker(nullptr);
}

TEST_F(Exports, OpenAndCloseLeakNoWindow) {
  // Editors left hidden: under Xvfb each show waits for the X server.
  for (unsigned t = 0; t <= kFxLastEffectType; ++t) {
    std::unique_ptr<CFxEffect> e(FxCreateEffect(t));
    if (e && e->registryKey) RegWriteDword(e->registryKey, "AutoOpen", 0);
  }
  auto cycle = [&](int i) {
    // 3 and 13 share no factor, so the 39 pairs of mode and type all come up within 39 rounds, and
    // at least twice in 100.
    void* handle = OpenExtDialog(host.parent, i % 3, static_cast<unsigned>(i % 13));
    ASSERT_NE(handle, nullptr) << i;
    CloseExtDialog(handle);
    Pump();
  };
  for (int i = 0; i < 13; ++i) cycle(i);  // first use of each type: registry values, the library's tables
  // The baseline is taken after each type has been opened once, so what is set up on first use
  // does not count as a leak.
  const fxtest::LiveState before = fxtest::LiveNow();
  for (int i = 0; i < 100; ++i) cycle(i);
  fxtest::ExpectNothingLeft(before);
  EXPECT_EQ(GetWindow(host.parent, GW_CHILD), nullptr);
}

}  // namespace
