// The settings file dialogs under Wine: opened, looked at from a timer of the
// dialog's own thread, and cancelled.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "mapwipe/editor/win/settings_file_dialogs.h"
#include "platform/regvalues/reg_values.h"
#include "mapwipe/effect/wipe.h"

namespace mapwipe {
namespace {

// Opens the real file dialogs and reads their extra controls from a timer, because DoModal blocks
// the test until the dialog closes. The timer callback finds the dialog, then the child that holds
// the added boxes, copies the states into one shared record and posts a cancel. A test compares
// that record after DoModal returns; -1 in it means not seen or not present.
struct Seen {
  int include = -1, choose = -1, preview = -1, animate = -1;
  RECT area{};
};
Seen seen;

BOOL CALLBACK IsFileDialog(HWND w, LPARAM p) {
  char cls[16] = {};
  GetClassNameA(w, cls, sizeof cls);
  // #32770 is the window class of dialogs; a hidden one is skipped because it may still be in the
  // making.
  if (std::strcmp(cls, "#32770") != 0 || !IsWindowVisible(w)) return TRUE;
  *reinterpret_cast<HWND*>(p) = w;
  return FALSE;
}

BOOL CALLBACK HoldsIncludeBox(HWND w, LPARAM p) {
  if (!GetDlgItem(w, 1154)) return TRUE;
  *reinterpret_cast<HWND*>(p) = w;
  return FALSE;
}

HWND FindFileDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), IsFileDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The child dialog of the template: the one that holds box 1154.
HWND FindTemplate(HWND dialog) {
  HWND found = nullptr;
  // EnumChildWindows also visits nested children, so the template is found at any depth.
  EnumChildWindows(dialog, HoldsIncludeBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

void CALLBACK LookAndCancel(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = FindFileDialog();
  HWND child = dialog ? FindTemplate(dialog) : nullptr;
  // The timer is still running here, so the next tick looks again.
  if (!child) return;
  KillTimer(nullptr, id);
  seen.include = IsDlgButtonChecked(child, 1154);
  seen.choose = IsDlgButtonChecked(child, 1249);
  // A missing box must give -1, since IsDlgButtonChecked returns 0 for it, the same as for a clear
  // one.
  seen.preview = GetDlgItem(child, 1145) ? IsDlgButtonChecked(child, 1145) : -1;
  seen.animate = GetDlgItem(child, 1123) ? IsDlgButtonChecked(child, 1123) : -1;
  if (HWND area = GetDlgItem(child, 1146)) GetClientRect(area, &seen.area);
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

class SettingsFileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings go to memory, so the user's stored folders neither affect the test nor change.
    fx::regvalues::Configure(kWipeRegistryKey, &registry_);
    seen = Seen{};
    SetTimer(nullptr, 0, 300, LookAndCancel);
  }
  void TearDown() override { fx::regvalues::Configure(nullptr, nullptr); }
  fx::regvalues::MemoryBackend registry_;
};

TEST_F(SettingsFileDialogs, SaveDialogOpensWithIncludeTickedAndChooseClear) {
  CFileDialogCheck save(false, "ymf", "Wipe", OFN_OVERWRITEPROMPT, "Settings (*.ymf)|*.ymf|", nullptr);
  EXPECT_EQ(save.DoModal(), IDCANCEL);
  EXPECT_EQ(seen.include, BST_CHECKED);
  EXPECT_EQ(seen.choose, BST_UNCHECKED);
  EXPECT_EQ(seen.preview, -1);  // no preview in the save dialog
}

TEST_F(SettingsFileDialogs, OpenDialogShowsThePreviewArea) {
  CPreviewFileDlg open(true, "ymf", "", OFN_FILEMUSTEXIST, "Settings (*.ymf)|*.ymf|", nullptr);
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  EXPECT_EQ(seen.include, BST_CHECKED);
  EXPECT_EQ(seen.choose, BST_UNCHECKED);
  EXPECT_EQ(seen.preview, BST_CHECKED);
  EXPECT_EQ(seen.animate, BST_CHECKED);
  EXPECT_GT(seen.area.right, 0);
  const ChildBox place = open.PicturePlace();
  // The place is recomputed from the area measured while the dialog was open.
  EXPECT_EQ(place, SettingsPreview::Place(seen.area.right, seen.area.bottom));
}

}  // namespace
}  // namespace mapwipe
