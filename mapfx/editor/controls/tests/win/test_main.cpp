// Common controls must be registered before any test window is made. The
// pointer waits in the screen's corner, where no test window lies: where it
// rests over a window, capturing the mouse brings a move from the real pointer.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

class PointerInTheCorner : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  }
};

}  // namespace

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new PointerInTheCorner);
  return RUN_ALL_TESTS();
}
