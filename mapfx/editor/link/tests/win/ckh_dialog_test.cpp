// Vedazaz's link dialog with the fake library program: what the program is
// started with, what it is sent, and which of its records are heard.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mapfx/core/effect/app.h"
#include "mapfx/editor/link/win/ckh_dialog.h"
#include "platform/winui/window.h"
#include "testhost/linkfake/fake_library.h"

namespace fxlink {
namespace {

using namespace fxhost::linkfake;

// A notice as the handler gets it, with the path passed along.
struct Notice {
  int notice;
  std::string path;
  bool operator==(const Notice&) const = default;
};
// gtest finds this through the namespace of Notice and uses it to print a failed comparison in
// readable form.
void PrintTo(const Notice& n, std::ostream* os) { *os << "{" << n.notice << ", " << n.path << "}"; }

// Puts a real CKHDialog on a picker window of this process and lets it start the fake program from
// a folder of the test. Notices are recorded twice, as the handler gets them and as WM_USER+1
// messages to the picker, so that Notices() can compare the two.
class LinkDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // The blanks in this and the following names make the quoting matter whenever the program is
    // started from here.
    root_ = BinFolder() + "\\link tests\\vedazaz";
    program_folder_ = root_ + "\\program folder";
    ASSERT_TRUE(InstallFake(program_folder_));
    FxProgramFolder = program_folder_;
    start_ = root_ + "\\veskers\\start here.bmp";
    a_ = root_ + "\\veskers\\a.bmp";
    b_ = root_ + "\\veskers\\sub folder\\b.bmp";
    for (const std::string& f : {start_, a_, b_}) ASSERT_TRUE(WriteFile(f, "BM"));

    ASSERT_TRUE(holder_.CreateEx(0, "", "holder", WS_OVERLAPPEDWINDOW, 50, 60, 300, 200, nullptr, 0));
    ASSERT_TRUE(picker_.CreateEx(0, "", "picker", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, holder_, 1));
    picker_.OnMessage(WM_USER + 1, [this](WPARAM wp, LPARAM) -> LRESULT {
      owner_notices_.push_back(static_cast<int>(wp));
      return 0;
    });
    link_ = std::make_unique<CKHDialog>();
    ASSERT_TRUE(link_->Create(picker_));
    VeskerLibrary& library = *link_;
    library.SetNoticeHandler([this](int n, const std::string& path) { notices_.push_back({n, path}); });
  }
  void TearDown() override {
    // Taken while the dialog still exists, since the id is held by its system object; after the
    // reset nothing here could tell which process to wait for. It is 0 when no process is kept.
    const DWORD pid = link_ ? link_->system().process_id() : 0;
    link_.reset();
    if (pid) WaitForEnd(pid, true);
    // This variable lives outside the fixture, so the test's folder would outlast the test if it
    // stayed set.
    FxProgramFolder.clear();
  }
  bool StartOrShow(const std::string& path) { return static_cast<VeskerLibrary&>(*link_).StartOrShow(path); }
  // The notices given so far, after checking that the owner got the same.
  std::vector<Notice> Notices() {
    std::vector<int> numbers;
    for (const Notice& n : notices_) numbers.push_back(n.notice);
    EXPECT_EQ(owner_notices_, numbers);
    return notices_;
  }
  // Sends a record from this process, naming `from` as the sender. The answer is TRUE even for a
  // record that goes unheard, so a caller has to look at the notices and the path to learn whether
  // it counted.
  void Send(HWND from, ULONG_PTR code, const std::string& path) {
    COPYDATASTRUCT cds{code, static_cast<DWORD>(path.size() + 1), const_cast<char*>(path.c_str())};
    EXPECT_EQ(SendMessageA(*link_, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&cds)), TRUE);
  }

  std::string root_, program_folder_, start_, a_, b_;
  winui::Window holder_, picker_;
  std::unique_ptr<CKHDialog> link_;
  std::vector<Notice> notices_;
  std::vector<int> owner_notices_;
};

TEST_F(LinkDialogTest, IsAHiddenDialogOnTheBottomEdgeOfThePickersWindow) {
  char cls[16] = {}, title[32] = {};
  GetClassNameA(*link_, cls, sizeof cls);
  GetWindowTextA(*link_, title, sizeof title);
  // The class name Windows gives to its dialog boxes.
  EXPECT_STREQ(cls, "#32770");
  EXPECT_STREQ(title, "VeskerLibraryControl");
  // Found by its class and title (other processes on the display may hold one too).
  EXPECT_NE(FindWindowA("#32770", "VeskerLibraryControl"), nullptr);
  EXPECT_FALSE(IsWindowVisible(*link_));
  const RECT r = link_->WindowRect();
  EXPECT_EQ(r.left, 0);
  // The holder's top of 60 plus its height of 200, both from SetUp.
  EXPECT_EQ(r.top, 260);
  EXPECT_EQ(r.right - r.left, 1);
  EXPECT_EQ(r.bottom - r.top, 1);
}

bool IsLinkDialog(HWND w) {
  // The title sought has 20 characters and fits with its NUL; a longer one is cut at 31 and still
  // does not match.
  char title[32] = {};
  GetWindowTextA(w, title, sizeof title);
  return std::string(title) == "VeskerLibraryControl";
}

BOOL CALLBACK CountLinkDialog(HWND w, LPARAM counter) {
  *reinterpret_cast<int*>(counter) += IsLinkDialog(w);
  // The enumeration stops at the first FALSE, so this keeps the count going.
  return TRUE;
}

// Link dialogs of this thread under `parent` (other processes may show their own).
int LinkDialogsUnder(HWND parent) {
  int n = 0;
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) n += IsLinkDialog(w);
  // Child windows are left out of this enumeration, so a dialog counted in the loop above is not
  // counted again. It takes in the thread's top-level windows whatever their owner, which is why
  // the test compares with a count made beforehand.
  EnumThreadWindows(GetCurrentThreadId(), CountLinkDialog, reinterpret_cast<LPARAM>(&n));
  return n;
}

// A picker's link makes its dialog when the program is first asked for.
TEST_F(LinkDialogTest, APickersLinkMakesItsDialogWhenFirstAsked) {
  // Removes the fixture's own dialog, so the changes in the count come from the new link. TearDown
  // copes with the empty pointer.
  link_.reset();
  const int before = LinkDialogsUnder(picker_);
  std::unique_ptr<VeskerLibrary> link = MakePickerLink(picker_);
  std::vector<int> heard;
  link->SetNoticeHandler([&](int n, const std::string&) { heard.push_back(n); });
  EXPECT_EQ(LinkDialogsUnder(picker_), before);
  link->Exit();  // nothing to close
  FakeRun run(root_, {"send 4", "send 2 " + a_, "quit"});
  ASSERT_TRUE(link->StartOrShow(start_));
  EXPECT_EQ(LinkDialogsUnder(picker_), before + 1);
  ASSERT_TRUE(run.WaitFor("did quit"));
  // Allows about two seconds for the notice and ends at once when it is already there. Records
  // from the other process are sent messages, and they reach this thread's windows while it asks
  // for messages, so sleeping alone would not let them in.
  for (int i = 0; i < 100 && heard.empty(); ++i) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    Sleep(20);
  }
  EXPECT_EQ(heard, std::vector<int>{1});
  link.reset();
  EXPECT_EQ(LinkDialogsUnder(picker_), before);
}

TEST_F(LinkDialogTest, ProgramReceivesExitpAndTheQuotedPathAsSeparateArguments) {
  const std::string program = program_folder_ + "\\Zadure.exe";
  struct Case {
    std::string path, arg2;
  } cases[] = {
      {start_, "/vesker" + start_},
      {"", "/vesker"},
      {root_ + "\\ends in\\", "/vesker" + root_ + "\\ends in\\"},
  };
  for (const Case& c : cases) {
    FakeRun run(root_, {});
    ASSERT_TRUE(StartOrShow(c.path)) << c.path;
    ASSERT_TRUE(run.WaitFor("end"));
    // the program ended without a word: the next start begins afresh
    ASSERT_TRUE(WaitForEnd(link_->system().process_id(), false));
    // Three arguments in all show that "/vesker" and the path arrive as one, blanks included and
    // without the quotes. The path ending in a backslash comes back with a single one, so the
    // doubling was undone by the splitting.
    EXPECT_EQ(run.Lines("arg"), (std::vector<std::string>{"argc 3", "arg0 " + program, "arg1 /exitp", "arg2 " + c.arg2}));
  }
}

TEST_F(LinkDialogTest, SecondClickShowsTheRunningProgramAndStartsNoSecondCopy) {
  FakeRun run(root_, {"send 4", "hold"});
  ASSERT_TRUE(StartOrShow(start_));
  EXPECT_TRUE(StartOrShow(a_));  // perhaps before the program reported: nothing to show
  ASSERT_TRUE(run.WaitFor("did send 4"));
  const HWND program = reinterpret_cast<HWND>(link_->session().program_window());
  ASSERT_TRUE(program);
  // Hidden at this point, so being visible after the next call is the work of that call.
  EXPECT_FALSE(IsWindowVisible(program));
  EXPECT_TRUE(StartOrShow(b_));
  EXPECT_TRUE(IsWindowVisible(program));
  EXPECT_FALSE(IsIconic(program));
  EXPECT_EQ(run.Lines("start").size(), 1u);
  // The later calls named other paths, but a call that finds the program running leaves the
  // current path alone.
  EXPECT_EQ(link_->current_path(), start_);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(LinkDialogTest, PreviewsThenLeavingWithoutChangesRestoresThePathOfTheStart) {
  // the program sends code 0 as it exits, when its window is gone
  FakeRun run(root_, {"send 4", "send 1 " + a_, "send 1 " + root_ + "\\missing.bmp", "send 1 " + b_,
                      "send 3", "destroy", "nowindow 0"});
  ASSERT_TRUE(StartOrShow(start_));
  ASSERT_TRUE(run.WaitFor("end"));
  // Code 4 and the missing file give no notice. Code 3 brings back the path of the start, and code
  // 0, sent with no window, is heard because the reported window is gone by then.
  EXPECT_EQ(Notices(), (std::vector<Notice>{{0, a_}, {0, b_}, {1, start_}, {2, start_}}));
  EXPECT_FALSE(link_->session().started());
  EXPECT_EQ(link_->system().process_id(), 0u);  // let go
}

TEST_F(LinkDialogTest, ApplyNamingADeletedFileGivesNoticeOneWithThePathUnchanged) {
  const std::string deleted = root_ + "\\veskers\\deleted.bmp";
  // Written and then deleted, so the name is a usable one and the missing file is the sole reason
  // the path stays unchanged.
  ASSERT_TRUE(WriteFile(deleted, "BM"));
  ASSERT_TRUE(DeleteFileA(deleted.c_str()));
  FakeRun run(root_, {"send 4", "send 2 " + deleted, "send 2 " + root_ + "\\veskers", "hold"});
  ASSERT_TRUE(StartOrShow(start_));
  ASSERT_TRUE(run.WaitFor("did send 2 " + root_ + "\\veskers"));  // a folder is no vesker either
  EXPECT_EQ(Notices(), (std::vector<Notice>{{1, start_}, {1, start_}}));
}

TEST_F(LinkDialogTest, DestroyingSendsTheExitCommandOnceAndNothingAfterCodeZero) {
  struct Case {
    std::vector<std::string> steps;
    bool window_first;  // the window goes, then the object
    size_t commands;
  } cases[] = {
      {{"send 4", "hold"}, true, 1},
      {{"send 4", "send 0", "hold"}, false, 0},
      // a program that answers the command at once: no notice from a dialog being destroyed
      {{"send 4", "answer", "hold"}, false, 1},
  };
  for (const Case& c : cases) {
    FakeRun run(root_, c.steps);
    // A round ends with the dialog destroyed, so the later ones need a new dialog and a new
    // handler.
    if (!link_) {
      link_ = std::make_unique<CKHDialog>();
      ASSERT_TRUE(link_->Create(picker_));
      link_->SetNoticeHandler([this](int n, const std::string& path) { notices_.push_back({n, path}); });
    }
    ASSERT_TRUE(StartOrShow(start_));
    // The step before "hold", the last one whose completion can be awaited: "did send 4" in the
    // first round, "did send 0" in the second, "did answer" in the third.
    ASSERT_TRUE(run.WaitFor("did " + c.steps[c.steps.size() - 2]));
    // Asked of the program's own window, because after code 0 the session has let go of its
    // process and can no longer give the id.
    const DWORD program_pid = [&] {
      DWORD p = 0;
      GetWindowThreadProcessId(FindWindowA("FakeLibraryMain", nullptr), &p);
      return p;
    }();
    // Counted before the destruction begins, so a notice given on the way down would show as a
    // difference in the checks below.
    const size_t notices = notices_.size();
    if (c.window_first) link_->Destroy();
    link_.reset();
    // One command is expected even when the window and then the object are destroyed. After code 0
    // there is none, since the session has already forgotten the window.
    EXPECT_EQ(run.Lines("command"), std::vector<std::string>(c.commands, "command 57665"));
    EXPECT_EQ(notices_.size(), notices);
    EXPECT_EQ(owner_notices_.size(), notices);
    EXPECT_TRUE(WaitForEnd(program_pid, true));
  }
}

TEST_F(LinkDialogTest, ProgramKilledWithoutCodeZeroStartsAgainOnTheNextClick) {
  FakeRun run(root_, {"send 4", "quit"});
  ASSERT_TRUE(StartOrShow(start_));
  ASSERT_TRUE(run.WaitFor("did quit"));
  ASSERT_TRUE(WaitForEnd(link_->system().process_id(), false));
  EXPECT_TRUE(link_->session().started());  // nothing said so
  ASSERT_TRUE(StartOrShow(a_));
  // Waits for the second "did quit", as the log already holds one from the first run.
  ASSERT_TRUE(PumpUntil([&] { return run.Lines("did quit").size() == 2; }, 30000));
  EXPECT_EQ(run.Lines("start").size(), 2u);
  EXPECT_EQ(run.Lines("arg2"), (std::vector<std::string>{"arg2 /vesker" + start_, "arg2 /vesker" + a_}));
}

TEST_F(LinkDialogTest, IgnoresOtherProcessesChildWindowsAndBadRecords) {
  Send(holder_, 1, a_);  // before any start
  // These records come from the right process and fail for other reasons: a size of 0, 262 or
  // 5000, a missing NUL, a child window as sender, or the unknown code 9.
  FakeRun run(root_, {"send 4", "raw 1 0 " + a_, "raw 2 5000 " + a_, "raw 2 262 " + a_, "unterminated 1 " + a_,
                      "unterminated 2 " + a_, "child 1 " + a_, "child 2 " + a_, "raw 9 100 " + a_, "hold"});
  ASSERT_TRUE(StartOrShow(start_));
  ASSERT_TRUE(run.WaitFor("did raw 9 100 " + a_));
  const WindowId program = link_->session().program_window();
  // A known window shows that code 4 was heard, so the silence about the other records is not for
  // want of a started program.
  ASSERT_NE(program, 0u);
  Send(holder_, 1, a_);  // this process is not the program
  Send(holder_, 3, "");

  // a copy of the program that the link did not start
  const std::string other = root_ + "\\other copy";
  ASSERT_TRUE(InstallFake(other));
  // Apart from their sender these are records the session acts on, so the process they come from
  // is what rules them out.
  FakeRun foreign(other, {"send 4", "send 1 " + a_, "send 2 " + b_, "send 3", "send 0", "nowindow 0"});
  Process p;
  ASSERT_TRUE(p.Start(other + "\\Zadure.exe", ""));
  ASSERT_TRUE(foreign.WaitFor("end"));
  ASSERT_TRUE(p.WaitForExit(30000));

  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(link_->current_path(), start_);
  // Code 4 or 3 from the other copy would have put its window here, and code 0 would have ended
  // the session.
  EXPECT_EQ(link_->session().program_window(), program);
  EXPECT_TRUE(link_->session().started());
}

TEST_F(LinkDialogTest, PathThatCannotBePassedOrNoProgramNeverStarts) {
  FakeRun run(root_, {});
  for (const std::string& path : {root_ + "\\a\" /evil \".bmp", root_ + "\\a\rb.bmp"}) {
    EXPECT_FALSE(StartOrShow(path));
  }
  FxProgramFolder = root_ + "\\veskers";  // no program there
  EXPECT_FALSE(StartOrShow(start_));
  FxProgramFolder.clear();
  EXPECT_FALSE(StartOrShow(start_));
  // The starts that found no program still set the path, as StartLibrary takes it before it gives
  // up.
  EXPECT_EQ(link_->current_path(), start_);
  // Gives a program started by mistake time to write to its log; read at once, the log could be
  // empty for the wrong reason.
  Sleep(200);
  EXPECT_TRUE(run.Log().empty());
  EXPECT_FALSE(link_->session().started());
}

}  // namespace
}  // namespace fxlink
