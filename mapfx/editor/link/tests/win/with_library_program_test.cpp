// Vedazaz's link dialog with the library program itself: both ends agree on
// the command line and the records.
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
namespace zadure = fxhost::zadure;

// Each test runs a copy of the real program from a separate folder, with sample files and a stored
// window placement, and a plain window stands in as owner of the dialog. Notices are kept as text,
// the number and then the path, so that a test can compare the whole sequence.
class WithLibraryProgram : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = BinFolder() + "\\link tests\\with the program";
    std::string error;
    ASSERT_TRUE(zadure::MakeProgramCopy(BinFolder(), folder_, error)) << error;
    const std::vector<std::string> veskers = zadure::WriteSampleVeskers(folder_ + "\\Sample Veskers");
    ASSERT_TRUE(zadure::WriteLibraryFile(folder_ + "\\Library.khf",
                                         zadure::SampleLibrary(folder_ + "\\Sample Veskers", veskers)));
    zadure::StorePlacement(100, 80, 700, 450, 1);
    FxProgramFolder = folder_;
    ASSERT_TRUE(holder_.CreateEx(0, "", "holder", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, 0));
    link_ = std::make_unique<CKHDialog>();
    ASSERT_TRUE(link_->Create(holder_));
    link_->SetNoticeHandler([this](int n, const std::string& path) { notices_.push_back(std::to_string(n) + " " + path); });
  }
  void TearDown() override {
    // The id must be read before the reset, because it lives in the dialog's WinLinkSystem; with
    // it the program can be waited for even when a test stopped half way.
    const DWORD pid = link_ ? link_->system().process_id() : 0;
    link_.reset();
    if (pid) WaitForEnd(pid, true);
    FxProgramFolder.clear();
  }
  // Whether the program ended by itself; else it is ended here, so that its
  // file is free for the next test's copy.
  static bool EndedOrKilled(DWORD pid) {
    if (WaitForEnd(pid, false)) return true;
    WaitForEnd(pid, true);
    return false;
  }
  HWND StartAndWaitForTheWindow(const std::string& path) {
    if (!link_->StartOrShow(path)) return nullptr;
    // StartOrShow can return before the program's window is known: the session learns it from the
    // program's records, which arrive as messages and so need pumping.
    PumpUntil([&] { return link_->session().program_window() != 0; }, 30000);
    return reinterpret_cast<HWND>(link_->session().program_window());
  }

  std::string folder_;
  winui::Window holder_;
  std::unique_ptr<CKHDialog> link_;
  std::vector<std::string> notices_;
};

TEST_F(WithLibraryProgram, AClickPreviewsADoubleClickAppliesAndTheProgramClosesItself) {
  const std::string iris = folder_ + "\\Sample Veskers\\Iris.png";
  HWND main = StartAndWaitForTheWindow(folder_ + "\\Sample Veskers\\none.png");
  ASSERT_TRUE(main);
  // Taken while the program runs, as ReleaseProcess sets the id back to 0.
  const DWORD pid = link_->system().process_id();
  HWND icon = zadure::FindIcon(main, "Iris");
  ASSERT_TRUE(icon);
  zadure::Click(icon, WM_LBUTTONDOWN);
  ASSERT_TRUE(PumpUntil([&] { return notices_.size() == 1; }, 30000)) << testing::PrintToString(notices_);
  zadure::Click(icon, WM_LBUTTONDBLCLK);
  ASSERT_TRUE(PumpUntil([&] { return !link_->session().started(); }, 30000)) << testing::PrintToString(notices_);
  // The program was started with none.png, so iris in each notice shows that the path came back
  // from the program.
  EXPECT_EQ(notices_, (std::vector<std::string>{"0 " + iris, "1 " + iris, "2 " + iris}));
  EXPECT_TRUE(EndedOrKilled(pid));
}

TEST_F(WithLibraryProgram, DestroyingTheDialogClosesTheProgram) {
  ASSERT_TRUE(StartAndWaitForTheWindow(""));
  const DWORD pid = link_->system().process_id();
  link_.reset();
  EXPECT_TRUE(EndedOrKilled(pid));
  // The destructor clears the handler before it sends the exit command, so even the closing notice
  // 2 is not heard.
  EXPECT_TRUE(notices_.empty());
}

}  // namespace
}  // namespace fxlink
