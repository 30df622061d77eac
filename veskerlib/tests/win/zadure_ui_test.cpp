/*
 * Runs the main window of a started Program and checks that what is on screen agrees with what the
 * library, the app object and the registry hold. Tests act through menu commands and mouse
 * messages to the real windows, and call Pump where posted messages have to be handled before a
 * result is there. The cases cover the start-up layout, plug-in mode and tiling, the folder tree
 * with its menu and drop targets, the splitter, help, and leaks. Since real windows, the cursor
 * and the desktop size are involved, expected positions are worked out from the running system
 * where they depend on it.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>

#include "veskerlib/startup.h"
#include "veskerlib/tests/win/program_fixture.h"
#include "veskerlib/win/dialogs.h"
#include "veskerlib/win/resource.h"

namespace veskerlib {
namespace {

// Builds a folder with made-up entries; no files are created. Folder("C\\D", "C:\\x\\D", 2) holds
// C:\x\D\v0.bmp and C:\x\D\v1.bmp. An empty path makes a virtual folder, and state takes tree
// flags such as TVIS_EXPANDED.
CPageData Folder(const std::string& name, const std::string& path, int entries = 0, uint32_t state = 0) {
  CPageData f;
  f.name = name;
  f.path = path;
  f.tree_state = state;
  for (int i = 0; i < entries; ++i) f.entries.push_back({path + "\\v" + std::to_string(i) + ".bmp", 0x004000});
  return f;
}

// Refreshes the buttons first, because their enabled state is that of the last update and may be
// older than the command just run.
bool ToolbarEnabled(Program& p, UINT id) {
  p.frame().UpdateToolBar();
  return p.frame().toolbar().Send(TB_ISBUTTONENABLED, id) != 0;
}

// Closes the menu being tracked, without a choice, noting what was shown.
CFolderTreeCtrl* g_menu_tree = nullptr;
// A timer callback has no parameter for user data, and the test is held up inside the menu's loop
// meanwhile, so CloseMenu leaves its findings in globals.
bool g_menu_shown = false;
HTREEITEM g_highlighted_in_menu = nullptr;
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  // A timer repeats until it is killed, and a second call could close some later menu. With no
  // window, the id passed in is the one to kill.
  KillTimer(nullptr, id);
  // #32768 is the window class of Windows menus, so finding one means that a menu is open now.
  g_menu_shown = FindWindowA("#32768", nullptr) != nullptr;
  // Read before EndMenu, since the highlight goes back to the selected node once the menu is
  // closed.
  g_highlighted_in_menu = g_menu_tree ? g_menu_tree->Highlighted() : nullptr;
  EndMenu();
}

TEST(ZadureFrame, StartsWithMenuToolbarStatusBarSplitterAndTree) {
  Program p;
  ASSERT_TRUE(p.Start());
  CMainFrame& f = p.frame();
  EXPECT_EQ(f.Text(), "Untitled - Vedazaz");
  EXPECT_EQ(p.app().install_folder + "\\", p.folder);  // a long program path is the install folder
  EXPECT_FALSE(p.app().install_location_found);
  EXPECT_EQ(p.library().options.status_bar, 0u);  // no install location: the status bar starts hidden

  // toolbar: 14 items of 16 x 15 images, separators where the resource has them
  const winui::ToolBar& tb = f.toolbar();
  // Separators count as buttons here, so the total is 11 buttons and 3 separators.
  ASSERT_EQ(tb.Send(TB_BUTTONCOUNT), 14);
  // Zero stands for a separator, at positions 2, 8 and 11.
  const UINT order[14] = {ID_ADD_SOURCE_FOLDER, ID_ADD_VIRTUAL_FOLDER, 0, ID_ANIMATED_PREVIEW, ID_DOUBLE_SPEED,
                          ID_REVERSE_PREVIEW, ID_SOFT_EDGES, ID_LARGE_ICONS, 0, ID_EXIT_WITHOUT_CHANGES,
                          ID_APPLY_SELECTED, 0, ID_CONTEXT_HELP, ID_NO_HANDLER};
  for (int i = 0; i < 14; ++i) {
    TBBUTTON b{};
    tb.Send(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
    // Compares two truth values, so it fails for a missing separator as well as for one in the
    // wrong place.
    EXPECT_EQ(order[i] == 0, (b.fsStyle & BTNS_SEP) != 0) << i;
    if (order[i]) {
      EXPECT_EQ(static_cast<UINT>(b.idCommand), order[i]) << i;
    }
  }
  int cx = 0, cy = 0;
  ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(tb.Send(TB_GETIMAGELIST)), &cx, &cy);
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 15);
  EXPECT_EQ(GetParent(tb.hwnd()), tb.rebar());
  EXPECT_EQ(GetDlgCtrlID(tb.rebar()), 0xE804);

  // status bar: stretching pane, then 128 and 512 pixels
  p.frame().RunCommand(ID_VIEW_STATUS_BAR);
  int edges[3] = {};
  // The parts come back as right edges, so a pane's width is the difference from its neighbour:
  // with edges of 300 and 428 the second pane is 128 wide.
  ASSERT_EQ(f.status_bar().Send(SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)), 3);
  EXPECT_EQ(edges[1] - edges[0], 128);
  EXPECT_EQ(f.status_bar().PaneText(1), "Progress");
  EXPECT_EQ(p.library().current_folder_name, " Favorites");  // the new library's folder, selected
  EXPECT_EQ(f.status_bar().PaneText(2), "");                   // shows the highlighted vesker: none
  EXPECT_EQ(f.status_bar().PaneText(0), "For Help, press F1");
  EXPECT_EQ(f.CommandString(ID_EXIT_WITHOUT_CHANGES, true), "Exit Without Changes");

  // splitter: the stored pane width (192 by default), the flat border
  EXPECT_EQ(f.splitter().LeftWidth(), 192);
  // The tree's window is 8 pixels narrower than the pane that holds it, 184 against 192.
  RECT tree = p.tree().WindowRect();
  EXPECT_EQ(tree.right - tree.left, 192 - 8);

  // run by itself: the plug-in commands are off
  EXPECT_TRUE(MenuGrayed(p, ID_TILE_WINDOW));
  EXPECT_FALSE(ToolbarEnabled(p, ID_EXIT_WITHOUT_CHANGES));
  EXPECT_FALSE(ToolbarEnabled(p, ID_APPLY_SELECTED));
  EXPECT_FALSE(ToolbarEnabled(p, ID_NO_HANDLER));
  EXPECT_TRUE(ToolbarEnabled(p, ID_ANIMATED_PREVIEW));

  // a library to look at
  p.SetFolders({Folder(" Favorites", "", 2), Folder("Brenzo Veskers", "C:\\V\\Brenzo Veskers", 5, TVIS_EXPANDED),
                Folder("Brenzo Veskers\\Soft", "C:\\V\\Brenzo Veskers\\Soft", 3),
                Folder("Brenzo Veskers\\Empty", "C:\\V\\Brenzo Veskers\\Empty"),
                Folder("Demo Wipes", "C:\\V\\Demo Wipes", 1), Folder(" Mine", "")});
  p.tree().Select(p.tree().FindNode("Brenzo Veskers\\Soft"));
  // One of the three entries that Folder made for Soft, v0 to v2.
  p.doc().SetHighlightedVesker("C:\\V\\Brenzo Veskers\\Soft\\v1.bmp");
  f.Move(40, 40, 820, 520);
  SetForegroundWindow(f.hwnd());
  // Lets the window handle its waiting messages, so that the picture shows the finished state.
  Pump(300);
  EXPECT_TRUE(SavePaintedPicture(f.hwnd(), "zadure_main_frame.png"));
}

// Starts the program as the plug-in would and follows the tiling value through its changes: 1 at
// the start, 0 when switched off, still 0 without a link dialog, 1 once there is one, and finally
// the value stored at Close.
TEST(ZadureFrame, PluginModeCommandsAndTiling) {
  // The path follows its switch directly, and its blank doesn't split it, because it arrives as
  // one argument.
  Program p({"/exitp", "/veskerC:\\A B\\x.bmp"});
  ASSERT_TRUE(p.Start());
  EXPECT_TRUE(p.app().started_by_plugin);
  EXPECT_EQ(p.library().highlighted_path, "C:\\A B\\x.bmp");
  EXPECT_EQ(p.frame().status_bar().PaneText(2), "C:\\A B\\x.bmp");
  EXPECT_TRUE(GetWindowLongA(p.frame().hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  // no link dialog: no tiling at start, but "Tiled" 2 becomes 1
  EXPECT_EQ(p.app().tiling, 1);
  EXPECT_FALSE(MenuGrayed(p, ID_TILE_WINDOW));
  EXPECT_TRUE(ToolbarEnabled(p, ID_EXIT_WITHOUT_CHANGES));

  // tiling off centres the window; on again without a link dialog does nothing
  p.frame().RunCommand(ID_TILE_WINDOW);
  EXPECT_EQ(p.app().tiling, 0);
  const ScreenRect c = CentredOnDesktop(768, 512, p.app().Desktop());
  const RECT r = p.frame().WindowRect();
  EXPECT_EQ(r.left, c.left);
  EXPECT_EQ(r.bottom - r.top, 512);
  // The same button was enabled while tiling was 1, so plug-in mode alone is not enough for it.
  EXPECT_FALSE(ToolbarEnabled(p, ID_EXIT_WITHOUT_CHANGES));
  p.frame().RunCommand(ID_TILE_WINDOW);
  EXPECT_EQ(p.app().tiling, 0);

  // with a link dialog of this process (the test stands in for the plug-in)
  HWND link = CreateWindowExA(0, "#32770", "VeskerLibraryControl", WS_POPUP, 0, 300, 1, 1, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(link);
  p.frame().RunCommand(ID_TILE_WINDOW);
  EXPECT_EQ(p.app().tiling, 1);
  const RECT t = p.frame().WindowRect();
  const ScreenRect d = p.app().Desktop();
  EXPECT_EQ(t.left, 0);
  // The frame starts 196 pixels below the bottom edge of the link dialog, here at 497, and fills
  // the desktop from there down.
  EXPECT_EQ(t.top, 301 + 196);
  EXPECT_EQ(t.right, d.right);
  EXPECT_EQ(t.bottom, d.bottom);
  DestroyWindow(link);
  // Closing writes the tiling value, so the registry is read only after it.
  p.Close();
  uint32_t tiled = 0;
  fx::regvalues::Configure(kProgramKey, &p.registry);
  ASSERT_EQ(fx::regvalues::RegReadDword("Tiled", &tiled), 1);
  EXPECT_EQ(tiled, 1u);
  // p and its registry end with this test, so the value functions must not keep pointing at them.
  fx::regvalues::Configure(nullptr, nullptr);
}

TEST(ZadureFrame, TreeNodesSelectionExpandAndRightClick) {
  Program p;
  ASSERT_TRUE(p.Start());
  // No folder is called "C", yet "C\\D" needs a parent, so the tree has to make a node for it.
  p.SetFolders({Folder(" A", ""), Folder(" A\\B", "", 1), Folder("C\\D", "C:\\x\\D", 2)});
  CFolderTreeCtrl& t = p.tree();
  HTREEITEM first = t.GetNext(nullptr, TVGN_ROOT);
  ASSERT_TRUE(first);
  HTREEITEM second = t.GetNext(first, TVGN_NEXT);
  ASSERT_TRUE(second);
  EXPECT_EQ(t.GetItemText(first), " A");  // the blank sorts first
  EXPECT_EQ(t.GetItemText(second), "C");
  EXPECT_FALSE(t.GetNext(second, TVGN_NEXT));
  // NodeName gives the whole folder name, while GetItemText gives just the last part.
  EXPECT_EQ(t.NodeName(t.GetNext(first, TVGN_CHILD)), " A\\B");
  EXPECT_EQ(t.NodeName(t.GetNext(second, TVGN_CHILD)), "C\\D");
  EXPECT_EQ(p.library().FindFolder("C"), nullptr);  // node C has no folder of its own
  // The image depends on kind and contents: 4 for a virtual folder without entries, 6 for a
  // virtual one with entries, 2 for a source folder with entries.
  EXPECT_EQ(t.NodeImage(first), 4);
  EXPECT_EQ(t.NodeImage(t.FindNode(" A\\B")), 6);
  EXPECT_EQ(t.NodeImage(t.FindNode("C\\D")), 2);

  // selection makes the folder current; expanding stores the state
  t.Select(first);
  Pump();
  EXPECT_EQ(p.library().current_folder_name, " A");
  EXPECT_EQ(p.library().current_folder, p.library().FindFolder(" A"));
  EXPECT_EQ(t.Highlighted(), first);
  t.Expand(first, TVE_EXPAND);
  EXPECT_TRUE(p.library().FindFolder(" A")->tree_state & TVIS_EXPANDED);
  // Brings the tree in line with the library again, so the node is expanded afterwards because the
  // state was stored. Handles from before this call are looked up anew.
  p.doc().UpdateAllViews();
  EXPECT_TRUE(t.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(t.FindNode(" A")), TVIS_EXPANDED) & TVIS_EXPANDED);

  // a right click on another node that chooses nothing keeps the selection
  first = t.FindNode(" A");
  t.Select(first);
  Pump();
  RECT r{};
  HTREEITEM target = t.FindNode("C\\D");
  // Opens the parent, since the control gives no rectangle for an item inside a collapsed node.
  t.Expand(t.FindNode("C"), TVE_EXPAND);
  // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle that it then
  // fills in.
  std::memcpy(&r, &target, sizeof target);
  ASSERT_TRUE(t.Send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  // A point just inside the item's text, halfway down its line.
  const LPARAM at = MAKELPARAM(r.left + 2, (r.top + r.bottom) / 2);
  // the menu is shown and closed again without a choice
  g_menu_tree = &t;
  // Has to be set before the click: the menu runs its own message loop, and the test gets no
  // control back until this timer closes it.
  SetTimer(nullptr, 0, 300, CloseMenu);
  POINT cursor{r.left + 2, (r.top + r.bottom) / 2};
  ClientToScreen(t.hwnd(), &cursor);
  SetCursorPos(cursor.x, cursor.y);  // where the control takes its menu position from
  // Posted before the button goes down, because the tree control waits in a loop of its own for
  // the release. Without a release already in the queue, the Send below would not return.
  PostMessageA(t.hwnd(), WM_RBUTTONUP, MK_RBUTTON, at);
  t.Send(WM_RBUTTONDOWN, MK_RBUTTON, at);
  Pump();
  EXPECT_TRUE(g_menu_shown);
  // The highlight moves to the clicked node while the menu is open; the selection and the current
  // folder stay with " A".
  EXPECT_EQ(g_highlighted_in_menu, target);
  EXPECT_EQ(t.Selected(), first);
  EXPECT_EQ(t.Highlighted(), first);
  EXPECT_EQ(p.library().current_folder_name, " A");

  // drop targets are virtual folders other than the selected one
  POINT screen{r.left + 2, (r.top + r.bottom) / 2};
  ClientToScreen(t.hwnd(), &screen);
  // DragOver takes screen coordinates, and C\D is refused because it is a source folder.
  EXPECT_FALSE(t.DragOver(screen));  // a source folder
  HTREEITEM b = t.FindNode(" A\\B");
  std::memcpy(&r, &b, sizeof b);
  ASSERT_TRUE(t.Send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  screen = {r.left + 2, (r.top + r.bottom) / 2};
  ClientToScreen(t.hwnd(), &screen);
  EXPECT_TRUE(t.DragOver(screen));
  std::string name;
  EXPECT_TRUE(t.Drop(screen, name));
  EXPECT_EQ(name, " A\\B");
  // After the drop the highlight returns from the target to the selected node.
  EXPECT_EQ(t.Highlighted(), first);
}

TEST(ZadureFrame, SplitterCollapsesBelowThirtyTwoPixelsAndLeftPaneRestores) {
  Program p;
  ASSERT_TRUE(p.Start());
  CFlatSplitterWnd& s = p.frame().splitter();
  const RECT bar = s.BarRect();
  const int y = (bar.top + bar.bottom) / 2;
  const int border = CFlatSplitterWnd::kBorder;
  s.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.left + 1, y));
  // The mouse position includes the border, so a drag to 100 + border gives a pane of 100.
  s.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100 + border, y));
  EXPECT_EQ(s.LeftWidth(), 100);
  // The width is stored while the button is still down, not just at the end of the drag.
  EXPECT_EQ(p.library().options.left_pane_width, 100u);
  // 20 is under the limit of 32, so the drag ends with a closed pane instead of one 20 pixels
  // wide.
  s.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20 + border, y));
  s.Send(WM_LBUTTONUP, 0, MAKELPARAM(20 + border, y));
  Pump();
  EXPECT_EQ(s.LeftWidth(), 0);
  EXPECT_FALSE(IsWindowVisible(p.frame().name_view().hwnd()));
  EXPECT_FALSE(p.frame().OptionChecked(ID_LEFT_PANE));
  EXPECT_EQ(p.library().options.left_pane, 0u);
  EXPECT_EQ(p.app().left_pane_width, 0);

  p.frame().RunCommand(ID_LEFT_PANE);
  // The pane comes back at 100, the last width above the limit, and not at 20 or the default of
  // 192.
  EXPECT_EQ(s.LeftWidth(), 100);
  EXPECT_TRUE(p.frame().OptionChecked(ID_LEFT_PANE));
  EXPECT_EQ(p.app().left_pane_width, 100);
  p.frame().RunCommand(ID_LEFT_PANE);
  EXPECT_EQ(s.LeftWidth(), 0);
  EXPECT_FALSE(p.frame().OptionChecked(ID_LEFT_PANE));
}

TEST(ZadureFrame, HelpPagesThroughTheShell) {
  Program p;
  ASSERT_TRUE(p.Start());
  const std::string help = p.folder + "Help\\";
  p.frame().RunCommand(ID_HELP_FINDER);
  EXPECT_EQ(p.app().opened, help + "ws03.htm");
  EXPECT_EQ(p.app().opened_in, help);
  // context help: a toolbar button gives command help, the folder tree its form's page
  p.frame().RunCommand(ID_CONTEXT_HELP);
  EXPECT_TRUE(p.frame().in_context_help());
  RECT b{};
  p.frame().toolbar().Send(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&b));
  // The item rectangle is relative to the toolbar. HelpContextAt wants screen coordinates and the
  // mouse message wants those of the frame, hence the two conversions.
  POINT at{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  ClientToScreen(p.frame().toolbar().hwnd(), &at);
  // Commands and forms have separate ranges, 0x10000 plus the command id and 0x20000 plus the
  // form's id, so equal ids can't be confused.
  EXPECT_EQ(p.frame().HelpContextAt(at), 0x10000u + ID_ADD_SOURCE_FOLDER);
  ScreenToClient(p.frame().hwnd(), &at);
  // The click is expected to open the same page as before, so the old value has to go or the check
  // would pass without a click.
  p.app().opened.clear();
  p.frame().Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  // One click uses up the help mode.
  EXPECT_FALSE(p.frame().in_context_help());
  EXPECT_EQ(p.app().opened, help + "ws03.htm");
  POINT tree{10, 10};
  ClientToScreen(p.tree().hwnd(), &tree);
  EXPECT_EQ(p.frame().HelpContextAt(tree), 0x20000u + IDD_NAME_VIEW);
}

TEST(ZadureFrame, OpeningAndClosingLibrariesLeaksNoGdiObject) {
  Program p;
  ASSERT_TRUE(p.Start());
  LibraryBody body;
  // "B\\C" stands before its parent "B", so the tree has to cope with a child that comes first.
  body.folders = {Folder(" A", "", 3), Folder("B\\C", "C:\\B\\C", 2, TVIS_EXPANDED), Folder("B", "C:\\B", 1)};
  const std::string lib = p.folder + "leak.khf";
  const std::vector<uint8_t> bytes = WriteLibrary(body, LibraryFormat::Current);
  WriteText(lib, std::string(bytes.begin(), bytes.end()));
  // Opens, paints, closes and refreshes one library. The lambda returns nothing, as ASSERT_TRUE
  // requires.
  auto cycle = [&] {
    ASSERT_TRUE(p.doc().OnOpenDocument(lib));
    p.doc().SetPathName(lib);
    p.frame().InitialUpdate();
    // Paints the frame and its child windows within the call, so that objects made for drawing are
    // part of what is measured.
    RedrawWindow(p.frame().hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    p.doc().OnCloseDocument();
    // Refreshes the views after the close, so the windows no longer show the old library when the
    // counts are taken.
    p.doc().UpdateAllViews();
    Pump();
  };
  cycle();  // first use makes the tree's images
  const winui::LiveCounts before = winui::GetLiveCounts();
  // Five rounds make a steady loss plain: one object lost per round would show as a difference of
  // 5.
  for (int i = 0; i < 5; ++i) cycle();
  const winui::LiveCounts after = winui::GetLiveCounts();
  EXPECT_EQ(after.gdi_objects, before.gdi_objects);
  EXPECT_EQ(after.windows, before.windows);
}

}  // namespace
}  // namespace veskerlib
