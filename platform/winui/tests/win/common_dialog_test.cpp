/*
 * Drives the real file and colour dialogs without a user and checks the helpers that convert
 * filter strings and selection buffers. ScriptedFileDialog posts itself numbered steps: step 1
 * selects a file and posts step 2, which opens a subfolder, and the folder change notification
 * then posts step 3, which accepts a file there. The colour dialog is closed by a thread timer
 * that looks for a visible dialog and presses OK. Both scripts depend on the dialogs' own modal
 * loops to deliver these messages.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/winui/file_dialog.h"
#include "platform/winui/tests/win/test_ids.h"

namespace winui {
namespace {

constexpr UINT kStep = WM_APP + 10;

bool EqualEnd(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
constexpr int kFileNameEdit = 0x47C;  // the explorer dialog's name field (cmb13)

// Walks the dialog: select the first file, open a subfolder, take a file there.
class ScriptedFileDialog : public FileDialog {
 public:
  explicit ScriptedFileDialog(const std::string& folder)
      : FileDialog(true, "txt", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Text files (*.txt)|*.txt|All|*.*||") {
    SetInitialFolder(folder);
    SetChildTemplate(Window::Module(), IDD_FILE_CHILD);
    OnMessage(kStep, [this](WPARAM step, LPARAM) {
      Step(static_cast<int>(step));
      return 0;
    });
    // Fires only if the script gets stuck; cancelling makes DoModal return, so the test fails
    // instead of hanging.
    OnMessage(WM_TIMER, [this](WPARAM, LPARAM) {
      PostMessageA(Explorer(), WM_COMMAND, IDCANCEL, 0);  // guard
      return 0;
    });
  }
  void OnInitDone() override {
    // hwnd() is the child made from the template, while Explorer() is the dialog around it that
    // owns the standard buttons.
    has_explorer = Explorer() != nullptr && Explorer() != hwnd();
    RECT r{};
    GetWindowRect(GetDlgItem(Explorer(), IDCANCEL), &r);
    cancel_width = r.right - r.left;
    child_has_preview = GetDlgItem(hwnd(), IDC_PREVIEW) != nullptr;
    SetTimer(hwnd(), 1, 8000, nullptr);
    // Posted rather than called, so step 1 runs from the message loop after this notification has
    // returned.
    PostMessageA(hwnd(), kStep, 1, 0);
  }
  void OnFileNameChange() override { selections.push_back(CurrentFilePath()); }
  void OnFolderChange() override {
    folders.push_back(CurrentFolder());
    // Step 3 waits for the notification because the folder is not open yet when step 2 returns.
    // The first folder reported is the initial one, which doesn't end in "\sub".
    if (EqualEnd(folders.back(), "\\sub")) PostMessageA(hwnd(), kStep, 3, 0);
  }

  void Step(int step) {
    HWND h = Explorer();
    if (step == 1) {
      HWND view = FindWindowExA(h, nullptr, "SHELLDLL_DefView", nullptr);
      HWND list = view ? FindWindowExA(view, nullptr, WC_LISTVIEWA, nullptr) : nullptr;
      if (list) {
        LVITEMA item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        // The folder holds sub, a.txt and b.txt, so n is 3 and index 2 selects b.txt, the path the
        // test looks for.
        const int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        // the last item: files sort after the folder
        if (n > 0) SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(n - 1), reinterpret_cast<LPARAM>(&item));
      }
      // Posted even when no list view was found, so the script goes on to its end.
      PostMessageA(hwnd(), kStep, 2, 0);
    } else if (step == 2) {
      // A folder name in the name field makes OK open that folder instead of closing the dialog.
      SendMessageA(h, CDM_SETCONTROLTEXT, kFileNameEdit, reinterpret_cast<LPARAM>("sub"));
      PostMessageA(h, WM_COMMAND, IDOK, 0);
    } else if (step == 3) {
      // A bare name is taken relative to the open folder, now "\sub", and this OK ends the dialog.
      SendMessageA(h, CDM_SETCONTROLTEXT, kFileNameEdit, reinterpret_cast<LPARAM>("c.txt"));
      PostMessageA(h, WM_COMMAND, IDOK, 0);
    }
  }
  bool has_explorer = false, child_has_preview = false;
  int cancel_width = 0;
  std::vector<std::string> selections, folders;
};

std::string MakeFolder() {
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  // The process id keeps test runs at the same time out of each other's folder.
  std::string root = std::string(tmp) + "winui_files_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(root.c_str(), nullptr);
  CreateDirectoryA((root + "\\sub").c_str(), nullptr);
  for (const char* f : {"\\a.txt", "\\b.txt", "\\sub\\c.txt"}) {
    HANDLE h = CreateFileA((root + f).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(h);
  }
  return root;
}

void RemoveFolder(const std::string& root) {
  // Files go first and the subfolder before its parent, since RemoveDirectoryA refuses a folder
  // that is not empty.
  for (const char* f : {"\\a.txt", "\\b.txt", "\\sub\\c.txt"}) DeleteFileA((root + f).c_str());
  RemoveDirectoryA((root + "\\sub").c_str());
  RemoveDirectoryA(root.c_str());
}

TEST(FileDialog, ChildTemplateReportsSelectionAndFolderChanges) {
  const std::string root = MakeFolder();
  ScriptedFileDialog d(root);
  const INT_PTR r = d.DoModal();
  // Done before the checks, because a failing ASSERT leaves the test at once and would leave the
  // files behind.
  RemoveFolder(root);
  EXPECT_EQ(r, IDOK);
  EXPECT_TRUE(d.has_explorer);
  EXPECT_TRUE(d.child_has_preview);
  EXPECT_GT(d.cancel_width, 0);
  ASSERT_FALSE(d.selections.empty());
  // the selected file, as the dialog reports it while open
  EXPECT_TRUE(std::any_of(d.selections.begin(), d.selections.end(),
                          [&](const std::string& p) { return p == root + "\\b.txt"; }));
  ASSERT_FALSE(d.folders.empty());
  EXPECT_TRUE(EqualEnd(d.folders.back(), "\\sub"));
  EXPECT_EQ(d.FileName(), "c.txt");
  EXPECT_EQ(d.PathName(), root + "\\sub\\c.txt");
  EXPECT_EQ(d.hwnd(), nullptr);
}

TEST(FileDialog, FilterAndMultiSelectionBuffer) {
  using V = std::vector<std::string>;
  // The path has 10 characters and two terminators, which makes 12. A single selection is one full
  // path.
  EXPECT_EQ(FileDialog::SplitSelection("C:\\a\\x.vkg\0\0", 12), V{"C:\\a\\x.vkg"});
  // With several files the first string is the folder and the others are names to be joined to it.
  const char multi[] = "C:\\a\0x.vkg\0y.bmp\0\0";
  EXPECT_EQ(FileDialog::SplitSelection(multi, sizeof multi), (V{"C:\\a\\x.vkg", "C:\\a\\y.bmp"}));
  // A root folder already ends in a backslash, so joining must not add a second one.
  const char root[] = "C:\\\0x.vkg\0\0";
  EXPECT_EQ(FileDialog::SplitSelection(root, sizeof root), V{"C:\\x.vkg"});
  // a buffer without its final terminators stops at its end
  const char cut[] = {'C', ':', '\\', 'a', '\0', 'x', 'y'};
  EXPECT_EQ(FileDialog::SplitSelection(cut, sizeof cut), V{"C:\\a\\xy"});
  EXPECT_TRUE(FileDialog::SplitSelection("", 1).empty());
  // Bars become nulls and one more null ends the list: 19 characters give 20 here, and 12 give 13
  // in the next case.
  EXPECT_EQ(FileDialog::FilterToNulls("Lib (*.khf)|*.khf||"), std::string("Lib (*.khf)\0*.khf\0\0\0", 20));
  EXPECT_EQ(FileDialog::FilterToNulls("A|*.a|B|*.b|"), std::string("A\0*.a\0B\0*.b\0\0", 13));
}

BOOL CALLBACK PressOkIn(HWND h, LPARAM) {
  char cls[16] = {};
  GetClassNameA(h, cls, sizeof cls);
  // "#32770" is the window class of system dialogs. TRUE goes on to the next window; FALSE stops
  // the enumeration once OK has been posted.
  if (std::string(cls) != "#32770" || !IsWindowVisible(h)) return TRUE;
  PostMessageA(h, WM_COMMAND, IDOK, 0);
  return FALSE;
}

// Presses OK in the first dialog of this thread once it is up (tried again until then).
void CALLBACK PressOk(HWND, UINT, UINT_PTR id, DWORD) {
  // EnumThreadWindows returns zero when the callback stopped it, which means OK was posted.
  // Otherwise the timer stays and tries again.
  if (!EnumThreadWindows(GetCurrentThreadId(), PressOkIn, 0)) KillTimer(nullptr, id);
}

TEST(ColorChooser, StartsFromTheGivenColourWithCustomColours) {
  ColorChooser c(RGB(0x80, 0x80, 0x80));
  for (int i = 0; i < 16; ++i) c.custom[i] = RGB(i * 16, 0, 0);
  // A timer without a window gets its id from the system, and PressOk uses that id to stop it. It
  // must be set before DoModal, which blocks until the dialog closes.
  SetTimer(nullptr, 0, 300, PressOk);
  ASSERT_TRUE(c.DoModal());
  EXPECT_EQ(c.color(), RGB(0x80, 0x80, 0x80));
  EXPECT_EQ(c.custom[15], RGB(240, 0, 0));
}

}  // namespace
}  // namespace winui
