/*
 * Opens the program's dialogs as modeless windows over a started Program and checks what they show
 * and what they leave in their public fields. A test sets the input fields, creates the dialog on
 * the frame window, sends it the messages that a user's clicks and keys would cause, and reads the
 * fields back. Sent messages are handled before the call returns, so the results can be checked on
 * the next line. The tree tests depend on the real machine: one needs a C: drive, the other builds
 * a temporary folder.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <commctrl.h>

#include "veskerlib/tests/win/program_fixture.h"
#include "veskerlib/win/dialogs.h"
#include "veskerlib/win/resource.h"

namespace veskerlib {
namespace {

// Shows a dialog without its own message loop, for a look and for driving it.
template <typename D>
bool Open(D& d, Program& p, const char* picture) {
  // Callers fill fields such as caption, name and checks before this, because the controls are
  // made here.
  if (!d.Create(p.frame().hwnd())) return false;
  RECT r = d.WindowRect();
  // Move takes a width and height, not a right and bottom edge, so the differences keep the size
  // that the dialog template gave.
  d.Move(60, 60, r.right - r.left, r.bottom - r.top);
  d.Show(SW_SHOW);
  SetForegroundWindow(d.hwnd());
  // A picture that can't be saved makes Open false too, so one ASSERT_TRUE at the caller covers
  // creation and painting.
  return SavePaintedPicture(d.hwnd(), picture);
}

// Lists one level of the tree in sibling order; a null parent means the top level, which has to be
// asked for with TVGN_ROOT. The handles are good only as long as their items exist, so list again
// after a node has been refilled.
std::vector<HTREEITEM> Children(const winui::TreeCtrl& t, HTREEITEM parent) {
  std::vector<HTREEITEM> out;
  for (HTREEITEM c = parent ? t.GetNext(parent, TVGN_CHILD) : t.GetNext(nullptr, TVGN_ROOT); c;
       c = t.GetNext(c, TVGN_NEXT)) {
    out.push_back(c);
  }
  return out;
}

TEST(ZadureDialogs, DriveTreeListsNoFloppiesAndShowsDrivesByLetter) {
  Program p;
  ASSERT_TRUE(p.Start());
  CAddSourceFolderDlg d;
  ASSERT_TRUE(Open(d, p, "zadure_add_source_folder.png"));
  EXPECT_EQ(d.Text(), "Add Source Folder");
  bool found_c = false;
  for (HTREEITEM n : Children(d.tree(), nullptr)) {
    const std::string text = d.tree().GetItemText(n);
    // An empty text gives an empty substr and passes both checks instead of throwing.
    EXPECT_NE(text.substr(0, 1), "A") << text;
    EXPECT_NE(text.substr(0, 1), "B") << text;
    if (text == "C:") {
      found_c = true;
      EXPECT_EQ(d.tree().NodePath(n), "C:");
      // Selecting by message makes the control notify its parent as a click would, and path is
      // expected to follow from that.
      d.tree().Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(n));
      EXPECT_EQ(d.path, "C:");
    }
  }
  // The checks on C: sit inside an if, so without this flag a tree with no such node would pass.
  EXPECT_TRUE(found_c);
  // Open has shown the dialog by now, so a false result comes from the check box itself and not
  // from a hidden parent.
  EXPECT_FALSE(IsWindowVisible(d.Item(IDC_INCLUDE_SUBFOLDERS)));
  EXPECT_EQ(d.tree().last_error, "");
}

// A folder's children are read when it is expanded, and read again at the next expansion. The test
// creates Hard between the two to tell a fresh listing from a remembered one.
TEST(ZadureDialogs, NewSubFolderShowsAfterCollapseAndExpand) {
  Program p;
  ASSERT_TRUE(p.Start());
  const std::string root = MakeTempFolder("drive_tree");
  CreateDirectoryA((root + "\\Wipes").c_str(), nullptr);
  CreateDirectoryA((root + "\\Wipes\\Soft").c_str(), nullptr);
  CAddSourceFolderDlg d;
  ASSERT_TRUE(d.Create(p.frame().hwnd()));
  CDriveTreeCtrl& t = d.tree();
  // Replaces the drives from creation with one top node for root, as the size check below shows.
  ASSERT_TRUE(t.Fill(root, false));
  const std::vector<HTREEITEM> top = Children(t, nullptr);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(t.NodePath(top[0]), root);
  const std::vector<HTREEITEM> below = Children(t, top[0]);
  ASSERT_EQ(below.size(), 1u);
  HTREEITEM wipes = below[0];
  EXPECT_EQ(t.NodePath(wipes), root + "\\Wipes");
  ASSERT_EQ(Children(t, wipes).size(), 1u);  // the placeholder
  // Soft already exists on disk, but its name is not in the tree until Wipes is expanded.
  EXPECT_EQ(t.GetItemText(Children(t, wipes)[0]), "");

  // expand as a user does: the top node (listed again), then Wipes
  t.Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(top[0]));
  // The plus key expands the selected item, so the selection has to come first.
  t.Send(WM_KEYDOWN, VK_ADD, 0);
  ASSERT_EQ(Children(t, top[0]).size(), 1u);
  // Expanding listed the children again, so the handle taken earlier must not be used any more.
  wipes = Children(t, top[0])[0];
  t.Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(wipes));
  EXPECT_EQ(d.path, root + "\\Wipes");
  t.Send(WM_KEYDOWN, VK_ADD, 0);
  std::vector<HTREEITEM> subs = Children(t, wipes);
  ASSERT_EQ(subs.size(), 1u);
  EXPECT_EQ(t.GetItemText(subs[0]), "Soft");
  // Wipes is expanded at this moment, so nothing has caused a new listing yet.
  CreateDirectoryA((root + "\\Wipes\\Hard").c_str(), nullptr);
  t.Send(WM_KEYDOWN, VK_SUBTRACT, 0);
  ASSERT_EQ(Children(t, wipes).size(), 1u);
  t.Send(WM_KEYDOWN, VK_ADD, 0);
  subs = Children(t, wipes);
  ASSERT_EQ(subs.size(), 2u);
  // Hard was created after Soft but comes first, so the order is not that of creation.
  EXPECT_EQ(t.GetItemText(subs[0]), "Hard");
  EXPECT_EQ(t.GetItemText(subs[1]), "Soft");
  d.Destroy();
  RemoveFolder(root);
}

// Overrides the browsing step with a preset answer, so a click on the network button runs the
// dialog's own check of the path without a window that waits for a user.
class NetworkChoice : public CAddSourceFolderDlg {
 public:
  std::string BrowseForNetworkFolder() override { return answer; }
  std::string answer;
};

TEST(ZadureDialogs, NetworkTakesOnlyNetworkPaths) {
  Program p;
  ASSERT_TRUE(p.Start());
  NetworkChoice d;
  ASSERT_TRUE(d.Create(p.frame().hwnd()));
  // Shown because visibility is how the test tells an open dialog from a closed one.
  d.Show(SW_SHOW);
  const std::string before = d.path;
  // A drive path, an empty answer and two bare backslashes with no server name are all refused:
  // the dialog stays open and path keeps its value.
  for (const char* choice : {"Z:\\", "", "\\\\"}) {
    d.answer = choice;
    d.Send(WM_COMMAND, MAKEWPARAM(IDC_NETWORK, BN_CLICKED), reinterpret_cast<LPARAM>(d.Item(IDC_NETWORK)));
    EXPECT_TRUE(IsWindowVisible(d.hwnd())) << choice;
    EXPECT_EQ(d.path, before) << choice;
  }
  d.answer = "\\\\server\\veskers";
  d.Send(WM_COMMAND, MAKEWPARAM(IDC_NETWORK, BN_CLICKED), reinterpret_cast<LPARAM>(d.Item(IDC_NETWORK)));
  EXPECT_EQ(d.path, "\\\\server\\veskers");
  EXPECT_FALSE(IsWindowVisible(d.hwnd()));  // closed with OK (a modeless dialog hides)
}

TEST(ZadureDialogs, FolderNameTakesTwentyCharactersUnderTheCallersCaption) {
  Program p;
  ASSERT_TRUE(p.Start());
  CFolderNameDlg d;
  d.caption = "Add Virtual Folder";
  d.name = "Wipes";
  ASSERT_TRUE(Open(d, p, "zadure_folder_name.png"));
  EXPECT_EQ(d.Text(), "Add Virtual Folder");
  HWND edit = d.Item(IDC_FOLDER_NAME);
  // Removes "Wipes" so that the count of typed characters starts at zero.
  SetWindowTextA(edit, "");
  // The limit of an edit control applies to typed text and not to SetWindowText, so the characters
  // go in as WM_CHAR. The loop types a to u, 21 letters; the u is refused and a to t remain.
  for (int i = 0; i < 21; ++i) SendMessageA(edit, WM_CHAR, 'a' + i, 0);
  EXPECT_EQ(GetWindowTextLengthA(edit), 20);
  d.Send(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(d.Item(IDOK)));
  EXPECT_EQ(d.name, "abcdefghijklmnopqrst");
}

// The checks array goes into the boxes on opening and comes back on OK. Index 0 belongs to
// 720x480, 1 to 720x486 and 4 to 768x576, so a changed order of boxes or indexes fails here.
TEST(ZadureDialogs, HideFoldersAndAboutBox) {
  Program p;
  ASSERT_TRUE(p.Start());
  CHideFoldersDlg h;
  h.checks[1] = 1;
  h.checks[4] = 1;
  ASSERT_TRUE(Open(h, p, "zadure_hide_folders.png"));
  EXPECT_EQ(SendMessageA(h.Item(IDC_HIDE_720X486), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(h.Item(IDC_HIDE_720X480), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  SendMessageA(h.Item(IDC_HIDE_720X480), BM_SETCHECK, BST_CHECKED, 0);
  // One box is switched on and one off, while index 1 is left alone, so OK has to carry both kinds
  // of change and keep the rest.
  SendMessageA(h.Item(IDC_HIDE_768X576), BM_SETCHECK, BST_UNCHECKED, 0);
  h.Send(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(h.Item(IDOK)));
  EXPECT_EQ(h.checks[0], 1);
  EXPECT_EQ(h.checks[1], 1);
  EXPECT_EQ(h.checks[4], 0);

  CAboutDlg about;
  ASSERT_TRUE(Open(about, p, "zadure_about.png"));
  EXPECT_EQ(about.Text(), "About Zadure");
}

}  // namespace
}  // namespace veskerlib
