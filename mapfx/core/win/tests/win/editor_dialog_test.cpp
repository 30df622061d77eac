/*
 * Drives a real editor window by messages and checks the effect's parameter block, the child
 * windows and the reports that reach the owner. Open builds a recording panel and then the dialog
 * inside it, with keyboard and prompt answers replaced by values the test controls. Send runs a
 * handler before it returns, while posted messages wait for Pump, so a test must pump before it
 * looks at anything that was posted. Most checks compare whole parameter blocks taken before and
 * after a command.
 */
#include "mapfx/core/win/editor_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "mapfx/core/effect/app.h"
#include "mapfx/core/effect/registry.h"
#include "mapfx/core/win/recent_menu.h"
#include "mapfx/core/win/tests/win/live_allocations.h"
#include "mapfx/settings/settings_file.h"
#include "mapfx/core/effect/tests/test_effect.h"
#include "platform/base/prompt.h"

namespace {

// The test effect with ZezaRov's panel sizes and a default settings file
// that sets the amount to 77.
class EditedEffect : public CFxTestEffect {
 public:
  // Index 0 is the normal width, 1 the wide one, and the rest give the height. The layout test
  // sees client widths of 394 and 626, each 4 more, and a height of 250, 28 more.
  int GetPanelSize(int i) override { return i == 0 ? 390 : i == 1 ? 622 : 222; }
  int GetKeyableParams(int* list, int& count, int kinds) override {
    std::vector<int> ids = {kAmount, kMode};
    // Mask 7 contains bit 4 and gives three ids; mask 3 gives two. The caller's list needs room
    // for three.
    if (kinds & 4) ids.push_back(kPath);
    count = static_cast<int>(ids.size());
    std::copy(ids.begin(), ids.end(), list);
    return 1;
  }
  // readDefaultFile wins over defaultFile: the first reads a real file under the program folder,
  // the second plays one that sets the amount to 77. With neither, the base class answers.
  int LoadDefaultSettings(const int* ids, int n) override {
    if (readDefaultFile) return fxsettings::LoadDefaultSettings(*this, FxProgramFolder, kToggle, ids, n);
    if (!defaultFile) return CFxTestEffect::LoadDefaultSettings(ids, n);
    SetAmount(77);
    return 1;
  }
  // Changes the effect behind the editor's back and records no undo step; a test that wants one
  // sends or posts kFxMsgCommitChange afterwards.
  void SetAmount(double v) {
    std::memcpy(GetValueBuffer(kAmount), &v, sizeof v);
    SyncParamValue(kAmount, 0);
  }
  double Amount() {
    double v = 0;
    GetParamValue(kAmount, GetProgress(), &v);
    return v;
  }
  // Starts at the largest size and shrinks to what SaveParamBlock reports, so comparing two
  // results looks at saved bytes alone. The null list asks for all parameters.
  std::vector<uint8_t> Block() {
    std::vector<uint8_t> b(kFxParamBlockMax);
    b.resize(SaveParamBlock(b.data(), nullptr, 0));
    return b;
  }
  int GetHelpPage(char* page, int context, int x, int y) override {
    // Recorded before the context is judged, so refused requests show up too.
    helpAsked.push_back({context, x, y});
    if (context < 0) return 0;
    std::snprintf(page, 32, "page%d.htm", context);
    return 1;
  }
  bool defaultFile = false;
  bool readDefaultFile = false;
  std::vector<std::array<int, 3>> helpAsked;
};

// Stands in for the owner panel: records what the editor reports.
class Panel : public winui::Window {
 public:
  // The window stays hidden; it exists to give the editor an owner handle. Of each report only the
  // message and wParam are kept, in order of arrival.
  Panel() {
    CreateEx(0, "", "panel", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
    for (UINT m : {kFxMsgControlChange, kFxMsgValueUpdate})
      OnMessage(m, [this, m](WPARAM w, LPARAM) { return got.push_back({m, static_cast<int>(w)}), LRESULT{0}; });
  }
  std::vector<std::pair<UINT, int>> got;
};

// An empty folder of this name in the temporary folder.
std::filesystem::path FreshFolder(const char* name) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / name;
  // Files left by a run that stopped before its own clean-up would otherwise be mistaken for new
  // ones.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  return root;
}

// The folder must already exist, since fopen creates just the file. Returning the path lets a call
// sit inside a table of cases or an argument list.
std::string WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.string().c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path.string();
}

// Returns as soon as the queue is empty and does not wait for more. Messages posted by a handler
// during the loop are handled in the same call.
void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

struct Editor : ::testing::Test {
  FxMemoryRegistry reg;
  EditedEffect effect;
  fx::FixedPrompt ok{fx::PromptAnswer::Ok};
  std::unique_ptr<Panel> panel;
  std::unique_ptr<CFxDialog> dlg;
  const char* key = nullptr;

  void SetUp() override {
    FxSetRegistry(&reg);
    // Tests store values under this key before Open to steer the editor, and read them after the
    // dialog is gone to see what it saved.
    key = effect.registryKey;
  }
  // The dialog goes first, because it writes its place to the registry when it is destroyed and
  // its window belongs to the panel. Only then may the registry be taken away.
  void TearDown() override {
    dlg.reset();
    panel.reset();
    FxSetRegistry(nullptr);
  }
  // The panel is replaced before the dialog, so a test that opens twice resets dlg in between.
  void Open(bool show = true) {
    panel = std::make_unique<Panel>();
    dlg = std::make_unique<CFxDialog>();
    dlg->SetEffect(&effect);
    dlg->SetPrompt(&ok);
    // The flags are read at each call, so a test can press or release a key after Open, and the
    // real keyboard has no say.
    dlg->keyDown = [this](int vk) {
      return (vk == VK_MENU && alt) || (vk == VK_CONTROL && ctrl) || (vk == VK_F1 && f1);
    };
    ASSERT_TRUE(dlg->Create(panel->hwnd()));
    if (show) dlg->Show(SW_SHOW);
    Pump();
  }
  RECT ChildRect(int id) {
    RECT r;
    GetWindowRect(dlg->Item(id), &r);
    // A RECT is passed as its two corner points, which turns screen coordinates into the editor's
    // client coordinates.
    MapWindowPoints(nullptr, dlg->hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  LRESULT Send(UINT m, WPARAM w, LPARAM l) { return SendMessageA(dlg->hwnd(), m, w, l); }
  bool alt = false, ctrl = false, f1 = false;
};

TEST_F(Editor, LayoutSwitchPlacesTheBottomRow) {
  Open();
  RECT c = dlg->ClientRect();
  EXPECT_EQ(c.right, 394);
  EXPECT_EQ(c.bottom, 250);
  // Going wide moves each button right by 232, the difference between the panel widths 622 and
  // 390: 238 becomes 470 and 364 becomes 596. The second case goes back, so a shift that was not
  // undone would show.
  struct Case { int wide, help, ok, width; } cases[] = {{1, 470, 596, 626}, {0, 238, 364, 394}};
  for (auto k : cases) {
    EXPECT_EQ(Send(kFxMsgWindowCommand, 1, k.wide), 1);
    EXPECT_EQ(ChildRect(1056).left, k.help) << k.wide;
    EXPECT_EQ(ChildRect(1226).left, k.ok) << k.wide;
    EXPECT_EQ(ChildRect(1226).top, 224);
    EXPECT_EQ(dlg->ClientRect().right, k.width);
  }
}

TEST_F(Editor, DockedGraphFollowsTheEditorOnlyWithBitTwo) {
  for (uint32_t placement : {2u, 3u}) {
    RegWriteDword(key, "KFPosition", placement);
    Open();
    // The graph's centre is over the centre of the editor's client area.
    auto centred = [&] {
      RECT g = dlg->graph().WindowRect(), c = dlg->ClientRect();
      POINT origin = {0, 0};
      ClientToScreen(dlg->hwnd(), &origin);
      int d = (g.left + g.right) / 2 - (origin.x + c.right / 2);
      // Halving odd widths rounds, so the centres may differ by one pixel.
      return d >= -1 && d <= 1;
    };
    RECT g0 = dlg->graph().WindowRect();
    EXPECT_EQ(dlg->graph().ClientRect().right, 414);
    EXPECT_EQ(dlg->graph().ClientRect().bottom, 162);
    MoveWindow(dlg->hwnd(), 300, 200, dlg->WindowRect().right - dlg->WindowRect().left,
               dlg->WindowRect().bottom - dlg->WindowRect().top, TRUE);
    Pump();
    RECT g1 = dlg->graph().WindowRect();
    if (placement == 2) {
      RECT w = dlg->WindowRect(), c = dlg->ClientRect();
      // Both are whole frame sizes, the two sides added together. With a client width of 394 the
      // graph's left edge is 300 + (394 - 414) / 2 = 290, so it sticks out 10 pixels on each side,
      // and its top touches the bottom of the client area.
      int fh = (w.bottom - w.top) - c.bottom, fw = (w.right - w.left) - c.right;
      EXPECT_EQ(g1.left, 300 + ((w.right - w.left) - fw - 414) / 2);
      EXPECT_EQ(g1.top, 200 + fh + 250);
      EXPECT_TRUE(centred());
    } else {
      EXPECT_EQ(g1.left, g0.left);  // 3 counts as 0: placed docked, but stays
      EXPECT_EQ(g1.top, g0.top);
    }
    // The next pass needs a new editor that starts with the other placement.
    dlg.reset();
  }
}

TEST_F(Editor, StoresItsPlaceClampedAtZero) {
  Open();
  MoveWindow(dlg->hwnd(), -20, 10, 400, 280, TRUE);
  Pump();
  dlg.reset();
  // The starting values differ from the expected 0 and 10, so a value that was never read cannot
  // pass. The -20 is stored as 0, while 10 is kept.
  uint32_t x = 99, y = 0;
  ASSERT_TRUE(RegReadDword(key, "DialogX", &x));
  RegReadDword(key, "DialogY", &y);
  EXPECT_EQ(x, 0u);
  EXPECT_EQ(y, 10u);
}

// The OK button has its own id, 1226, so IDOK here stands for the Enter key, which must leave the
// editor open.
TEST_F(Editor, EnterOnlyHidesTheGraph) {
  Open();
  Send(kFxMsgWindowCommand, 4, 1);
  EXPECT_TRUE(IsWindowVisible(dlg->graph().hwnd()));
  Send(WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindowVisible(dlg->graph().hwnd()));
  EXPECT_TRUE(IsWindowVisible(dlg->hwnd()));
}

TEST_F(Editor, CommitRecordsAStepThatUndoRestores) {
  Open();
  const std::vector<uint8_t> start = effect.Block();
  EXPECT_FALSE(IsWindowEnabled(dlg->Item(1252)));
  EXPECT_FALSE(IsWindowEnabled(dlg->Item(1253)));
  // Command 1252 undoes and window command 3 redoes. With only the opening state recorded, both
  // must leave the block alone.
  Send(WM_COMMAND, 1252, 0);
  Send(kFxMsgWindowCommand, 3, 0);
  EXPECT_EQ(effect.Block(), start);

  effect.SetAmount(12.5);
  Send(kFxMsgControlChange, 3, CFxTestEffect::kAmount);
  PostMessageA(dlg->hwnd(), kFxMsgCommitChange, 0, 0);
  Pump();
  const std::vector<uint8_t> changed = effect.Block();
  EXPECT_NE(changed, start);
  EXPECT_TRUE(IsWindowEnabled(dlg->Item(1252)));
  // Drops the reports of the change itself, so the single one counted below comes from the undo.
  panel->got.clear();
  Send(WM_COMMAND, 1252, 0);
  EXPECT_EQ(effect.Block(), start);
  EXPECT_FALSE(IsWindowEnabled(dlg->Item(1252)));
  EXPECT_TRUE(IsWindowEnabled(dlg->Item(1253)));
  ASSERT_EQ(panel->got.size(), 1u);
  EXPECT_EQ(panel->got[0], std::make_pair(UINT{kFxMsgControlChange}, 0));
  Send(kFxMsgWindowCommand, 3, 0);
  EXPECT_EQ(effect.Block(), changed);
  // A command id in the commit records nothing.
  Send(kFxMsgCommitChange, 0, static_cast<LPARAM>(0x80000001u));
  EXPECT_EQ(dlg->history().GetRedoCount(), 0);
  // The two steps are the block at opening and the changed one; the opening block is what the undo
  // above went back to.
  EXPECT_EQ(dlg->history().GetUndoCount(), 2);
}

// The wParam of WM_HOTKEY picks the direction: 0 undoes and 1 redoes.
TEST_F(Editor, KeyHotKeysUndoAndRedo) {
  Open();
  const std::vector<uint8_t> start = effect.Block();
  effect.SetAmount(70);
  Send(kFxMsgCommitChange, 0, 0);
  const std::vector<uint8_t> changed = effect.Block();
  // What the message hook delivers for Ctrl+Z and Ctrl+X.
  PostMessageA(dlg->hwnd(), WM_HOTKEY, 0, 0);
  Pump();
  EXPECT_EQ(effect.Block(), start);
  PostMessageA(dlg->hwnd(), WM_HOTKEY, 1, 0);
  Pump();
  EXPECT_EQ(effect.Block(), changed);
  EXPECT_TRUE(dlg->key_hot_keys());
}

TEST_F(Editor, ControlChangeRefreshesThePreviewByCode) {
  Open();
  // A code that refreshes is passed on as it is, as with 5, but 0 arrives as 1025, which is
  // kFxMsgControlChange (WM_USER is 1024). Codes 4 and 6 leave the preview untouched.
  struct Case { WPARAM wp; int refreshes, code; } cases[] = {{5, 1, 5}, {4, 0, 0}, {6, 0, 0}, {0, 1, 1025}};
  for (auto k : cases) {
    CFxCompanion& p = dlg->preview();
    p.refreshes = 0;
    p.lastRefresh = 0;
    Send(kFxMsgControlChange, k.wp, CFxTestEffect::kAmount);
    EXPECT_EQ(p.refreshes, k.refreshes) << k.wp;
    EXPECT_EQ(p.lastRefresh, k.code) << k.wp;
  }
}

TEST_F(Editor, KeyCommandOutsideItsCodesOnlyRefreshes) {
  Open();
  const std::vector<uint8_t> start = effect.Block();
  const int selected = effect.GetSelectedParamID();
  for (LPARAM code : {0, 7, -1}) {
    // Reset on each pass, or the 1026 (kFxMsgValueUpdate) left by the previous code would satisfy
    // the check.
    for (CFxCompanion* c : {&dlg->preview(), &dlg->navigator(), &dlg->graph()}) c->lastRefresh = 0;
    panel->got.clear();
    Send(kFxMsgKeyCommand, CFxTestEffect::kAmount, code);
    for (CFxCompanion* c : {&dlg->preview(), &dlg->navigator(), &dlg->graph()}) EXPECT_EQ(c->lastRefresh, 1026);
    EXPECT_EQ(effect.Block(), start);
    EXPECT_EQ(effect.GetSelectedParamID(), selected);
    EXPECT_TRUE(panel->got.empty());
    EXPECT_EQ(dlg->hostRefreshPending, 0);
  }
  // Code 6 is within the range, so unlike the three above it marks a refresh for the owner panel
  // to pick up.
  Send(kFxMsgKeyCommand, 0, 6);
  EXPECT_EQ(dlg->hostRefreshPending, 1);
}

TEST_F(Editor, ClearRestoresBuiltInsOrDefaults) {
  effect.defaultFile = true;
  Open();
  const double builtIn = effect.Amount();
  // A plain clear takes the default settings, here 77; with Alt held they are passed over and the
  // built-in value returns.
  struct Case { bool alt, ctrl; double amount; } cases[] = {{false, false, 77}, {true, false, builtIn}};
  for (auto k : cases) {
    // Neither clear may leave 33 behind, so a command that did nothing fails the 77 case.
    effect.SetAmount(33);
    alt = k.alt;
    ctrl = k.ctrl;
    Send(WM_COMMAND, 1122, 0);
    EXPECT_DOUBLE_EQ(effect.Amount(), k.amount) << k.alt;
    EXPECT_EQ(ok.last_text, "Are you sure you want to clear your settings?");
  }
  // Ctrl also resets the vesker-file parameter; without it the path stays.
  std::strcpy(reinterpret_cast<char*>(effect.GetValueBuffer(CFxTestEffect::kPath)), "c:\\x.vkg");
  effect.SyncParamValue(CFxTestEffect::kPath, 0);
  // Taken when the last Alt clear has already put the other parameters back, so a further Alt
  // clear must give exactly this block, path included.
  const std::vector<uint8_t> withPath = effect.Block();
  alt = true;
  ctrl = false;
  Send(WM_COMMAND, 1122, 0);
  EXPECT_EQ(effect.Block(), withPath);
  ctrl = true;
  Send(WM_COMMAND, 1122, 0);
  EXPECT_NE(effect.Block(), withPath);
  Pump();
  EXPECT_NE(dlg->history().GetUndoCount(), 0);  // the posted commit recorded steps
}

TEST_F(Editor, MadeDefaultIsWhatClearGivesBack) {
  namespace fs = std::filesystem;
  const fs::path root = FreshFolder("editor_default_test");
  // The default file's path is joined from the program folder, the effect folder and the file
  // name, so this folder has to exist before the editor writes there.
  fs::create_directories(root / "test");
  FxProgramFolder = root.string();
  effect.settingsHeader = "Test Setings V1.0";
  effect.effectFolder = "\\test";
  effect.defaultSettingsName = "DefaultTest.tsf";
  effect.readDefaultFile = true;
  Open();
  const fs::path file = root / "test" / "DefaultTest.tsf";
  const double builtIn = effect.Amount();
  effect.SetAmount(42);
  // With its top bit set, lParam is a command and not a parameter id: 0x80000001 writes the
  // default file and 0x80000013, further down, deletes it.
  Send(kFxMsgControlChange, 0, static_cast<LPARAM>(0x80000001u));
  ASSERT_TRUE(fs::exists(file));
  std::vector<uint8_t> saved(kFxParamBlockMax);
  int ids[3] = {CFxTestEffect::kAmount, CFxTestEffect::kMode, CFxTestEffect::kPath};
  saved.resize(effect.SaveParamBlock(saved.data(), ids, 3));
  // The file is a 32-byte header followed by the block.
  EXPECT_EQ(fs::file_size(file), 32 + saved.size());  // kind mask 7: the vesker path too
  // Moves away from 42, so that only the file can bring it back.
  effect.SetAmount(5);
  Send(WM_COMMAND, 1122, 0);
  EXPECT_DOUBLE_EQ(effect.Amount(), 42);
  Send(kFxMsgControlChange, 0, static_cast<LPARAM>(0x80000013u));
  EXPECT_FALSE(fs::exists(file));
  Send(WM_COMMAND, 1122, 0);
  EXPECT_DOUBLE_EQ(effect.Amount(), builtIn);
  // The program folder is a global, so it is emptied for the tests that follow.
  FxProgramFolder.clear();
  fs::remove_all(root);
}

TEST_F(Editor, LoadTellsWhyAFileIsRefused) {
  namespace fs = std::filesystem;
  const fs::path root = FreshFolder("editor_load_test");
  effect.settingsHeader = "Test Setings V1.0";
  Open();
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) { return WriteBytes(root / name, bytes); };
  // The header takes 32 bytes: 17 of text and zeros for the rest.
  std::vector<uint8_t> good(32, 0);
  std::memcpy(good.data(), "Test Setings V1.0", 17);
  // Differs from the good file in its first byte alone, so nothing but the header text can cause
  // the refusal.
  std::vector<uint8_t> other = good;
  other[0] = 'X';
  effect.SetAmount(20);
  std::vector<uint8_t> block = effect.Block();
  good.insert(good.end(), block.begin(), block.end());
  other.insert(other.end(), block.begin(), block.end());
  // The files hold amount 20 and the effect now has 60, so a refused load must keep 60 and a good
  // one must show 20.
  effect.SetAmount(60);
  const std::vector<uint8_t> before = effect.Block();
  // Each case stops at a later stage than the one before: no file, 31 bytes where the header needs
  // 32, then a full header with the wrong text.
  struct Case { std::string path; const char* text; } cases[] = {
      {(root / "missing.tsf").string(), "Error opening file!"},
      {write("short.tsf", std::vector<uint8_t>(31, 0)), "Error reading file!"},
      {write("other.tsf", other), "Incorrect file header!"}};
  for (const auto& k : cases) {
    // Text left by the previous case must not pass for this one.
    ok.last_text.clear();
    EXPECT_FALSE(dlg->LoadSettingsFrom(k.path, nullptr, 0));
    EXPECT_EQ(ok.last_text, k.text);
    EXPECT_EQ(ok.last_caption, "Warning!");
    EXPECT_EQ(effect.Block(), before);
  }
  ok.asked = 0;
  EXPECT_TRUE(dlg->LoadSettingsFrom(write("good.tsf", good), nullptr, 0));
  EXPECT_EQ(ok.asked, 0);
  EXPECT_DOUBLE_EQ(effect.Amount(), 20);
  // The undo step of a load is recorded through a posted message, so it does not exist until the
  // queue has run.
  Pump();
  EXPECT_EQ(dlg->history().Undo() != nullptr, true);  // the load was recorded
  fs::remove_all(root);
}

TEST_F(Editor, LoadFolderStaysInTheSavedSettingsTree) {
  FxProgramFolder = "C:\\Fx";
  effect.savedSettingsFolder = "\\test\\saved settings";
  Open();
  EXPECT_EQ(dlg->LoadFolder(), "C:\\Fx\\test\\saved settings");
  // A remembered folder outside the tree is ignored and the root is given. The next one differs
  // from the root in letter case but still counts as inside, and comes back as it was stored, with
  // its backslash.
  RegWriteString(key, "LoadSettingsPath", "D:\\elsewhere\\");
  EXPECT_EQ(dlg->LoadFolder(), "C:\\Fx\\test\\saved settings");
  RegWriteString(key, "LoadSettingsPath", "c:\\FX\\Test\\Saved Settings\\mine\\");
  EXPECT_EQ(dlg->LoadFolder(), "c:\\FX\\Test\\Saved Settings\\mine\\");
  FxProgramFolder.clear();
}

TEST_F(Editor, CancelAsksOnlyWithConfirmDelete) {
  // This prompt answers Cancel to the exit question, which keeps the editor open and sends the
  // panel nothing.
  fx::FixedPrompt no{fx::PromptAnswer::Cancel};
  effect.ConfirmDelete = 1;
  Open();
  dlg->SetPrompt(&no);
  Send(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(no.last_text, "Exit Without Changes?");
  EXPECT_TRUE(IsWindowVisible(dlg->hwnd()));
  EXPECT_TRUE(panel->got.empty());
  effect.ConfirmDelete = 0;
  no.asked = 0;
  Send(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(no.asked, 0);
  EXPECT_FALSE(IsWindowVisible(dlg->hwnd()));
  // The order counts too: the control change comes before the value update.
  std::vector<std::pair<UINT, int>> want = {{kFxMsgControlChange, 1}, {kFxMsgValueUpdate, 0}};
  EXPECT_EQ(panel->got, want);
}

TEST_F(Editor, RecentFilesMenuOffersTheListOrAGreyedEmpty) {
  namespace fs = std::filesystem;
  const fs::path root = FreshFolder("editor_recent_test");
  effect.settingsHeader = "Test Setings V1.0";
  effect.fileFilter = "Test Settings (*.tsf)|*.tsf|";
  effect.settingsExtension = "tsf";
  effect.presetListName = "FxEditorTestRecentList";
  const winui::Profile profile = FxProfile();
  // The list is kept in the application profile, so entries are removed at both ends of the test;
  // leftovers would spoil the check for "Empty".
  auto clear = [&] {
    for (int i = 1; i <= 10; ++i) profile.DeleteEntry(effect.presetListName, "file" + std::to_string(i));
  };
  clear();
  std::vector<uint8_t> good(32, 0);
  std::memcpy(good.data(), "Test Setings V1.0", 17);
  effect.SetAmount(20);
  const std::vector<uint8_t> block = effect.Block();
  good.insert(good.end(), block.begin(), block.end());
  const std::string goodPath = WriteBytes(root / "good.tsf", good), missing = (root / "gone.tsf").string();
  effect.SetAmount(60);

  Open();
  // With Ctrl down, the load command 1054 offers the recent files menu.
  ctrl = true;
  int answer = 0, items = 0;
  UINT firstState = 0;
  std::string firstText;
  // The menu exists only while it is being tracked, so its items are read in here. The variables
  // are captured by reference, which lets the test change the answer between commands.
  dlg->trackMenu = [&](HMENU m, int, int, HWND) {
    items = GetMenuItemCount(m);
    firstState = GetMenuState(m, 0, MF_BYPOSITION);
    char t[32] = {};
    GetMenuStringA(m, 0, t, sizeof t, MF_BYPOSITION);
    firstText = t;
    return answer;
  };
  const std::vector<uint8_t> before = effect.Block();
  Send(WM_COMMAND, 1054, 0);
  EXPECT_EQ(items, 1);
  EXPECT_TRUE(firstState & MF_GRAYED);
  EXPECT_EQ(firstText, "Empty");
  EXPECT_EQ(effect.Block(), before);

  profile.WriteString(effect.presetListName, "file1", missing);
  profile.WriteString(effect.presetListName, "file2", goodPath);
  // Command 1 is the first entry, the missing file; command 2 below is the good one, second in the
  // list at that time.
  answer = 1;
  ok.last_text.clear();
  Send(WM_COMMAND, 1054, 0);
  EXPECT_EQ(items, 2);
  EXPECT_TRUE(firstState & MF_OWNERDRAW);
  EXPECT_EQ(ok.last_text, "File not found!");
  EXPECT_EQ(effect.Block(), before);
  EXPECT_EQ(profile.GetString(effect.presetListName, "file1"), missing);  // the entry stays

  answer = 2;
  Send(WM_COMMAND, 1054, 0);
  EXPECT_DOUBLE_EQ(effect.Amount(), 20);
  EXPECT_EQ(profile.GetString(effect.presetListName, "file1"), goodPath);  // moved to the top
  EXPECT_EQ(profile.GetString(effect.presetListName, "file2"), missing);
  clear();
  fs::remove_all(root);
}

TEST_F(Editor, HelpPagesComeFromTheHelpFolderByContext) {
  FxProgramFolder = "C:\\Fx";
  Open();
  std::vector<std::string> opened;
  dlg->openHelp = [&](const std::string& page, const std::string& folder) { opened.push_back(page + "|" + folder); };
  // Several windows share a context: the preview and navigator both have 2, and the clear, cancel
  // and OK buttons 12.
  const std::pair<HWND, DWORD> ids[] = {
      {dlg->hwnd(), 1},           {dlg->preview().hwnd(), 2}, {dlg->navigator().hwnd(), 2},
      {dlg->graph().hwnd(), 3},   {dlg->Item(1207), 10},      {dlg->Item(1054), 11},
      {dlg->Item(1055), 16},      {dlg->Item(1122), 12},      {dlg->Item(IDCANCEL), 12},
      {dlg->Item(1226), 12},
  };
  for (const auto& [w, id] : ids) EXPECT_EQ(GetWindowContextHelpId(w), id);

  Send(WM_COMMAND, 1056, 0);
  POINT at = {10, 20};
  // HELPINFO carries a screen position. The editor turns it back, which is why the effect is asked
  // about 10, 20 below.
  ClientToScreen(dlg->hwnd(), &at);
  HELPINFO hi{};
  hi.cbSize = sizeof hi;
  hi.iContextType = HELPINFO_WINDOW;
  hi.dwContextId = 11;
  hi.MousePos = at;
  Send(WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
  // While F1 is down the context in the message is dropped and 0 is asked for, which opens
  // page0.htm instead of page11.htm.
  f1 = true;
  Send(WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
  f1 = false;
  const std::vector<std::string> want = {"C:\\Fx\\help\\page1.htm|C:\\Fx\\help\\",
                                         "C:\\Fx\\help\\page11.htm|C:\\Fx\\help\\",
                                         "C:\\Fx\\help\\page0.htm|C:\\Fx\\help\\"};
  EXPECT_EQ(opened, want);
  ASSERT_GE(effect.helpAsked.size(), 3u);
  const std::array<int, 3> atPoint = {11, 10, 20};
  // The last request is the F1 one, so the request made with the mouse position is the one before
  // it.
  EXPECT_EQ(effect.helpAsked[effect.helpAsked.size() - 2], atPoint);

  FxProgramFolder.clear();  // no program folder: no help
  Send(WM_COMMAND, 1056, 0);
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_EQ(SendMessageA(dlg->tooltips().hwnd(), TTM_GETTOOLCOUNT, 0, 0), 6);
}

// A maker that supplies only a graph; the other kinds fall back to stand-ins.
struct MadeGraph : CFxCompanion {
  MadeGraph() : CFxCompanion(Graph) {}
  void Refresh(int code) override { CFxCompanion::Refresh(code), ++made; }
  // Shared by all instances, so the count survives without a pointer to the graph; the test sets
  // it to 0 before opening.
  static inline int made = 0;
};

TEST_F(Editor, InstalledMakerSuppliesTheCompanions) {
  FxSetCompanionMaker([](CFxCompanion::Kind k) -> std::unique_ptr<CFxCompanion> {
    if (k == CFxCompanion::Graph) return std::make_unique<MadeGraph>();
    return nullptr;
  });
  MadeGraph::made = 0;
  Open();
  FxSetCompanionMaker(nullptr);
  EXPECT_NE(dynamic_cast<MadeGraph*>(&dlg->graph()), nullptr);
  EXPECT_EQ(dynamic_cast<MadeGraph*>(&dlg->preview()), nullptr);
  // The fallback must be a real window and not merely an object.
  EXPECT_NE(dlg->preview().hwnd(), nullptr);
  EXPECT_GT(MadeGraph::made, 0);
}

TEST_F(Editor, OpenAndCloseLeakNoWindow) {
  // Hidden: under Xvfb each hide waits for the X server.
  Open(false);  // first use: the registry values and the library's tables
  dlg.reset();
  panel.reset();
  // Taken with everything closed after one full round, so what is set up once does not count as a
  // leak. A leak of one window per round would show as 100.
  const fxtest::LiveState before = fxtest::LiveNow();
  for (int i = 0; i < 100; ++i) {
    Open(false);
    dlg.reset();
    panel.reset();
  }
  fxtest::ExpectNothingLeft(before);
}

}  // namespace
