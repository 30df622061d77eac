// The wipe's control layout on a plain window with the real control windows
// and section tab dialog, driven by window messages.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <optional>
#include <vector>

#include "mapwipe/controls/win/control_windows.h"
#include "mapwipe/editor/win/tab_dialog.h"
#include "mapwipe/effect/control_layout.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/wipe.h"
#include "platform/base/le.h"
#include "platform/regvalues/reg_values.h"
#include "platform/winui/tests/win/pump.h"
#include "platform/winui/window_picture.h"

namespace mapwipe {
namespace {

using winui::testing::Pump;

// The defaulted comparison covers all three fields, so a whole recorded sequence can be checked
// against a list with one EXPECT_EQ, order included.
struct Message {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  bool operator==(const Message&) const = default;
};

// The editor window's stand-in: records the editor messages it gets.
class SpyWindow : public winui::Window {
 public:
  SpyWindow() {
    // Messages outside these four numbers pass unrecorded, so an empty list says nothing about
    // other traffic to the window.
    for (UINT m : {1025u, 1029u, 1030u, 1031u})
      OnMessage(m, [this, m](WPARAM wp, LPARAM lp) {
        got.push_back({m, wp, lp});
        return LRESULT{0};
      });
    CreateEx(0, "", "Vovivazo layout", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 660, 400, nullptr,
             0);
  }
  // The wParam is left out of the match, so messages with the same lParam from different senders
  // are counted together.
  int Count(UINT msg, LPARAM lp) const {
    int n = 0;
    for (const Message& m : got) n += m.msg == msg && m.lp == lp;
    return n;
  }
  std::vector<Message> got;
};

class WipeLayoutWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend is set before any dialog is built, because building reads stored values such as
    // "Tab2" and "WideUI".
    fx::regvalues::Configure(kWipeRegistryKey, &registry);
    InstallWipeControls();
    InstallWipeTabDialog();
    // The options are shared by the whole process and the tests flip some of them, so each test
    // starts from the defaults.
    Options() = EditorOptions{};
  }
  void TearDown() override {
    SetSectionTabsMaker(nullptr);
    SetControlFactory(nullptr);
    // The backend is a member of this fixture, so its address is withdrawn before the fixture goes
    // away.
    fx::regvalues::Configure(nullptr, nullptr);
  }
  void Dword(const char* name, uint32_t v) { registry.Set(kWipeRegistryKey, name, fx::regvalues::kRegDword, &v, 4); }
  // An empty optional tells a value that was never written from a stored 0.
  std::optional<uint32_t> Stored(const char* name) {
    uint32_t v = 0;
    return fx::regvalues::RegReadDword(name, &v) ? std::optional<uint32_t>(v) : std::nullopt;
  }
  // Has to run before CreateControls, which is where the saved state is expected to choose the
  // view.
  static void SetState(CFxYM& e, int state) {
    fx::le::PutI32(e.GetValueBuffer(kUIState), state);
    e.SyncParamValue(kUIState, 0);
  }

  fx::regvalues::MemoryBackend registry;
};

// Looks at the host's direct children and returns the first one that is a tab dialog, or null. The
// cast also passes over children whose handle belongs to no window object, as casting a null
// pointer gives null.
CFxYMTab* TabsOf(HWND host) {
  for (HWND c = GetWindow(host, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (auto* t = dynamic_cast<CFxYMTab*>(winui::Window::FromHandle(c))) return t;
  return nullptr;
}

// Counts direct children only: controls on a pane belong to that pane's count and not to the
// host's.
int ChildCount(HWND parent) {
  int n = 0;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
  return n;
}

// IsWindowVisible also requires visible ancestors, which is why the host is created with
// WS_VISIBLE. The indices come out in ascending order, so {0, 3} does not tell which side a pane
// is on; PaneLeft does.
std::vector<int> ShownPanes(CFxYMTab& t) {
  std::vector<int> shown;
  for (int i = 0; i < kTabPages; ++i)
    if (IsWindowVisible(t.Pane(i))) shown.push_back(i);
  return shown;
}

int PaneLeft(CFxYMTab& t, int i) {
  RECT r;
  GetWindowRect(t.Pane(i), &r);
  // The rectangle is passed as two points, its top left and bottom right corners, and goes from
  // screen to tab dialog coordinates.
  MapWindowPoints(nullptr, t.hwnd(), reinterpret_cast<POINT*>(&r), 2);
  return r.left;
}

// Presses and releases the mouse inside the box as a user would, then pumps so that anything
// posted by the click has arrived when the caller looks.
void ClickDual(CFxYMTab& t) {
  SendMessageA(t.dualBox().hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageA(t.dualBox().hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  Pump();
}

void ChooseTab(CFxYMTab& t, winui::TabControl& tabs, int index) {
  // Selecting a tab by message raises no TCN_SELCHANGE, so the notification a real click would
  // bring is built and sent by hand below.
  tabs.SetCurSel(index);
  NMHDR n{tabs.hwnd(), static_cast<UINT_PTR>(GetDlgCtrlID(tabs.hwnd())), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageA(t.hwnd(), WM_NOTIFY, n.idFrom, reinterpret_cast<LPARAM>(&n));
}

// The control window at a row's place on its pane.
HWND RowWindow(CFxYMTab& t, int row) {
  // Rows are numbered from 1: row 46 is kWipeLayout[45]. The row must lie on a pane, so callers
  // pass no editor area rows.
  const LayoutRow& r = kWipeLayout[row - 1];
  // The point is one pixel inside the row's box. CWP_ALL includes hidden and disabled windows, so
  // this works on panes that are not showing; with no child there the pane itself is returned.
  return ChildWindowFromPointEx(t.Pane(r.pane), POINT{r.box.x + 1, r.box.y + 1}, CWP_ALL);
}

TEST_F(WipeLayoutWindows, EveryRowIsMadeOnItsPaneAndBothPlacementBoxesSendTheHandlesCommand) {
  SpyWindow host;
  CFxYM e;
  ASSERT_EQ(e.CreateControls(host.hwnd(), 2, 2), 1);
  CFxYMTab* tabs = TabsOf(host.hwnd());
  ASSERT_NE(tabs, nullptr);
  int perPane[kTabPages] = {}, editorRows = 0;
  for (const LayoutRow& r : kWipeLayout) {
    SCOPED_TRACE(r.n);
    CFxControl* c = e.FindControl(r.id);
    ASSERT_NE(c, nullptr);
    if (r.pane == kEditorArea) {
      ++editorRows;
      EXPECT_EQ(GetParent(WipeControlWindow(c)), host.hwnd());
      continue;
    }
    ++perPane[r.pane];
    HWND w = RowWindow(*tabs, r.n);
    EXPECT_NE(w, tabs->Pane(r.pane));  // a control stands there
    // FindControl goes by id alone and cannot tell apart rows that share one, so for these ids it
    // is enough that some control stands at the place.
    if (r.id != 0 && r.id != EditorCommand(4)) {
      EXPECT_EQ(w, WipeControlWindow(c));
    }
  }
  // The exact count catches a control made twice or put on the wrong pane, which the look at each
  // row's place could miss.
  for (int p = 0; p < kTabPages; ++p) EXPECT_EQ(ChildCount(tabs->Pane(p)), perPane[p]) << p;
  EXPECT_EQ(ChildCount(host.hwnd()), editorRows + 1);  // and the tab dialog
  RECT r = tabs->WindowRect();
  MapWindowPoints(nullptr, host.hwnd(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 170);
  EXPECT_EQ(r.right - r.left, 459);
  EXPECT_EQ(r.bottom - r.top, 340);
  EXPECT_EQ(GetWindowContextHelpId(tabs->Pane(kPrefsPane)), 15u);
  EXPECT_EQ(GetWindowContextHelpId(tabs->leftTabs().hwnd()), 19u);

  Pump();
  // What the build sent is pumped out and dropped first, so the counts below belong to the two
  // clicks.
  host.got.clear();
  const int handles = Options().ShowPIPUI, safe = Options().ShowSafe;
  for (int row : {43, 45}) SendMessageA(GetDlgItem(RowWindow(*tabs, row), 8014), BM_CLICK, 0, 0);
  Pump();
  // As a 32-bit number 0x80000004 is negative, which marks a command and not a parameter id.
  // Without the top bit it is 4, on which the editor updates the preview's handles.
  EXPECT_EQ(host.Count(1025, static_cast<LPARAM>(0x80000004u)), 2);
  EXPECT_EQ(Options().ShowPIPUI, !handles);
  EXPECT_EQ(Options().ShowSafe, !safe);
  e.DeleteControls();
  EXPECT_EQ(ChildCount(host.hwnd()), 0);
}

TEST_F(WipeLayoutWindows, NonzeroEditorModeLeavesOutSwapClips) {
  SpyWindow host;
  CFxYM e;
  e.SetEditorMode(1);
  ASSERT_EQ(e.CreateControls(host.hwnd(), 2, 2), 1);
  EXPECT_EQ(e.FindControl(kSwap), nullptr);
  CFxYMTab* tabs = TabsOf(host.hwnd());
  ASSERT_NE(tabs, nullptr);
  // RowWindow gives back the pane when no child covers the point, so equality here means the place
  // is empty.
  EXPECT_EQ(RowWindow(*tabs, 46), tabs->Pane(kPipPane));  // nothing at its place
  EXPECT_NE(RowWindow(*tabs, 44), tabs->Pane(kPipPane));
}

TEST_F(WipeLayoutWindows, SavedStateOrStoredValuesChooseTheView) {
  // The state word holds the left tab in bits 0 to 3, the right tab in bits 4 to 7 and the dual
  // flag in bit 8; -1 leaves the choice to the stored values. A given state wins over them: the
  // second case stores "Tab2" 0 and "WideUI" 1, yet ends with right tab 2 and a single view.
  struct Case {
    int state;
    std::optional<uint32_t> tab2, wide;
    int left, right, dual;
    std::vector<int> shown;
  } const cases[] = {
      {-1, {}, {}, 0, 0, 0, {0}},          // no state, nothing stored: the default pane
      {0x031, 0, 1, 1, 2, 0, {1}},         // right 3 clamps to 2, Depth on the left
      {0x121, {}, {}, 0, 2, 1, {0, 3}},    // dual: the right shows Prefs
      {-1, 7, {}, 0, 2, 0, {0}},           // "Tab2" 7 selects Prefs on the right
      {-1, 1, 1, 0, 1, 1, {0, 2}},
  };
  SpyWindow host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Assigning to the member drops the previous case's values while the object stays at the
    // address handed over in SetUp.
    registry = fx::regvalues::MemoryBackend{};
    if (c.tab2) Dword("Tab2", *c.tab2);
    if (c.wide) Dword("WideUI", *c.wide);
    CFxYM e;
    SetState(e, c.state);
    host.got.clear();
    ASSERT_EQ(e.CreateControls(host.hwnd(), 2, 2), 1);
    CFxYMTab* tabs = TabsOf(host.hwnd());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->leftTabs().GetCurSel(), c.left);
    EXPECT_EQ(tabs->rightTabs().GetCurSel(), c.right);
    EXPECT_EQ(tabs->dualBox().Checked(), c.dual);
    EXPECT_EQ(ShownPanes(*tabs), c.shown);
    // In the dual view the left control keeps a single tab, Edge; otherwise it offers all four
    // pages.
    EXPECT_EQ(static_cast<int>(tabs->leftTabs().Send(TCM_GETITEMCOUNT)), c.dual ? 1 : 4);
    // The state read back is the corrected one: 0x121 comes back as (1 << 8) | (2 << 4) | 0 =
    // 0x120, since the left has no tab 1 in the dual view.
    EXPECT_EQ(e.GetTabState(), (c.dual << 8) | (c.right << 4) | c.left);
    // The editor is asked for its width at once.
    ASSERT_FALSE(host.got.empty());
    EXPECT_EQ(host.got.front(), (Message{1030, 1, static_cast<LPARAM>(c.dual)}));
  }
}

TEST_F(WipeLayoutWindows, NarrowPrefsMovesRightInDualAndTheLeftPageComesBack) {
  SpyWindow host;
  CFxYM e;
  ASSERT_EQ(e.CreateControls(host.hwnd(), 2, 2), 1);
  CFxYMTab& t = *TabsOf(host.hwnd());
  ChooseTab(t, t.leftTabs(), 3);
  EXPECT_EQ(ShownPanes(t), (std::vector<int>{3}));
  host.got.clear();
  ClickDual(t);
  // The right control's tabs start at pane 1, so its index 2 is pane 3, the Prefs page the left
  // was showing.
  EXPECT_EQ(t.rightTabs().GetCurSel(), 2);
  EXPECT_EQ(ShownPanes(t), (std::vector<int>{0, 3}));
  EXPECT_EQ(host.got, (std::vector<Message>{{1030, 1, 1}}));
  ChooseTab(t, t.rightTabs(), 1);  // PIP on the right
  EXPECT_EQ(ShownPanes(t), (std::vector<int>{0, 2}));
  ChooseTab(t, t.leftTabs(), 0);   // the left holds Edge alone: nothing changes
  EXPECT_EQ(ShownPanes(t), (std::vector<int>{0, 2}));
  ClickDual(t);
  EXPECT_EQ(t.leftTabs().GetCurSel(), 3);  // the left's own page, not the right's
  EXPECT_EQ(ShownPanes(t), (std::vector<int>{3}));
  // Dual off, right tab 1, left tab 3: both choices are kept while only one side is in view.
  EXPECT_EQ(e.GetTabState(), 0x013);
  // The same pane window moves between the two sides, and x = 231 in the tab dialog separates
  // them.
  EXPECT_LT(PaneLeft(t, 3), 231);
  ClickDual(t);
  EXPECT_GE(PaneLeft(t, 3), 231);  // on the right control
  EXPECT_LT(PaneLeft(t, 0), 231);
}

TEST_F(WipeLayoutWindows, SecondBuildReplacesTheTabDialog) {
  SpyWindow host;
  CFxYM e;
  ASSERT_EQ(e.CreateControls(host.hwnd(), 2, 2), 1);
  // The handle is kept rather than the object, which the second build destroys; IsWindow can still
  // be asked about it.
  const HWND first = TabsOf(host.hwnd())->hwnd();
  const int children = ChildCount(host.hwnd());
  ASSERT_EQ(e.CreateControls(host.hwnd(), 2, 2), 1);
  EXPECT_FALSE(IsWindow(first));
  CFxYMTab* second = TabsOf(host.hwnd());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->hwnd(), first);
  EXPECT_EQ(ChildCount(host.hwnd()), children);
  EXPECT_EQ(GetParent(WipeControlWindow(e.FindControl(kSoftness))), second->Pane(kEdgePane));
}

TEST_F(WipeLayoutWindows, UndoRedoButtonsAskTheEditorAndTheViewIsStoredOnDeletion) {
  SpyWindow host;
  CFxYM e;
  ASSERT_EQ(e.CreateControls(host.hwnd(), 2, 2), 1);
  CFxYMTab& t = *TabsOf(host.hwnd());
  Pump();
  host.got.clear();
  for (int id : {1252, 1253}) {
    SendMessageA(t.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(t.Item(id)));
    // The click has been handled by now, but the request to the editor waits in the queue until
    // Pump.
    EXPECT_TRUE(host.got.empty());  // posted
  }
  // A double click counts as another press, so fast clicking goes on undoing; it accounts for the
  // third 1030 expected below.
  SendMessageA(t.hwnd(), WM_COMMAND, MAKEWPARAM(1252, BN_DOUBLECLICKED), reinterpret_cast<LPARAM>(t.Item(1252)));
  // A control's notification reaches the editor after two posts, unchanged.
  SendMessageA(t.Pane(kDepthPane), 1029, 31, 4);
  Pump();
  EXPECT_EQ(host.got, (std::vector<Message>{{1030, 2, 0}, {1030, 3, 0}, {1030, 2, 0}, {1029, 31, 4}}));
  e.EnableUndoButton(0);
  EXPECT_FALSE(IsWindowEnabled(t.Item(1252)));
  EXPECT_TRUE(IsWindowEnabled(t.Item(1253)));
  e.EnableUndoButton(1);
  e.EnableRedoButton(0);
  EXPECT_TRUE(IsWindowEnabled(t.Item(1252)));
  EXPECT_FALSE(IsWindowEnabled(t.Item(1253)));
  e.InvalidateTabs();

  ClickDual(t);
  ChooseTab(t, t.rightTabs(), 1);
  e.DeleteControls();
  // The view is written while the dialog still exists: dual gives "WideUI" 1 and the right tab
  // gives "Tab2" 1. Afterwards the state reads -1, so a caller who wants it must ask before
  // deleting.
  EXPECT_EQ(Stored("WideUI"), 1u);
  EXPECT_EQ(Stored("Tab2"), 1u);
  EXPECT_EQ(e.GetTabState(), -1);
  e.EnableUndoButton(1);  // no dialog: nothing
}

TEST_F(WipeLayoutWindows, PicturesOfEverySection) {
  SpyWindow host;
  CFxYM e;
  // Starts in the dual view, where Edge stays on the left, so three choices on the right bring all
  // four panes into the pictures.
  SetState(e, 0x100);
  ASSERT_EQ(e.CreateControls(host.hwnd(), 2, 2), 1);
  CFxYMTab& t = *TabsOf(host.hwnd());
  const char* const names[] = {"wipe_tabs_edge_depth.png", "wipe_tabs_pip.png", "wipe_tabs_prefs.png"};
  for (int right = 0; right < 3; ++right) {
    ChooseTab(t, t.rightTabs(), right);
    Pump();
    // Only the saving is checked; the pictures are not compared with anything.
    EXPECT_TRUE(winui::SaveWindowPicture(host.hwnd(), names[right], winui::PictureArea::Client)) << names[right];
  }
}

TEST_F(WipeLayoutWindows, BuildAndDeleteCyclesLeakNoWindowOrGdiObject) {
  SpyWindow host;
  auto cycle = [&] {
    CFxYM e;
    ASSERT_EQ(e.CreateControls(host.hwnd(), 2, 2), 1);
    // Two clicks take the view to dual and back, so both arrangements are built and undone in a
    // cycle.
    ClickDual(*TabsOf(host.hwnd()));
    ClickDual(*TabsOf(host.hwnd()));
    e.DeleteControls();
    Pump();
  };
  cycle();  // caches the system's fills once
  const winui::LiveCounts before = winui::GetLiveCounts();
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 4; ++i) cycle();
  EXPECT_EQ(winui::GetLiveCounts().windows, before.windows);
  EXPECT_EQ(winui::GetLiveCounts().gdi_objects, before.gdi_objects);
  // The system's own count may also fall for reasons outside the test, so only growth fails here,
  // while the library's counts above must match exactly.
  EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi);
  EXPECT_EQ(ChildCount(host.hwnd()), 0);
}

}  // namespace
}  // namespace mapwipe
