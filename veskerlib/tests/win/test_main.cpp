// The common controls and COM before any test window is made.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_COOL_CLASSES};
  InitCommonControlsEx(&icc);
  OleInitialize(nullptr);
  testing::InitGoogleTest(&argc, argv);
  const int r = RUN_ALL_TESTS();
  OleUninitialize();
  return r;
}
