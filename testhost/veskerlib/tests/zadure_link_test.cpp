// The library program as a plug-in meets it: this test stands in for the
// plug-in, with a hidden "#32770" dialog titled "VeskerLibraryControl", and
// starts Zadure.exe. A second copy of this program (--decoy) holds a dialog
// of the same title that must never receive anything.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testhost/veskerlib/zadure_driver.h"
#include "veskerlib/placement.h"

namespace fxhost::zadure {
namespace {

struct Received {
  ULONG_PTR code;
  DWORD bytes;
  std::string text;
  HWND sender;
};
std::vector<Received> g_received;

INT_PTR CALLBACK LinkProc(HWND, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    std::string text;
    if (cds->lpData && cds->cbData) text.assign(static_cast<const char*>(cds->lpData), cds->cbData - 1);
    g_received.push_back({cds->dwData, cds->cbData, text, reinterpret_cast<HWND>(wp)});
    return TRUE;
  }
  if (msg == WM_CLOSE) PostQuitMessage(0);
  return msg == WM_INITDIALOG;
}

// A hidden pop-up dialog of the system dialog class, 1 x 1 at (0, y).
HWND MakeLinkDialog(int y) {
  struct {
    DLGTEMPLATE t;
    WORD menu, cls;
    wchar_t title[21];
  } tmpl{};
  tmpl.t.style = WS_POPUP | WS_CAPTION;
  tmpl.t.cx = 128;
  tmpl.t.cy = 67;
  wcscpy(tmpl.title, L"VeskerLibraryControl");
  HWND d = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &tmpl.t, nullptr, LinkProc, 0);
  if (d) SetWindowPos(d, nullptr, 0, y, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE);
  return d;
}

std::string Folder(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

std::string ThisProgram() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  return path;
}

std::vector<ULONG_PTR> Codes() {
  std::vector<ULONG_PTR> c;
  for (const Received& r : g_received) c.push_back(r.code);
  return c;
}

veskerlib::ScreenRect WindowRect(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return {r.left, r.top, r.right, r.bottom};
}

constexpr const char* kPluginArgs = "/exitp /vesker\"C:\\A B\\x.bmp\"";

class ZadureLink : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    program_folder_ = Folder(ThisProgram()) + "\\zadure_link";
    std::string error;
    ASSERT_TRUE(MakeProgramCopy(Folder(ThisProgram()), program_folder_, error)) << error;
    const std::vector<std::string> veskers = WriteSampleVeskers(program_folder_ + "\\Sample Veskers");
    ASSERT_TRUE(WriteLibraryFile(program_folder_ + "\\Library.khf",
                                 SampleLibrary(program_folder_ + "\\Sample Veskers", veskers)));
    ready_ = CreateEventA(nullptr, TRUE, FALSE, "ZadureLinkDecoyReady");
    decoy_ = new Process;
    ASSERT_TRUE(decoy_->Start(ThisProgram(), "--decoy"));
    ASSERT_EQ(WaitForSingleObject(ready_, 30000), WAIT_OBJECT_0);
  }
  static void TearDownTestSuite() {
    delete decoy_;
    decoy_ = nullptr;
    CloseHandle(ready_);
  }
  void SetUp() override { g_received.clear(); }

  // Starts the copy of the program; waits for its main window.
  HWND Start(Process& p, const std::string& tail) {
    if (!p.Start(program_folder_ + "\\Zadure.exe", tail)) return nullptr;
    return p.MainWindow(30000);
  }
  // A start with the stored placement, tiled, under a link dialog of this
  // process: the main window that sent code 4, or null.
  HWND StartTiled(Process& p, HWND& link) {
    StorePlacement(100, 80, 700, 450, 1);
    link = MakeLinkDialog(400);
    if (!link || !p.Start(program_folder_ + "\\Zadure.exe", kPluginArgs) || !WaitForCode(4)) return nullptr;
    return g_received.front().sender;
  }
  bool WaitForCode(ULONG_PTR code) {
    return PumpUntil(
        [&] {
          for (const Received& r : g_received) {
            if (r.code == code) return true;
          }
          return false;
        },
        30000);
  }

  static std::string program_folder_;
  static Process* decoy_;
  static HANDLE ready_;
};

std::string ZadureLink::program_folder_;
Process* ZadureLink::decoy_ = nullptr;
HANDLE ZadureLink::ready_ = nullptr;

TEST_F(ZadureLink, WithoutItsOwnDialogNothingIsSent) {
  ClearStoredValues();
  Process p;
  HWND main = Start(p, kPluginArgs);
  ASSERT_TRUE(main);
  // no dialog to tile under: the stored placement (the defaults) is used
  EXPECT_EQ(WindowRect(main), (veskerlib::ScreenRect{256, 192, 1024, 704}));
  // tiling off centres the window; on again finds no dialog and does nothing
  RECT desk{};
  GetWindowRect(GetDesktopWindow(), &desk);
  const veskerlib::ScreenRect centred = veskerlib::CentredOnDesktop(768, 512, {0, 0, desk.right, desk.bottom});
  SendMessageTimeoutA(main, WM_COMMAND, 32812, 0, SMTO_NORMAL, 10000, nullptr);
  EXPECT_EQ(WindowRect(main), centred);
  SendMessageTimeoutA(main, WM_COMMAND, 32812, 0, SMTO_NORMAL, 10000, nullptr);
  EXPECT_EQ(WindowRect(main), centred);
  PostMessageA(main, WM_COMMAND, 57665, 0);
  ASSERT_TRUE(p.WaitForExit(30000));
  EXPECT_TRUE(g_received.empty());
}

TEST_F(ZadureLink, FirstPluginStartTilesUnderTheDialogThenExitWithoutChanges) {
  ClearStoredValues();
  HWND link = MakeLinkDialog(400);
  ASSERT_TRUE(link);
  Process p;
  ASSERT_TRUE(p.Start(program_folder_ + "\\Zadure.exe", kPluginArgs));
  ASSERT_TRUE(WaitForCode(4));
  const Received started = g_received.front();
  EXPECT_EQ(started.code, 4u);
  EXPECT_EQ(started.bytes, 0u);
  DWORD sender_pid = 0;
  GetWindowThreadProcessId(started.sender, &sender_pid);
  EXPECT_EQ(sender_pid, p.id());
  RECT desk{};
  GetWindowRect(GetDesktopWindow(), &desk);
  EXPECT_EQ(WindowRect(started.sender), (veskerlib::ScreenRect{0, 401 + 196, desk.right, desk.bottom}));
  EXPECT_TRUE(GetWindowLongA(started.sender, GWL_EXSTYLE) & WS_EX_TOPMOST);

  PostMessageA(started.sender, WM_COMMAND, 32814, 0);  // "Exit Without Changes"
  ASSERT_TRUE(p.WaitForExit(30000));
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(Codes(), (std::vector<ULONG_PTR>{4, 3, 0}));
  for (const Received& r : g_received) EXPECT_EQ(r.bytes, 0u);
  uint32_t tiled = 0, top = 0;
  ASSERT_TRUE(ReadStoredValue("Tiled", tiled));
  EXPECT_EQ(tiled, 1u);
  ASSERT_TRUE(ReadStoredValue("Top", top));
  EXPECT_EQ(top, 401u + 196u);
  DestroyWindow(link);
}

TEST_F(ZadureLink, NextStartUsesTheStoredPlacementAndExitSendsClosing) {
  HWND link = nullptr;
  Process p;
  HWND main = StartTiled(p, link);
  ASSERT_TRUE(main);
  EXPECT_EQ(WindowRect(main), (veskerlib::ScreenRect{100, 80, 800, 530}));
  // the plug-in closes the program with the exit command
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(main, WM_COMMAND, 57665, 0, SMTO_NORMAL, 30000, &answer);
  ASSERT_TRUE(p.WaitForExit(30000));
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(Codes(), (std::vector<ULONG_PTR>{4, 0}));
  DestroyWindow(link);
}

TEST_F(ZadureLink, RunByItselfSendsNothingAndOffersNoPluginCommands) {
  HWND link = MakeLinkDialog(400);
  ASSERT_TRUE(link);
  Process p;
  HWND main = Start(p, "");
  ASSERT_TRUE(main);
  HWND rebar = FindWindowExA(main, nullptr, REBARCLASSNAMEA, nullptr);
  HWND toolbar = rebar ? FindWindowExA(rebar, nullptr, TOOLBARCLASSNAMEA, nullptr) : nullptr;
  ASSERT_TRUE(toolbar);
  // the buttons' states follow the program's idle updates
  EXPECT_TRUE(PumpUntil([&] { return SendMessageA(toolbar, TB_ISBUTTONENABLED, 32814, 0) == 0; }, 10000));
  EXPECT_EQ(SendMessageA(toolbar, TB_ISBUTTONENABLED, 32815, 0), 0);
  EXPECT_NE(SendMessageA(toolbar, TB_ISBUTTONENABLED, 32803, 0), 0);
  const veskerlib::ScreenRect before = WindowRect(main);
  SendMessageTimeoutA(main, WM_COMMAND, 32812, 0, SMTO_NORMAL, 10000, nullptr);
  SendMessageTimeoutA(main, WM_COMMAND, 32814, 0, SMTO_NORMAL, 10000, nullptr);
  EXPECT_EQ(WindowRect(main), before);
  EXPECT_TRUE(p.running());
  PostMessageA(main, WM_COMMAND, 57665, 0);
  ASSERT_TRUE(p.WaitForExit(30000));
  EXPECT_TRUE(g_received.empty());
  DestroyWindow(link);
}

TEST_F(ZadureLink, AClickPreviewsWhileTiledAndADoubleClickAppliesAndCloses) {
  HWND link = nullptr;
  Process p;
  HWND main = StartTiled(p, link);
  ASSERT_TRUE(main);
  // the library opens at the sample folder, its icons once the tree exists
  HWND iris = FindIcon(main, "Iris");
  ASSERT_TRUE(iris);
  const std::string path = program_folder_ + "\\Sample Veskers\\Iris.png";
  Click(iris, WM_LBUTTONDOWN);
  ASSERT_TRUE(WaitForCode(1));
  EXPECT_EQ(g_received.back().text, path);
  EXPECT_EQ(g_received.back().bytes, path.size() + 1);

  // not tiled: a click sends nothing
  SendMessageTimeoutA(main, WM_COMMAND, 32812, 0, SMTO_NORMAL, 10000, nullptr);
  g_received.clear();
  Click(iris, WM_LBUTTONDOWN);
  PumpUntil([] { return false; }, 500);
  EXPECT_TRUE(g_received.empty());

  // a double click applies the vesker and closes the program
  Click(iris, WM_LBUTTONDBLCLK);
  ASSERT_TRUE(p.WaitForExit(30000));
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(Codes(), (std::vector<ULONG_PTR>{2, 0}));
  EXPECT_EQ(g_received.front().text, path);
  DestroyWindow(link);
}

TEST_F(ZadureLink, TheOtherProcessesDialogReceivedNothing) {
  // the decoy reports what it received as its exit code
  HANDLE ask = OpenEventA(EVENT_MODIFY_STATE, FALSE, "ZadureLinkDecoyQuit");
  ASSERT_TRUE(ask);
  SetEvent(ask);
  CloseHandle(ask);
  ASSERT_TRUE(decoy_->WaitForExit(30000));
  EXPECT_EQ(decoy_->exit_code(), 0u);
}

// The decoy: a dialog of the same title in another process; exits with the
// number of messages it received once asked to.
int RunDecoy() {
  HWND d = MakeLinkDialog(300);
  if (!d) return 100;
  HANDLE quit = CreateEventA(nullptr, TRUE, FALSE, "ZadureLinkDecoyQuit");
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, "ZadureLinkDecoyReady");
  if (ready) SetEvent(ready);
  PumpUntil([&] { return WaitForSingleObject(quit, 0) == WAIT_OBJECT_0; }, 600000);
  return static_cast<int>(g_received.size());
}

}  // namespace
}  // namespace fxhost::zadure

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--decoy") return fxhost::zadure::RunDecoy();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
