/*
 * Tests a frame window with its toolbar, status bar, splitter, tree and form as real windows,
 * along with the file, recent-list and command-line helpers. Many tests open the same small frame,
 * then send it messages directly and read the result back from the controls. The layout tests
 * compare rectangles, which must first be brought into one coordinate system. The remaining tests
 * check routing of commands, prompts, self-deletion, and that closing gives back windows and GDI
 * objects. Some of them touch the temporary folder or the current user's registry and remove their
 * entries afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/picture/picture.h"
#include "platform/winui/controls.h"
#include "platform/winui/file.h"
#include "platform/winui/form_view.h"
#include "platform/winui/frame.h"
#include "platform/winui/recent_file_list.h"
#include "platform/winui/splitter.h"
#include "platform/winui/tests/win/test_ids.h"

namespace winui {
namespace {

// Copies a window's screen area into a PNG file.
bool SaveWindowPicture(HWND hwnd, const std::string& path) {
  RECT r;
  GetWindowRect(hwnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  // The pixels come from the screen and not from the window, so whatever covers the window is
  // copied too.
  BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a device context, so the old one goes
  // back first.
  SelectObject(mem, old);
  BITMAPINFO bi{};
  // The negative height asks for the top row first. At 32 bits a pixel a row is exactly w * 4
  // bytes with no padding, which matches the buffer and the stride passed on below.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  const int rows = GetDIBits(mem, bmp, 0, static_cast<UINT>(h), px.data(), &bi, DIB_RGB_COLORS);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  if (rows != h) return false;
  // The fourth byte of a BI_RGB pixel carries no alpha, so it is set to 255 to make the picture
  // opaque.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return fx::picture::WritePng(path, px.data(), w, h, static_cast<ptrdiff_t>(w) * 4);
}

// Stops after 50 messages, so a window that keeps causing new ones cannot hold up the test.
void Pump() {
  MSG m;
  for (int i = 0; i < 50 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

class Tree : public TreeCtrl {};

// The frame and its parts as members of one object. Members are destroyed in reverse order, so the
// frame object, declared first, goes last, after the objects of the windows inside it.
struct SmallFrame {
  FrameWindow frame;
  ToolBar toolbar;
  StatusBar status;
  Splitter splitter;
  Tree tree;
  ScrollFormView form{IDD_FORM};
  Progress progress;

  // Builds the windows from the outside in, because each child needs the handle of its parent. It
  // returns false at the first creation that fails, so a test must stop there and not use the
  // later members.
  bool Open() {
    if (!frame.Create("Veskers - Vedazaz", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, RECT{20, 20, 780, 440})) {
      return false;
    }
    // The zero takes a place in both lists, which keeps the ids and the images in step.
    const std::vector<UINT> ids = {kIdFileNew, kIdFileOpen, kIdFileSave, 0, kIdAppAbout};
    if (!toolbar.CreateStandard(frame.hwnd(), ids, {STD_FILENEW, STD_FILEOPEN, STD_FILESAVE, 0, STD_HELP})) {
      return false;
    }
    if (!status.Create(frame.hwnd())) return false;
    status.SetPanes({{-1, true}, {128, false}, {512, false}});
    status.SetPaneText(0, "Ready");
    status.SetPaneText(1, "12 veskers");
    status.SetPaneText(2, "C:\\Veskers\\Wipes\\star.vkg");
    // Created with no size, since PlaceInPane below gives it the rectangle of pane 1. Its parent
    // is the status bar, so that rectangle needs no conversion.
    if (!progress.CreateEx(0, PROGRESS_CLASSA, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, status.hwnd(), 0)) {
      return false;
    }
    progress.SetRange(0, 100);
    progress.SetPos(40);
    status.PlaceInPane(progress.hwnd(), 1);
    if (!splitter.Create(frame.hwnd())) return false;
    // The pane id given here is the one under which the splitter receives the tree's
    // notifications.
    if (!tree.CreateEx(WS_EX_CLIENTEDGE, WC_TREEVIEWA, nullptr,
                       WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, 0, 0, 0, 0,
                       splitter.hwnd(), kIdFirstPane)) {
      return false;
    }
    HTREEITEM root = tree.InsertItem("Library");
    tree.InsertItem("Wipes", root);
    tree.InsertItem("Shapes", root);
    // Comes after the children are inserted, because a tree item without children cannot be
    // expanded.
    tree.Expand(root, TVE_EXPAND);
    if (!form.CreateView(splitter.hwnd(), kIdFirstPane + 1)) return false;
    form.SetScrollSizes(400, 300);
    splitter.SetPanes(&tree, &form);
    splitter.SetColumnInfo(0, 150, 40);
    // The frame has to know both bars and the client before RecalcLayout, which divides its area
    // among them.
    frame.SetToolBar(&toolbar);
    frame.SetStatusBar(&status);
    frame.SetClient(&splitter);
    frame.Show(SW_SHOW);
    frame.RecalcLayout();
    UpdateWindow(frame.hwnd());
    return true;
  }
};

TEST(Frame, ToolbarStatusBarAndSplitterLayout) {
  SmallFrame f;
  ASSERT_TRUE(f.Open());
  Pump();
  const RECT client = f.frame.ClientRect();
  const RECT free = f.frame.FreeArea();
  EXPECT_GT(f.toolbar.Height(), 0);
  EXPECT_GT(f.status.Height(), 0);
  EXPECT_EQ(free.top, f.toolbar.Height());
  EXPECT_EQ(free.bottom, client.bottom - f.status.Height());
  RECT s = f.splitter.WindowRect();
  // Turns screen coordinates into those of the frame's client area; the count 2 treats the
  // rectangle as its two corner points.
  MapWindowPoints(nullptr, f.frame.hwnd(), reinterpret_cast<POINT*>(&s), 2);
  EXPECT_EQ(s.top, free.top);
  EXPECT_EQ(s.bottom, free.bottom);

  // three panes: the first stretches, then 128 and 512 pixels
  int edges[3] = {};
  // The message returns the number of parts and fills in their right edges. A last edge of -1
  // means that the part runs to the end of the bar. With a client area 744 pixels wide, the edges
  // would be 104, 232 and -1.
  ASSERT_EQ(f.status.Send(SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)), 3);
  EXPECT_EQ(edges[0], (client.right - client.left) - 128 - 512);
  EXPECT_EQ(edges[1] - edges[0], 128);
  EXPECT_EQ(edges[2], -1);
  EXPECT_EQ(f.status.PaneText(1), "12 veskers");
  RECT bar = f.progress.WindowRect();
  MapWindowPoints(nullptr, f.status.hwnd(), reinterpret_cast<POINT*>(&bar), 2);
  const RECT pane1 = f.status.PaneRect(1);
  EXPECT_TRUE(EqualRect(&bar, &pane1));

  EXPECT_EQ(f.splitter.LeftWidth(), 150);
  RECT tree = f.tree.WindowRect(), form = f.form.WindowRect();
  EXPECT_EQ(tree.right - tree.left, 150);
  EXPECT_EQ(form.left - tree.right, Splitter::kBarWidth);

  // Paints everything at once, so the picture below does not catch half-drawn children.
  RedrawWindow(f.frame.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  EXPECT_TRUE(SaveWindowPicture(f.frame.hwnd(), "winui_frame.png"));

  // below its minimum width the left column collapses
  f.splitter.SetColumnInfo(0, 30, 40);
  f.splitter.RecalcLayout();
  EXPECT_TRUE(f.splitter.Collapsed(0));
  EXPECT_FALSE(IsWindowVisible(f.tree.hwnd()));
  // Both rectangles are read again because the layout has changed them. With the tree hidden, the
  // form takes the full width, including that of the bar.
  form = f.form.WindowRect();
  s = f.splitter.WindowRect();
  EXPECT_EQ(form.right - form.left, s.right - s.left);

  // hiding the status bar gives its height to the client
  f.frame.ShowBar(&f.status, false);
  EXPECT_EQ(f.frame.FreeArea().bottom, f.frame.ClientRect().bottom);
}

// A command goes to the view, then the document, and the frame's own handler comes after them. The
// first target that has a handler ends the search, and updates for menus and buttons are looked up
// across the same targets.
TEST(Frame, CommandsAndUpdatesFollowTheRoute) {
  SmallFrame f;
  ASSERT_TRUE(f.Open());
  CommandTarget view, document;
  int view_saves = 0, frame_saves = 0, opens = 0;
  view.AddCommand(kIdFileSave, [&] { ++view_saves; });
  f.frame.AddCommand(kIdFileSave, [&] { ++frame_saves; });
  document.AddCommand(kIdFileOpen, [&] { ++opens; });
  document.AddUpdate(kIdFileSave, [](CommandUI& ui) { ui.Enable(false); });
  f.frame.AddUpdate(kIdViewStatusBar, [](CommandUI& ui) { ui.SetCheck(1); });
  f.frame.SetRoute({&view, &document});

  f.frame.Send(WM_COMMAND, MAKEWPARAM(kIdFileSave, 0), 0);
  // The high word tells the sources apart: 0 for a menu, 1 for an accelerator, and a notification
  // code when lParam names a control. All three forms must reach the same handlers.
  f.frame.Send(WM_COMMAND, MAKEWPARAM(kIdFileOpen, 1), 0);  // accelerator
  f.frame.Send(WM_COMMAND, MAKEWPARAM(kIdFileOpen, BN_CLICKED), reinterpret_cast<LPARAM>(f.toolbar.hwnd()));
  EXPECT_EQ(view_saves, 1);
  EXPECT_EQ(frame_saves, 0);  // the view came first
  EXPECT_EQ(opens, 2);

  // menu updates: a handler decides; without one, an item is enabled only when handled
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, kIdFileSave, "&Save");
  AppendMenuA(menu, MF_STRING, kIdFileOpen, "&Open...");
  AppendMenuA(menu, MF_STRING, kIdAppExit, "E&xit");
  AppendMenuA(menu, MF_STRING, kIdViewStatusBar, "&Status Bar");
  f.frame.Send(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  // Save is grayed although the view handles it, because the document's update handler has the
  // last word. Open has a command handler but no update, so it stays enabled; Exit has neither and
  // is grayed.
  EXPECT_TRUE(GetMenuState(menu, kIdFileSave, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(menu, kIdFileOpen, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, kIdAppExit, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, kIdViewStatusBar, MF_BYCOMMAND) & MF_CHECKED);
  DestroyMenu(menu);

  f.frame.UpdateToolBar();
  // Buttons follow the same rule as menu items. About has no handler on the route, so its button
  // is disabled.
  EXPECT_FALSE(f.toolbar.Send(TB_ISBUTTONENABLED, kIdFileSave));
  EXPECT_TRUE(f.toolbar.Send(TB_ISBUTTONENABLED, kIdFileOpen));
  EXPECT_FALSE(f.toolbar.Send(TB_ISBUTTONENABLED, kIdAppAbout));
}

TEST(Frame, TreeInsertSortHitTestAndExpandNotification) {
  SmallFrame f;
  ASSERT_TRUE(f.Open());
  f.tree.DeleteAllItems();
  HTREEITEM root = f.tree.InsertItem(" Mine", TVI_ROOT, TVI_LAST, 7);
  f.tree.InsertItem("b", root);
  f.tree.InsertItem("a", root);
  // The children went in as "b", "a", so finding "a" first proves that the sort took place.
  EXPECT_TRUE(f.tree.SortChildren(root));
  HTREEITEM first = f.tree.GetNext(root, TVGN_CHILD);
  EXPECT_EQ(f.tree.GetItemText(first), "a");
  int expanded = 0;
  // The control sends either the ANSI or the Unicode form of this notification, depending on the
  // format agreed with its parent. Both are registered, and the count of 1 below shows that just
  // one arrives.
  f.splitter.OnNotifyCode(kIdFirstPane, TVN_ITEMEXPANDEDA, [&](NMHDR*) {
    ++expanded;
    return LRESULT{0};
  });
  f.splitter.OnNotifyCode(kIdFirstPane, TVN_ITEMEXPANDEDW, [&](NMHDR*) {
    ++expanded;
    return LRESULT{0};
  });
  RECT r{};
  std::memcpy(&r, &root, sizeof root);  // the item goes in, its rectangle comes back
  // TRUE asks for the rectangle of the text alone, so a point 2 pixels inside its left edge lies
  // on the item.
  ASSERT_TRUE(f.tree.Send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  const POINT on_text{r.left + 2, (r.top + r.bottom) / 2};
  UINT flags = 0;
  EXPECT_EQ(f.tree.HitTest(on_text, &flags), root);
  EXPECT_TRUE(flags & TVHT_ONITEM);
  f.tree.SelectDropTarget(first);
  EXPECT_EQ(f.tree.GetNext(nullptr, TVGN_DROPHILITE), first);
  // expanding by the user (a double click) notifies the tree's parent
  f.tree.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(on_text.x, on_text.y));
  // The root was still collapsed, as neither inserting nor sorting children opens it, so one
  // double click gives one expansion.
  EXPECT_EQ(expanded, 1);
  EXPECT_TRUE(f.tree.Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(root), TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST(Frame, CommandPromptsAndToolbarTips) {
  SmallFrame f;
  ASSERT_TRUE(f.Open());
  f.frame.SetPrompts(Window::Module(), "Ready");
  // The nonzero lParam passes for a menu handle. Flags of 0xFFFF with a null menu, as sent next,
  // are how Windows reports that the menu has closed.
  f.frame.Send(WM_MENUSELECT, MAKEWPARAM(kIdFileNew, MF_STRING), 1);
  EXPECT_EQ(f.status.PaneText(0), "Create a new vesker collection");
  f.frame.Send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(f.status.PaneText(0), "Ready");

  NMTTDISPINFOA tip{};
  // For a tooltip request idFrom is the command id of the button, and the answer comes back in
  // lpszText. It is a shorter text than the prompt shown in the status bar.
  tip.hdr = {nullptr, kIdFileSave, static_cast<UINT>(TTN_NEEDTEXTA)};
  f.frame.Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
  EXPECT_STREQ(tip.lpszText, "Save");

  NMTBHOTITEM hot{};
  hot.hdr = {f.toolbar.hwnd(), kIdToolBar, static_cast<UINT>(TBN_HOTITEMCHANGE)};
  hot.idNew = kIdFileSave;
  f.frame.Send(WM_NOTIFY, kIdToolBar, reinterpret_cast<LPARAM>(&hot));
  EXPECT_EQ(f.status.PaneText(0), "Save the vesker collection");
  // Leaving means that no button is hot any more, so pane 0 must fall back to the idle text.
  hot.dwFlags = HICF_LEAVING;
  f.frame.Send(WM_NOTIFY, kIdToolBar, reinterpret_cast<LPARAM>(&hot));
  EXPECT_EQ(f.status.PaneText(0), "Ready");
}

TEST(Frame, ScaleToFitFormHasNoScrollBars) {
  SmallFrame f;
  ASSERT_TRUE(f.Open());
  // Far larger than the pane, so the form needs scroll bars and has room to scroll a page down.
  f.form.SetScrollSizes(2000, 2000);
  EXPECT_TRUE(GetWindowLongA(f.form.hwnd(), GWL_STYLE) & WS_VSCROLL);
  f.form.Send(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_GT(f.form.ScrollPosition().y, 0);
  f.form.SetScaleToFit();
  EXPECT_FALSE(GetWindowLongA(f.form.hwnd(), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  // The offset has to return to zero along with the bars, or the form would stay shifted with no
  // way to scroll it back.
  EXPECT_EQ(f.form.ScrollPosition().y, 0);
}

TEST(Frame, SplitterBorderAndColumnInfo) {
  SmallFrame f;
  ASSERT_TRUE(f.Open());
  f.splitter.SetBorder(3);
  f.splitter.RecalcLayout();
  int ideal = 0, minimum = 0;
  f.splitter.GetColumnInfo(0, ideal, minimum);
  EXPECT_EQ(ideal, 150);
  EXPECT_EQ(minimum, 40);
  RECT t = f.tree.WindowRect();
  MapWindowPoints(nullptr, f.splitter.hwnd(), reinterpret_cast<POINT*>(&t), 2);
  EXPECT_EQ(t.left, 3);
  EXPECT_EQ(t.top, 3);
  // The border moves the panes inward: 3 pixels of border plus 150 of column put the bar at 153.
  EXPECT_EQ(f.splitter.BarRect().left, 153);
}

TEST(Files, ExistenceIsExact) {
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  const std::string folder = std::string(tmp) + "winui_exist";
  // The result is ignored because the folder may be left over from an earlier run.
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string file = folder + "\\a.txt";
  ASSERT_TRUE(WriteFileReplacing(file, std::span(reinterpret_cast<const uint8_t*>("x"), 1)));
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FolderExists(file));
  EXPECT_TRUE(FolderExists(folder));
  EXPECT_FALSE(FileExists(folder));
  // The file a.txt would match both patterns, so a check built on a directory search would wrongly
  // find it.
  EXPECT_FALSE(FileExists(folder + "\\a*.txt"));  // no pattern search
  EXPECT_FALSE(FileExists(folder + "\\?.txt"));
  EXPECT_FALSE(FileExists(""));
  // The file goes first, as a folder must be empty to be removed.
  DeleteFileA(file.c_str());
  RemoveDirectoryA(folder.c_str());
}

TEST(Frame, ToolbarFromABitmapResource) {
  FrameWindow frame;
  ASSERT_TRUE(frame.Create("bar", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
  ToolBar bar;
  // the 4-pixel-wide test bitmap as two images of 2 x 2
  ASSERT_TRUE(bar.Create(frame.hwnd(), Window::Module(), IDB_TEAL, 2, {kIdFileNew, 0, kIdFileSave}));
  // The zero entry counts as a button, which puts Save at index 2.
  EXPECT_EQ(bar.Send(TB_BUTTONCOUNT), 3);
  EXPECT_EQ(bar.Send(TB_COMMANDTOINDEX, kIdFileSave), 2);
  EXPECT_NE(bar.rebar(), nullptr);
  EXPECT_EQ(bar.rebar(), GetParent(bar.hwnd()));
  // Images are numbered without the zero entry: New has image 0 and Save has image 1.
  EXPECT_EQ(bar.Send(TB_GETBITMAP, kIdFileSave), 1);
}

TEST(Frame, PreCreateAndSelfDeletion) {
  // Static because a member function of a local class cannot use the automatic variables of the
  // function around it.
  static bool deleted = false;
  class PluginFrame : public FrameWindow {
   public:
    // Runs before the window exists, so these values replace the position of 0, 0 passed to
    // Create.
    void PreCreateWindow(CreateParams& cp) override {
      cp.x = 2000;
      cp.y = 2000;
      cp.ex_style |= WS_EX_TOPMOST;
    }
    ~PluginFrame() override { deleted = true; }
  };
  const LiveCounts before = GetLiveCounts();
  // With auto-delete on, the object must come from new, and the test must not delete it or use it
  // once its window is destroyed.
  auto* f = new PluginFrame;
  f->SetAutoDelete(true);
  ASSERT_TRUE(f->Create("Zadure", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
  const RECT r = f->WindowRect();
  EXPECT_EQ(r.left, 2000);
  EXPECT_TRUE(GetWindowLongA(f->hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  DestroyWindow(f->hwnd());
  EXPECT_TRUE(deleted);
  EXPECT_EQ(GetLiveCounts().windows, before.windows);

  // destroyed from inside one of its own messages: deleted once that message has returned
  deleted = false;
  f = new PluginFrame;
  f->SetAutoDelete(true);
  ASSERT_TRUE(f->Create("Zadure", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
  // Copied now, since the object can no longer be asked for its handle after the message below.
  const HWND h = f->hwnd();
  bool deleted_inside = true;
  // The handler is held by the frame object, so deleting the frame here would destroy the lambda
  // while it runs. It records whether the deletion has happened yet, which must not be the case
  // until the message returns.
  f->AddCommand(kIdAppExit, [&] {
    DestroyWindow(h);
    deleted_inside = deleted;
  });
  // Sent through the plain handle because the object is gone by the time the call returns.
  SendMessageA(h, WM_COMMAND, kIdAppExit, 0);
  EXPECT_FALSE(deleted_inside);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(IsWindow(h));
}

TEST(Frame, OpenCloseCycleLeavesNoWindow) {
  const LiveCounts before = GetLiveCounts();
  for (int i = 0; i < 2; ++i) {
    SmallFrame f;
    ASSERT_TRUE(f.Open());
    Pump();
  }
  EXPECT_EQ(GetLiveCounts().windows, before.windows);
  EXPECT_EQ(GetLiveCounts().gdi_objects, before.gdi_objects);
}

// The key is removed in TearDown, which runs even when an assertion ends the test early, so no
// entries carry over to the next run.
class RecentFiles : public testing::Test {
 protected:
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\WinuiTest Software"); }
  Profile profile{"WinuiTest Software", "Vedazaz"};
};

TEST_F(RecentFiles, WritesReadsAndMovesEntriesToTheTop) {
  // Holds 10 entries and shows up to 32 characters of a name. Value names count from one, so entry
  // 0 is stored as "file1".
  RecentFileList list(0, "ZK_MRU_PresetList_V", "file%d", 10, 32);
  list.Add("C:\\a\\one.zkf");
  list.Add("C:\\a\\two.zkf");
  list.Add("C:\\A\\ONE.ZKF");  // the same file, other case: moved, not repeated
  EXPECT_EQ(list[0], "C:\\A\\ONE.ZKF");
  EXPECT_EQ(list[1], "C:\\a\\two.zkf");
  EXPECT_EQ(list[2], "");
  list.WriteList(profile);

  HKEY k;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\WinuiTest Software\\Vedazaz\\ZK_MRU_PresetList_V", 0,
                          KEY_QUERY_VALUE, &k),
            ERROR_SUCCESS);
  char buf[64] = {};
  DWORD type = 0, size = sizeof buf;
  ASSERT_EQ(RegQueryValueExA(k, "file1", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(buf, "C:\\A\\ONE.ZKF");
  // The call replaces size with the number of bytes it returned, so it must be set to the full
  // buffer again.
  size = sizeof buf;
  ASSERT_EQ(RegQueryValueExA(k, "file2", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "C:\\a\\two.zkf");
  EXPECT_NE(RegQueryValueExA(k, "file3", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  RegCloseKey(k);

  RecentFileList back(0, "ZK_MRU_PresetList_V", "file%d", 10, 32);
  back.ReadList(profile);
  EXPECT_EQ(back[0], "C:\\A\\ONE.ZKF");
  EXPECT_EQ(back[1], "C:\\a\\two.zkf");

  // a full list drops its oldest entry
  for (int i = 0; i < 12; ++i) back.Add("f" + std::to_string(i));
  // Twelve additions to a list of 10 push out the two paths read from the registry, then f0 and
  // f1. That leaves f11 at the top and f2 at the end.
  EXPECT_EQ(back[0], "f11");
  EXPECT_EQ(back[9], "f2");

  RecentFileList upper(0, "MRU", "File%d", 10, 32);
  EXPECT_EQ(upper.EntryName(0), "File1");
  EXPECT_EQ(upper.EntryName(9), "File10");
  upper.Add("C:\\data\\My very long preset name for tests.zkf");
  // The folder is dropped and the name is cut at 32 characters: 29 up to the blank after "for",
  // then "tes".
  EXPECT_EQ(upper.DisplayName(0), "My very long preset name for tes");
}

TEST(CommandLine, QuotesGroupAndAreRemoved) {
  // Two blanks in a row make no empty argument, whereas a pair of quotes with nothing between them
  // does, as the third case shows.
  EXPECT_EQ(SplitCommandLine("a \"b c\"  d"), (std::vector<std::string>{"a", "b c", "d"}));
  EXPECT_EQ(SplitCommandLine("\"C:\\Program Files\\x.exe\" /p"),
            (std::vector<std::string>{"C:\\Program Files\\x.exe", "/p"}));
  EXPECT_EQ(SplitCommandLine(" \"\" x"), (std::vector<std::string>{"", "x"}));
  EXPECT_TRUE(SplitCommandLine("   ").empty());
}

}  // namespace
}  // namespace winui
