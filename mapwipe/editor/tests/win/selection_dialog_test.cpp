// The selection dialog from its template, its buttons pressed by messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mapwipe/editor/settings_rules.h"
#include "mapwipe/editor/win/selection_dialog.h"
#include "platform/winui/tests/win/pump.h"

namespace mapwipe {
namespace {

using winui::testing::Pump;

// Drives a real dialog window with WM_COMMAND messages and reads the result back from its check
// boxes and from its selection. Each fixture test gets a new dialog, created without a parent
// before the body runs. The tests press group buttons, then compare box states, flags and the id
// list left by OnOK. The last test runs its own dialog modally, so a thread timer has to do the
// pressing.
class SelectionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dialog.Create(nullptr)); }
  // SendMessageA to a window of the same thread returns after the handler has run, so boxes can be
  // checked right after a press without pumping.
  void Press(int id) { SendMessageA(dialog.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  int Checked(int box) { return static_cast<int>(IsDlgButtonChecked(dialog.hwnd(), box)); }
  CFxLSDlg dialog;
};

TEST_F(SelectionDialogTest, TemplateShowsTheFlags) {
  RECT r{0, 0, 240, 251};
  // Turns 240 by 251 dialog units into pixels for the dialog's font, so the size check does not
  // depend on the font size.
  MapDialogRect(dialog.hwnd(), &r);
  RECT client{};
  GetClientRect(dialog.hwnd(), &client);
  EXPECT_EQ(client.right, r.right);
  EXPECT_EQ(client.bottom, r.bottom);
  char caption[64] = {};
  GetWindowTextA(dialog.hwnd(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Import / Export Settings");
  for (const LSCheck& c : kLSChecks) {
    HWND box = GetDlgItem(dialog.hwnd(), c.box);
    ASSERT_TRUE(box) << c.box;
    EXPECT_EQ(Checked(c.box), c.box == 1270 ? 0 : 1) << c.box;
    EXPECT_EQ((GetWindowLongA(box, GWL_STYLE) & WS_VISIBLE) != 0, c.box != 1270) << c.box;  // output settings: hidden
  }
  for (const LSGroupButtons& b : kLSGroupButtons) {
    EXPECT_TRUE(GetDlgItem(dialog.hwnd(), b.on)) << b.on;
    EXPECT_TRUE(GetDlgItem(dialog.hwnd(), b.off)) << b.off;
  }
}

TEST_F(SelectionDialogTest, ButtonsSetGroupsAndAll) {
  // A box the user cleared is read before a group button changes another group.
  CheckDlgButton(dialog.hwnd(), 1227, BST_UNCHECKED);
  Press(1264);  // Zadure off
  EXPECT_EQ(Checked(1228), 0);
  EXPECT_EQ(Checked(1244), 0);
  // Still clear: switching Zadure must not redraw the other boxes from an older selection.
  EXPECT_EQ(Checked(1227), 0);
  EXPECT_EQ(dialog.selection.Flag(4), 0);  // Completion, taken from its box
  Press(1248);  // Zadure on
  EXPECT_EQ(Checked(1228), 1);
  Press(1274);  // picture in picture off: Invert Alpha too
  EXPECT_EQ(Checked(1275), 0);
  Press(1236);  // All on
  EXPECT_EQ(Checked(1227), 1);
  EXPECT_EQ(Checked(1275), 1);
  EXPECT_EQ(Checked(1270), 0);  // the hidden flag stays 0
  EXPECT_EQ(dialog.selection.OutputSettings(), 0);
  Press(1247);  // All off
  for (const LSCheck& c : kLSChecks) EXPECT_EQ(Checked(c.box), 0) << c.box;
  Press(1279);  // texture on
  dialog.OnOK();
  int ids[57];
  int count = 0;
  EXPECT_EQ(dialog.GetSelectedIDs(ids, &count), 5);
  EXPECT_EQ(std::vector<int>(ids, ids + count), (std::vector<int>{35, 36, 37, 38, 39}));
}

TEST_F(SelectionDialogTest, OkTakesTheBoxesAndAllOffGivesNoList) {
  CheckDlgButton(dialog.hwnd(), 1237, BST_UNCHECKED);  // All edges: id 4
  dialog.OnOK();
  std::vector<int> ids = dialog.selection.SelectedIDs();
  EXPECT_EQ(ids.size(), 44u);
  EXPECT_EQ(std::find(ids.begin(), ids.end(), 4), ids.end());
  Press(1247);
  dialog.OnOK();
  int out[57];
  // Starts at -1 so that a 0 afterwards proves the call wrote the count.
  int count = -1;
  EXPECT_EQ(dialog.GetSelectedIDs(out, &count), 0);
  EXPECT_EQ(count, 0);
}

// Run modally: a timer of this thread presses Zadure Off, then OK.
HWND modal = nullptr;
BOOL CALLBACK FindSelection(HWND w, LPARAM) {
  char caption[64] = {};
  GetWindowTextA(w, caption, sizeof caption);
  if (std::string(caption) != "Import / Export Settings" || !IsWindowVisible(w)) return TRUE;
  modal = w;
  return FALSE;
}
void CALLBACK PressAndAccept(HWND, UINT, UINT_PTR id, DWORD) {
  modal = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindSelection, 0);
  if (!modal) return;
  // Stopped before the press so that no later tick presses again. Until the dialog is found and
  // visible, the timer keeps running and retries.
  KillTimer(nullptr, id);
  SendMessageA(modal, WM_COMMAND, MAKEWPARAM(1264, BN_CLICKED), 0);
  // Posted, so the dialog closes after this callback has returned.
  PostMessageA(modal, WM_COMMAND, IDOK, 0);
}

TEST(SelectionDialogModal, OkReturnsTheList) {
  CFxLSDlg dialog;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, PressAndAccept);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  KillTimer(nullptr, timer);
  const std::vector<int> ids = dialog.selection.SelectedIDs();
  // The list jumps from 4 to 14 and stops at 42: 4 + 29 = 33 ids, against 44 when only box 1237 is
  // cleared.
  EXPECT_EQ(ids, (std::vector<int>{1,  2,  3,  4,  14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                   28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}));
}

}  // namespace
}  // namespace mapwipe
