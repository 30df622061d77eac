// The editor's settings commands under Wine, driven through a test host
// window with the dialogs, message boxes, menus and key states replaced.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mapfx/editor/widgets/file_menu.h"
#include "mapwipe/editor/settings_rules.h"
#include "mapwipe/editor/win/panes.h"
#include "mapwipe/editor/win/selection_dialog.h"
#include "mapwipe/editor/win/settings_commands.h"
#include "mapwipe/editor/win/settings_file_dialogs.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/services.h"
#include "mapwipe/effect/tests/wipe_fixture.h"
#include "platform/winui/tests/win/pump.h"
#include "platform/winui/window.h"

namespace mapwipe {
namespace {

namespace fs = std::filesystem;
using winui::testing::Pump;

// The editor window as the commands see it: a Load button, and the 1031s it gets.
class EditorStandIn : public winui::Window {
 public:
  EditorStandIn() {
    // Arguments are ORed together over all commits, so a single nonzero wParam or lParam stays
    // visible however many messages follow.
    OnMessage(kMsgCommit, [this](WPARAM wp, LPARAM lp) {
      ++commits;
      commitArguments |= wp | static_cast<WPARAM>(lp);
      return 0;
    });
    // Created without WS_VISIBLE: the window stays hidden unless a test shows it, yet it still has
    // a screen position and receives messages.
    CreateEx(0, "", "Settings commands", WS_OVERLAPPEDWINDOW, 40, 40, 400, 300, nullptr, 0);
    // For a child window the menu parameter carries the control id. GetDlgItem finds the button by
    // kLoadButton, and the recent menu is expected at its top left corner.
    CreateWindowExA(0, "BUTTON", "Load", WS_CHILD | WS_VISIBLE, 120, 200, 60, 24, hwnd(),
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLoadButton)), nullptr, nullptr);
  }
  int commits = 0;
  WPARAM commitArguments = 0;  // 1031 carries (0, 0)
};

// Answers the commands' questions and records what they ask for. The commands fetch the effect
// through this object on each use, so a test can point `effect` at another wipe, or at null,
// between two commands.
class TestHost : public SettingsHost {
 public:
  CFxYM* Effect() override { return effect; }
  HWND EditorWindow() override { return window.hwnd(); }
  void StopPlayback() override { ++stops; }
  void RefreshViews(int reason) override { refreshes.push_back(reason); }

  CFxYM* effect = nullptr;
  EditorStandIn window;
  int stops = 0;
  std::vector<int> refreshes;
};

// Holds its own copy of the message text, so it can be compared after the command that showed it
// has returned.
struct Shown {
  std::string text;
  UINT type;
};

// Replaces each interactive part of the commands with a lambda that reads the fixture's fields. A
// test sets the fields for the user's answers, runs a command, then checks the wipe, the host's
// counters and the messages in `shown`. The lambdas read the fields when called, so answers can
// change between commands of one test.
class SettingsCommandsTest : public WipeTest {
 protected:
  void SetUp() override {
    WipeTest::SetUp();
    host.effect = &wipe;
    commands = std::make_unique<SettingsCommands>(host);
    // A profile of the tests' own keeps the recent list apart from the one the editor uses.
    commands->profile = winui::Profile("Vuriroz Software Tests", "wsettings");
    commands->keyDown = [this](int key) { return (key == VK_CONTROL && control) || (key == VK_MENU && alt); };
    commands->messageBox = [this](const char* text, UINT type) {
      shown.push_back({text, type});
      return answer;
    };
    // Records the folder the command proposed, then fills in switches and path even when the
    // result is IDCANCEL. A command must therefore go by the return value, not by whether a path
    // is present.
    commands->runFileDialog = [this](CFileDialogCheck& d) -> INT_PTR {
      ++fileDialogs;
      initialFolder = d.initialFolder;
      d.switches = switches;
      d.path = chosen;
      return fileResult;
    };
    // The groups are edited in the dialog's own selection, also when the result is IDCANCEL, which
    // lets a test prove that cancelled edits are dropped.
    commands->runSelection = [this](CFxLSDlg& d) -> INT_PTR {
      selectionVesker = d.VeskerFile();
      if (chooseGroups) chooseGroups(d.selection);
      return selectionResult;
    };
  }
  void TearDown() override {
    // Released while the base fixture is still set up, and before the host it refers to is
    // destroyed.
    commands.reset();
    WipeTest::TearDown();
  }
  // A settings file of `e` written by the commands' own writer.
  void Save(CFxYM& e, const std::string& path, const int* ids = nullptr, int n = 0) {
    // The writer takes its effect from the host, so `e` is put there for the call and the
    // fixture's wipe is put back afterwards. Null ids with a count of 0 mean no filter.
    host.effect = &e;
    ASSERT_TRUE(commands->WriteSettingsFile(path.c_str(), ids, n));
    host.effect = &wipe;
  }
  // The list's entries that are not empty.
  int RecentCount() {
    int n = 0;
    // Unused slots of the list are empty strings, so size() alone does not tell how many files are
    // remembered.
    for (int i = 0; i < commands->Recent().size(); ++i) n += commands->Recent()[i].empty() ? 0 : 1;
    return n;
  }
  static std::string Text(CFxYM& e, int id) { return reinterpret_cast<const char*>(e.GetValueBuffer(id)); }
  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps the bytes exact; text mode would turn each 0x0A into two bytes.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // Nothing loaded, refreshed, committed or remembered.
  void ExpectUntouched(const std::string& what) {
    // Commits can still be waiting in the message queue. Without pumping first, a wrongly posted
    // one would not be counted yet.
    Pump();
    // 20 is the softness of a new wipe, so any other value means that something was loaded.
    EXPECT_EQ(Get(wipe, kSoftness), 20) << what;
    EXPECT_TRUE(host.refreshes.empty()) << what;
    EXPECT_EQ(host.window.commits, 0) << what;
    EXPECT_EQ(RecentCount(), 0) << what;
  }

  CFxYM wipe;
  TestHost host;
  std::unique_ptr<SettingsCommands> commands;
  bool control = false, alt = false;
  int answer = IDOK;
  std::vector<Shown> shown;
  FileDialogSwitches switches;
  std::string chosen, initialFolder;
  INT_PTR fileResult = IDOK, selectionResult = IDOK;
  // -1 means the selection dialog was not run; a run replaces it with the dialog's vesker flag.
  int fileDialogs = 0, selectionVesker = -1;
  std::function<void(LSSelection&)> chooseGroups;
};

// ---------------------------------------------------------------- recent files

TEST_F(SettingsCommandsTest, RecentMenuShowsTenShortNames) {
  std::vector<std::string> texts;
  UINT greyed = 0;
  POINT at{};
  // Stands in for tracking the menu: it inspects the items while the menu exists and returns the
  // chosen item, counted from 1, or 0 for none.
  commands->trackRecent = [&](HMENU menu, int x, int y, HWND owner) {
    EXPECT_EQ(owner, host.window.hwnd());
    at = {x, y};
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      MENUITEMINFOA mii{};
      mii.cbSize = sizeof mii;
      mii.fMask = MIIM_DATA | MIIM_FTYPE | MIIM_STATE;
      GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &mii);
      // The texts of owner-drawn items are reached through the item data; they are copied here
      // because the menu is only inspected during this call.
      if (mii.fType & MFT_OWNERDRAW) texts.push_back(reinterpret_cast<const char*>(mii.dwItemData));
      // ORed over the items, so one greyed entry is enough to fail the check below.
      greyed |= mii.fState & MFS_GRAYED;
    }
    return 0;
  };
  control = true;
  // Each Add goes to the top. The loop leaves file2 to file11, and the two long names then push
  // out file11 and file10, so index 2 is file2 and index 9 is file9.
  for (int i = 11; i >= 2; --i) commands->Recent().Add("c:\\s\\file" + std::to_string(i) + ".ymf");
  commands->Recent().Add("c:\\s\\abcdefghijklmnopqrstuvw.ymf");       // 23 characters
  commands->Recent().Add("c:\\s\\abcdefghijklmnopqrstuvwxyz01.ymf");  // 28 characters
  ASSERT_EQ(RecentCount(), 10);  // the list keeps ten
  commands->OnLoad();
  ASSERT_EQ(texts.size(), 10u);
  // A name of 23 characters is shown whole. The one with 28 is cut to its first 21 plus two dots,
  // which makes 23 again.
  EXPECT_EQ(texts[0], "abcdefghijklmnopqrstu..");
  EXPECT_EQ(texts[1], "abcdefghijklmnopqrstuvw");
  EXPECT_EQ(texts[9], "file9");
  EXPECT_EQ(greyed, 0u);
  RECT button{};
  GetWindowRect(GetDlgItem(host.window.hwnd(), kLoadButton), &button);
  EXPECT_EQ(at.x, button.left);
  EXPECT_EQ(at.y, button.top);
  EXPECT_EQ(fileDialogs, 0);
  // Playback is stopped even though nothing was chosen from the menu.
  EXPECT_EQ(host.stops, 1);
  EXPECT_TRUE(shown.empty());

  // The tenth item is taken (its file is missing here).
  commands->trackRecent = [](HMENU, int, int, HWND) { return 10; };
  commands->OnLoad();
  // Choice 10 is entry 9, the last one, and trying to load it gives the message.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "File cannot be created!");
  commands->trackRecent = [](HMENU, int, int, HWND) { return 11; };
  commands->OnLoad();
  // 11 lies past the ten entries and is ignored, so the count of messages stays at 1.
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(SettingsCommandsTest, RecentMenuWithoutEntriesIsGreyedEmpty) {
  std::string text;
  UINT state = 0;
  commands->trackRecent = [&](HMENU menu, int, int, HWND) {
    char buffer[32] = {};
    GetMenuStringA(menu, 0, buffer, sizeof buffer, MF_BYPOSITION);
    text = buffer;
    state = GetMenuState(menu, 0, MF_BYPOSITION);
    // Returns the number of the last item, which picks the \"Empty\" line itself when it is the
    // only one. Even that choice must load nothing.
    return GetMenuItemCount(menu);
  };
  control = true;
  commands->OnLoad();
  EXPECT_EQ(text, "Empty");
  EXPECT_TRUE(state & MF_GRAYED);
  ExpectUntouched("empty menu");
}

// The real menu, closed from a timer while it is tracked.
int trackedItems = -1;
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  HWND menuWindow = FindWindowA("#32768", nullptr);
  // #32768 is the window class of menus. If none is open yet, the timer is left running and the
  // next tick tries again.
  if (!menuWindow) return;
  KillTimer(nullptr, id);
  HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
  trackedItems = menu ? GetMenuItemCount(menu) : -1;
  // Ends the tracking loop of this thread, so OnLoad returns as if the user had dismissed the
  // menu.
  EndMenu();
}

TEST_F(SettingsCommandsTest, RecentMenuTrackedAndClosed) {
  SettingsCommands real(host);  // the menu of the system
  // The copied lambda still reads the fixture's `control`, so setting it below also affects
  // `real`.
  real.keyDown = commands->keyDown;
  real.messageBox = commands->messageBox;
  real.Recent().Add("c:\\s\\one.ymf");
  real.Recent().Add("c:\\s\\two.ymf");
  control = true;
  ShowWindow(host.window.hwnd(), SW_SHOW);
  // A popup menu needs its owner in the foreground to be dismissed properly.
  SetForegroundWindow(host.window.hwnd());
  // The timer has no window; its callback is dispatched by the menu's own message loop while
  // OnLoad is blocked in it.
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseMenu);
  real.OnLoad();
  KillTimer(nullptr, timer);
  ShowWindow(host.window.hwnd(), SW_HIDE);
  EXPECT_EQ(trackedItems, 2);
  ExpectUntouched("menu closed");
}

TEST_F(SettingsCommandsTest, RecentChoiceLoadsOrTells) {
  CFxYM source;
  Set(source, kSoftness, 66);
  const std::string good = Path("good.ymf"), gone = Path("gone.ymf");
  Save(source, good);
  commands->Recent().Add(good);
  commands->Recent().Add(gone);  // first
  int choice = 1;
  // `choice` is captured by reference, so changing it below picks another entry without a new
  // lambda: 1 is gone.ymf, 2 is good.ymf.
  commands->trackRecent = [&](HMENU, int, int, HWND) { return choice; };
  control = true;
  commands->OnLoad();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "File cannot be created!");
  Pump();
  EXPECT_EQ(Get(wipe, kSoftness), 20);
  EXPECT_EQ(host.window.commits, 0);
  // A failed load does not drop the missing file from the list or change the order.
  EXPECT_EQ(commands->Recent()[0], gone);

  choice = 2;
  commands->OnLoad();
  Pump();
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(Get(wipe, kSoftness), 66);
  EXPECT_EQ(commands->Recent()[0], good);  // moved to the top
  // One refresh after two commands: the failed load asked for none.
  EXPECT_EQ(host.refreshes, std::vector<int>{kRefreshSelection});
  EXPECT_EQ(host.window.commits, 1);
  EXPECT_EQ(host.window.commitArguments, 0u);
  std::string stored(8, '\0');
  // RegReadString returns 0 when the value is absent and 1 when it was read.
  EXPECT_EQ(fx::regvalues::RegReadString(kLoadPathValue, stored.data(), 8), 0);  // no folder from a menu choice
}

TEST_F(SettingsCommandsTest, RecentListKeptInTheProfile) {
  commands->Recent().Add("c:\\a\\one.ymf");
  commands->Recent().Add("c:\\a\\two.ymf");
  commands->WriteRecent();
  SettingsCommands again(host);
  // The second object shares only the profile with the first, so whatever it reads must have come
  // through the stored entries.
  again.profile = commands->profile;
  again.ReadRecent();
  EXPECT_EQ(again.Recent()[0], "c:\\a\\two.ymf");
  EXPECT_EQ(again.Recent()[1], "c:\\a\\one.ymf");
  EXPECT_EQ(again.Recent()[2], "");
  EXPECT_EQ(again.Recent().EntryName(0), "file1");
  // The stored entries outlive the test objects, so all ten are deleted to keep them out of later
  // runs.
  for (int i = 0; i < 10; ++i) commands->profile.DeleteEntry(kRecentSection, again.Recent().EntryName(i));
}

// ---------------------------------------------------------------- Load

TEST_F(SettingsCommandsTest, LoadWithoutVeskerKeepsIt) {
  CFxYM source;
  Set(source, kSoftness, 66);
  SetText(source, kVesker, "theirs.vkg");
  SetText(source, kVeskerFull, "c:\\theirs.vkg");
  chosen = Path("sets\\with.ymf");
  // The folder has to exist before Save, because the writer does not create missing folders.
  fs::create_directories(Path("sets"));
  Save(source, chosen);
  SetText(wipe, kVesker, "mine.vkg");
  SetText(wipe, kVeskerFull, "c:\\mine.vkg");
  switches.includeVesker = 0;
  commands->OnLoad();
  Pump();
  EXPECT_EQ(Get(wipe, kSoftness), 66);
  EXPECT_EQ(Text(wipe, kVesker), "mine.vkg");
  EXPECT_EQ(Text(wipe, kVeskerFull), "c:\\mine.vkg");
  // With no stored folder yet, the dialog starts in Saved Settings below the program folder.
  EXPECT_EQ(initialFolder, ProgramFolder + "\\Saved Settings\\");
  EXPECT_EQ(host.window.commits, 1);
  EXPECT_EQ(commands->Recent()[0], chosen);
  char stored[1024] = {};
  ASSERT_EQ(fx::regvalues::RegReadString(kLoadPathValue, stored, sizeof stored), 1);
  // The folder is stored without the file name but with its trailing backslash.
  EXPECT_EQ(std::string(stored), Path("sets\\"));

  // The folder is remembered and offered next time, being inside the program folder.
  switches.includeVesker = 1;
  commands->OnLoad();
  EXPECT_EQ(initialFolder, Path("sets\\"));
  EXPECT_EQ(Text(wipe, kVesker), "theirs.vkg");
}

TEST_F(SettingsCommandsTest, LoadChoosingGroups) {
  CFxYM source;
  Set(source, kSoftness, 66);
  Set(source, kNoiseAmount, 9);
  chosen = Path("groups.ymf");
  Save(source, chosen);
  switches = {0, 1};  // Include Zadure off, Choose Settings on
  chooseGroups = [](LSSelection& s) {
    s.AllOff();
    s.SetGroup(LSGroup::Texture, 1);
  };
  commands->OnLoad();
  EXPECT_EQ(selectionVesker, 0);  // the dialog's vesker flag follows Include Zadure
  // The file holds both values, but only the texture group was on, so the noise amount arrives and
  // the softness stays at 20.
  EXPECT_EQ(Get(wipe, kNoiseAmount), 9);
  EXPECT_EQ(Get(wipe, kSoftness), 20);

  // Cancelled: the selection stays (here: all but the vesker file).
  CFxYM other;
  host.effect = &other;
  selectionResult = IDCANCEL;
  commands->OnLoad();
  // The lambda switched everything but texture off again before the cancel. Softness arriving as
  // 66 shows that those edits were thrown away.
  EXPECT_EQ(Get(other, kSoftness), 66);
  // The file dialog cancelled: nothing at all, and no selection dialog.
  CFxYM third;
  host.effect = &third;
  selectionVesker = -1;
  fileResult = IDCANCEL;
  commands->OnLoad();
  EXPECT_EQ(selectionVesker, -1);
  EXPECT_EQ(Get(third, kSoftness), 20);
}

TEST_F(SettingsCommandsTest, LoadErrorsEndTheCommand) {
  CFxYM source;
  Set(source, kSoftness, 66);
  Save(source, Path("good.ymf"));
  std::vector<uint8_t> good;
  ASSERT_TRUE(ReadFilePrefix(Path("good.ymf"), 0x10000, good));
  // 31 bytes is one short of the 32-byte header, the longest file that must still fail as
  // unreadable.
  WriteBytes(Path("short.ymf"), std::vector<uint8_t>(good.begin(), good.begin() + 31));
  std::vector<uint8_t> foreign = good;
  // Replaces the 22 characters of the signature, of which only the last digit differs from V2.5.
  // The rest of the file stays valid, so the refusal can only come from the signature.
  std::memcpy(foreign.data(), "Vovivazo Settings V2.6", 22);
  WriteBytes(Path("foreign.ymf"), foreign);
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {{"missing.ymf", "Error opening file!"},
                        {"short.ymf", "Error reading file!"},
                        {"foreign.ymf", "Not a Vovivazo 2 file!"}};
  for (const Case& c : cases) {
    shown.clear();
    chosen = Path(c.file);
    commands->OnLoad();
    ASSERT_EQ(shown.size(), 1u) << c.file;
    EXPECT_EQ(shown[0].text, c.message);
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OK));
    ExpectUntouched(c.file);
  }
}

TEST_F(SettingsCommandsTest, HeaderOnlyFileStillCommits) {
  // Just the 32-byte header with no parameters after it. The load counts as successful: no value
  // changes, yet the file is remembered and a commit is sent.
  WriteBytes(Path("empty.ymf"), std::vector<uint8_t>(kSettingsHeader, kSettingsHeader + 32));
  chosen = Path("empty.ymf");
  commands->OnLoad();
  Pump();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Get(wipe, kSoftness), 20);
  EXPECT_EQ(host.window.commits, 1);
  EXPECT_EQ(RecentCount(), 1);
}

// ---------------------------------------------------------------- Save

TEST_F(SettingsCommandsTest, SaveDefaultSelectionLeavesOutputSettings) {
  Set(wipe, kSoftness, 66);
  // Fields and output are set away from their default of 0, so finding 0 after loading shows that
  // the file did not hold them.
  Set(wipe, kFields, 1);
  Set(wipe, kOutput, 1);
  chosen = Path("saved.ymf");
  fx::regvalues::RegWriteString(kSavePathValue, "d:\\anywhere\\");
  commands->OnSave();
  EXPECT_EQ(initialFolder, "d:\\anywhere\\");  // the stored folder, whatever it is
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFilePrefix(chosen, 0x10000, bytes));
  ASSERT_GE(bytes.size(), 32u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Vovivazo Settings V2.5");
  // The header text is padded with zeros up to 32 bytes.
  for (size_t i = std::strlen(kSettingsHeader); i < 32; ++i) EXPECT_EQ(bytes[i], 0) << i;
  CFxYM loaded;
  ASSERT_TRUE(LoadSettingsBody(loaded, bytes, nullptr, 0));
  EXPECT_EQ(Get(loaded, kSoftness), 66);
  EXPECT_EQ(Get(loaded, kFields), 0);  // not saved
  EXPECT_EQ(Get(loaded, kOutput), 0);
  char stored[1024] = {};
  ASSERT_EQ(fx::regvalues::RegReadString(kSavePathValue, stored, sizeof stored), 1);
  // A save replaces the stored folder with that of the file just written.
  EXPECT_EQ(std::string(stored), ProgramFolder + "\\");

  // Choose Settings with the selection dialog cancelled saves everything.
  switches.chooseSettings = 1;
  selectionResult = IDCANCEL;
  chosen = Path("all.ymf");
  commands->OnSave();
  ASSERT_TRUE(ReadFilePrefix(chosen, 0x10000, bytes));
  CFxYM all;
  LoadSettingsBody(all, bytes, nullptr, 0);
  // Unlike the default selection above, a cancelled selection dialog puts no filter on the save,
  // so the output settings are in the file too.
  EXPECT_EQ(Get(all, kFields), 1);

  // Cancelled file dialog: no file.
  fileResult = IDCANCEL;
  chosen = Path("never.ymf");
  commands->OnSave();
  EXPECT_FALSE(fs::exists(chosen));
}

TEST_F(SettingsCommandsTest, FailedSaveKeepsTheOldFile) {
  const std::string path = Path("keep.ymf");
  WriteBytes(path, {1, 2, 3});
  // Fails because the folder does not exist; the writer reports it through its result.
  EXPECT_FALSE(commands->WriteSettingsFile((Path("no such folder") + "\\x.ymf").c_str(), nullptr, 0));
  host.effect = nullptr;
  EXPECT_FALSE(commands->WriteSettingsFile(path.c_str(), nullptr, 0));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFilePrefix(path, 16, bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
  host.effect = &wipe;
  const int unknown[] = {999};  // an empty block is not written
  EXPECT_FALSE(commands->WriteSettingsFile(path.c_str(), unknown, 1));
  ASSERT_TRUE(ReadFilePrefix(path, 16, bytes));
  // The old bytes survive both failures, so the writer must not truncate the target before it
  // knows it has something to write.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
  host.effect = nullptr;
  commands->OnSave();  // no effect: nothing asked
  EXPECT_EQ(fileDialogs, 0);
}

// ---------------------------------------------------------------- Clear and the default file

TEST_F(SettingsCommandsTest, ClearAsksThenResets) {
  CFxYM defaults;
  // Three distinct values tell the outcomes apart: 5 is untouched, 61 comes from the default file
  // and 20 is the built-in default.
  Set(defaults, kSoftness, 61);
  Save(defaults, ProgramFolder + "\\DefaultYMSettings.ymf");
  struct Case {
    bool alt, control;
    int answer;
    double softness;
    bool veskerReset;
  };
  const Case cases[] = {
      {false, false, IDCANCEL, 5, false},  // not confirmed: nothing
      {false, false, IDOK, 61, false},     // the default file
      {true, false, IDOK, 20, false},      // Alt: never the default file
      {true, true, IDOK, 20, true},        // Alt and Ctrl: the vesker file too
  };
  for (const Case& c : cases) {
    CFxYM e;
    host.effect = &e;
    host.refreshes.clear();
    host.window.commits = 0;
    shown.clear();
    // Set explicitly because a new wipe already starts from the default file, which would make 61
    // appear even without a reset.
    Set(e, kSoftness, 5);
    SetText(e, kVesker, "mine.vkg");
    alt = c.alt;
    control = c.control;
    answer = c.answer;
    commands->OnClear();
    Pump();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Are you sure you want to clear your settings?");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_EQ(Get(e, kSoftness), c.softness) << c.alt << c.control << c.answer;
    EXPECT_EQ(Text(e, kVesker).empty(), c.veskerReset) << c.alt << c.control;
    EXPECT_EQ(host.window.commits, c.answer == IDOK ? 1 : 0);
    EXPECT_EQ(host.refreshes.size(), c.answer == IDOK ? 1u : 0u);
  }
  // The last `e` is gone once the loop ends, so the host must not keep pointing at it.
  host.effect = &wipe;
}

TEST_F(SettingsCommandsTest, DefaultFileWrittenAndDeleted) {
  const std::string path = ProgramFolder + "\\DefaultYMSettings.ymf";
  Set(wipe, kSoftness, 44);
  // Command 1 writes the default file from the current effect; command 19 below deletes it.
  commands->OnDefaultFile(1);
  ASSERT_TRUE(fs::exists(path));
  CFxYM fresh;  // a new wipe starts from it
  EXPECT_EQ(Get(fresh, kSoftness), 44);
  commands->OnDefaultFile(19);
  EXPECT_FALSE(fs::exists(path));
  commands->OnDefaultFile(19);  // already gone: nothing said
  EXPECT_TRUE(shown.empty());
  // Without a program folder there is no place for the default file, and the command must not
  // write it to the former one.
  ProgramFolder.clear();
  commands->OnDefaultFile(1);
  EXPECT_FALSE(fs::exists(path));
}

// ---------------------------------------------------------------- section presets

class NoWindowControl : public CFxControl {
 public:
  // Reports success without making a window, so a section gets a control but that control has no
  // rectangle on screen.
  bool Create(HWND, const void*) override { return true; }
  void SetControlID(int id) override { id_ = id; }
  int GetControlID() const override { return id_; }
  void UpdateValue() override {}
  void UpdateKeyState() override {}

 private:
  int id_ = 0;
};

// Chooses the item named `pick`, or the checked one when `pick` is empty.
class PickingTracker : public MenuTracker {
 public:
  // Records the menu it is given and answers at once. The result is the command of the chosen
  // entry, or 0 when no entry matches, which stands for a dismissed menu.
  int Track(const fxwidgets::FileMenuTree& menu, int x, int y) override {
    at = {x, y};
    texts.clear();
    int checked = 0, named = 0;
    for (const fxwidgets::MenuEntry& e : menu.entries) {
      texts.push_back(e.text);
      if (e.checked) checked = e.command;
      if (e.text == pick) named = e.command;
    }
    checkedSeen = checked != 0;
    return pick.empty() ? checked : named;
  }
  std::string pick;
  std::vector<std::string> texts;
  bool checkedSeen = false;
  POINT at{};
};

TEST_F(SettingsCommandsTest, SectionPresetChosenTwice) {
  const ControlFactory before = GetControlFactory();
  // Replaced only while the two controls are created; the former factory goes back right after, so
  // other tests are not affected.
  SetControlFactory([](int) -> CFxControl* { return new NoWindowControl; });
  ASSERT_EQ(wipe.CreateControl(kBitmap, static_cast<int>(0x80000006u), nullptr, host.window.hwnd()), 1);
  ASSERT_EQ(wipe.CreateControl(kBitmap, static_cast<int>(0x80000007u), nullptr, host.window.hwnd()), 1);
  SetControlFactory(before);

  const std::string folder = ProgramFolder + "\\Section Presets\\Texture";
  fs::create_directories(folder);
  CFxYM a, b;
  Set(a, kNoiseAmount, 11);
  Set(b, kNoiseAmount, 22);
  const int texture[] = {kNoiseAmount};
  Save(a, folder + "\\a.ymf", texture, 1);
  Save(b, folder + "\\b.ymf", texture, 1);

  PickingTracker tracker;
  std::unique_ptr<fxwidgets::FolderLister> lister = fxwidgets::MakeFileSystemLister();
  // The commands get plain pointers; tracker and lister stay owned by this test and must live
  // through each OnSectionPreset call.
  commands->presetTracker = &tracker;
  commands->presetLister = lister.get();
  tracker.pick = "b";
  commands->OnSectionPreset(1);
  Pump();
  // Presets are listed by file name without the extension, in alphabetical order.
  EXPECT_EQ(tracker.texts, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(tracker.at.x, 199);  // the control has no window: its rectangle is empty
  EXPECT_EQ(Get(wipe, kNoiseAmount), 22);
  EXPECT_EQ(commands->SectionName(1), "b");
  EXPECT_EQ(host.window.commits, 1);

  // The checked preset again: loaded again, the mark stays.
  Set(wipe, kNoiseAmount, 3);
  // An empty pick makes the tracker return the checked entry, which is b after the first choice.
  tracker.pick.clear();
  commands->OnSectionPreset(1);
  Pump();
  EXPECT_TRUE(tracker.checkedSeen);
  // The value had been changed to 3, so 22 proves that the file was read again rather than skipped
  // as already chosen.
  EXPECT_EQ(Get(wipe, kNoiseAmount), 22);
  EXPECT_EQ(commands->SectionName(1), "b");
  EXPECT_EQ(host.window.commits, 2);

  // A change of a texture parameter empties only that name.
  commands->EmptySectionOf(kCompletion);
  EXPECT_EQ(commands->SectionName(1), "b");
  // Noise width was not in the preset file. It belongs to the texture section all the same, and
  // that is what empties the name.
  commands->EmptySectionOf(kNoiseWidth);
  EXPECT_EQ(commands->SectionName(1), "");

  // Section 0 has its own folder.
  fs::create_directories(ProgramFolder + "\\Section Presets\\Softness");
  const int softness[] = {kSoftness};
  CFxYM soft;
  Set(soft, kSoftness, 70);
  Save(soft, ProgramFolder + "\\Section Presets\\Softness\\soft.ymf", softness, 1);
  tracker.pick = "soft";
  commands->OnSectionPreset(0);
  EXPECT_EQ(Get(wipe, kSoftness), 70);
  EXPECT_EQ(commands->SectionName(0), "soft");
  EXPECT_EQ(commands->SectionName(-1), "");
  // Section numbers out of range give an empty name instead of an error.
  EXPECT_EQ(commands->SectionName(8), "");

  // A section without a control, or out of range: no menu.
  tracker.texts = {"untouched"};
  commands->OnSectionPreset(2);
  commands->OnSectionPreset(6);
  commands->OnSectionPreset(-1);
  // Track clears the texts on entry, so the marker surviving shows that no menu was tracked.
  EXPECT_EQ(tracker.texts, std::vector<std::string>{"untouched"});
}

}  // namespace
}  // namespace mapwipe
