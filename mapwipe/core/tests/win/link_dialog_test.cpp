// The wipe's link dialog with the fake library program.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mapwipe/core/link.h"
#include "mapwipe/core/win/link_dialog.h"
#include "mapwipe/effect/program.h"
#include "platform/winui/window.h"
#include "testhost/linkfake/fake_library.h"

namespace mapwipe {
namespace {

using namespace fxhost::linkfake;

// Each test gets a fake program installed under paths with spaces, two small bitmap files, an
// owner window that logs notices, and a dialog whose library has not been started yet.
class WipeLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = BinFolder() + "\\link tests\\wipe";
    ProgramFolder = root_ + "\\program";
    ASSERT_TRUE(InstallFake(ProgramFolder));
    start_ = root_ + "\\veskers\\start.bmp";
    a_ = root_ + "\\veskers\\a b.bmp";
    for (const std::string& f : {start_, a_}) ASSERT_TRUE(WriteFile(f, "BM"));
    ASSERT_TRUE(owner_.CreateEx(0, "", "picker", WS_OVERLAPPEDWINDOW, 40, 40, 200, 100, nullptr, 0));
    owner_.OnMessage(WM_USER + 1, [this](WPARAM wp, LPARAM) -> LRESULT {
      // A notice is logged as its code and the dialog's current path. unique_ptr::reset clears
      // link_ before it deletes the dialog, so a notice arriving during destruction finds null
      // here and must not dereference it.
      notices_.push_back(std::to_string(wp) + " " + (link_ ? link_->current_path() : "(being destroyed)"));
      return 0;
    });
    // Set to 1 first, so that the 0 expected below can come only from the constructor.
    LibraryRunning = 1;
    link_ = std::make_unique<CKHDialog>();
    EXPECT_EQ(LibraryRunning, 0);
    ASSERT_TRUE(link_->Create(owner_));
  }
  void TearDown() override {
    // The process id has to be read before the reset, since the dialog that knows it is gone
    // afterwards.
    const DWORD pid = link_ ? link_->system().process_id() : 0;
    link_.reset();
    if (pid) WaitForEnd(pid, true);
    ProgramFolder.clear();
    LibraryProgramPath.clear();
  }

  std::string root_, start_, a_;
  winui::Window owner_;
  std::unique_ptr<CKHDialog> link_;
  std::vector<std::string> notices_;
};

TEST_F(WipeLinkTest, HiddenAtTheOrigin) {
  EXPECT_EQ(FindWindowA("#32770", "VeskerLibraryControl"), link_->hwnd());
  EXPECT_FALSE(IsWindowVisible(*link_));
  const RECT r = link_->WindowRect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 1);
  EXPECT_EQ(r.bottom, 1);
}

TEST_F(WipeLinkTest, SecondStartStartsNothingAndLeavingRestoresThePathOfCodeFour) {
  const std::string missing = root_ + "\\veskers\\missing.bmp";
  FakeRun run(root_, {"send 4", "send 1 " + a_, "send 3", "send 2 " + missing, "send 0"});
  EXPECT_EQ(link_->StartLibrary(start_), 1);
  EXPECT_EQ(LibraryRunning, 1);
  EXPECT_EQ(link_->StartLibrary(a_), 1);
  ASSERT_TRUE(run.WaitFor("end"));
  EXPECT_EQ(run.Lines("start").size(), 1u);
  // Five codes give four notices, because code 4 raises none. a_ is current once, then start_ is
  // back, and the missing file never shows up as the current path.
  EXPECT_EQ(notices_, (std::vector<std::string>{"0 " + a_, "1 " + start_, "1 " + start_, "2 " + start_}));
  EXPECT_EQ(LibraryRunning, 0);
  // after code 0 destroying sends nothing
  link_.reset();
  EXPECT_TRUE(run.Lines("command").empty());
}

TEST_F(WipeLinkTest, EmptyProgramFolderStartsTheRegisteredProgram) {
  ProgramFolder.clear();
  LibraryProgramPath = root_ + "\\registered one\\Zadure.exe";
  ASSERT_TRUE(InstallFake(root_ + "\\registered one"));
  FakeRun run(root_, {"send 4", "hold"});
  ASSERT_EQ(link_->StartLibrary(start_), 1);
  ASSERT_TRUE(run.WaitFor("did send 4"));
  // The registered path contains spaces and still arrives whole as arg0; the picture's path
  // follows /vesker with no space between, as one argument.
  EXPECT_EQ(run.Lines("arg"), (std::vector<std::string>{"argc 3", "arg0 " + LibraryProgramPath, "arg1 /exitp",
                                                         "arg2 /vesker" + start_}));
  // destroying while it runs: the exit command once, and the flag drops
  link_.reset();
  EXPECT_EQ(run.Lines("command"), std::vector<std::string>{"command 57665"});
  EXPECT_EQ(LibraryRunning, 0);
}

TEST_F(WipeLinkTest, ForeignProcessIsIgnoredAndAKilledProgramStartsAgain) {
  FakeRun run(root_, {"send 4", "quit"});
  ASSERT_EQ(link_->StartLibrary(start_), 1);
  ASSERT_TRUE(run.WaitFor("did quit"));
  ASSERT_TRUE(WaitForEnd(link_->system().process_id(), false));

  const std::string other = root_ + "\\other";
  ASSERT_TRUE(InstallFake(other));
  FakeRun foreign(other, {"send 4", "send 1 " + a_, "send 3", "send 0"});
  Process p;
  ASSERT_TRUE(p.Start(other + "\\Zadure.exe", ""));
  ASSERT_TRUE(foreign.WaitFor("end"));
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(link_->current_path(), start_);
  // The program quit without sending code 0, so the flag is still 1, and the other process's code
  // 0 did not lower it.
  EXPECT_EQ(LibraryRunning, 1);

  FakeRun again(root_, {"send 4", "hold"});
  ASSERT_EQ(link_->StartLibrary(a_), 1);
  ASSERT_TRUE(again.WaitFor("did send 4"));
  // One start in the new run shows that a flag left at 1 does not block a restart once the process
  // has ended.
  EXPECT_EQ(again.Lines("start").size(), 1u);
  EXPECT_EQ(LibraryRunning, 1);
  EXPECT_NE(link_->session().program_window(), 0u);
}

}  // namespace
}  // namespace mapwipe
