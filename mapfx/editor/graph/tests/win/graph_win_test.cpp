/*
 * Drives the real graph window with synthetic mouse messages and checks the effect's keys, the
 * view range and the notifications that reach an owner window. The fixture installs a registry
 * held in memory, gives the effect three known keys, and Open() builds the dialog around them.
 * Sent messages act at once, while posted ones wait until Pump() or Settle() empties the queue.
 * Two tests also save pictures of the window, and the last one counts windows and GDI objects over
 * repeated opening and closing.
 */
#include "mapfx/editor/graph/win/graph_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "mapfx/core/effect/registry.h"
#include "mapfx/core/effect/tests/test_effect.h"
#include "platform/winui/tests/win/message_spy.h"
#include "platform/winui/window_picture.h"

namespace fxgraph {
namespace {

constexpr int A = CFxTestEffect::kAmount;

// Stands in for the editor: records what the graph window reports.
struct Owner : winui::testing::MessageSpy {
  // The spy is given the range 1025 to 1031, which covers the notification numbers the tests look
  // for.
  Owner() : MessageSpy(1025, 1031) {}
};

// The display draws behind the program's back: let it settle before a picture.
void Settle() {
  // Five rounds of emptying the queue and sleeping 60 ms give the display about 300 ms in total.
  for (int i = 0; i < 5; ++i) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    Sleep(60);
  }
}

void Pump() {
  MSG m;
  // PeekMessage does not block, so this returns as soon as the queue is empty.
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

class GraphWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FxSetRegistry(&registry);
    e.SetFrameCount(101);
    e.SetKeyFollow(0);
    e.SelectParam(A);
    e.SetKeyMode(A, 3);
    // Two keys are inserted but three are set below: index 0 is counted on to exist already.
    e.InsertKeyAtProgress(A, 0.5);
    e.InsertKeyAtProgress(A, 1.0);
    Set(0, 0, 10), Set(1, 0.5, 80), Set(2, 1, 30);
    e.SetCurrentKey(A, 0);
  }
  // The registry is a member of the fixture, so the global pointer must be cleared before the
  // fixture goes. A window opened in a test body is a local and has already stored its flags by
  // then.
  void TearDown() override { FxSetRegistry(nullptr); }
  void Set(int k, double t, double v, int id = A) {
    CFxKeyPoint kp;
    kp.time = t, kp.value = v, kp.interp = 0x3F3F3F3F;
    e.SetKeyPoint(id, k, kp);
  }
  CFxKeyPoint Key(int k) {
    CFxKeyPoint kp;
    e.GetKeyPoint(A, k, kp);
    return kp;
  }
  // Opens the graph window as the editor does, 414 x 162 inside its frame.
  std::unique_ptr<CFxGraphDlg> Open() {
    auto g = std::make_unique<CFxGraphDlg>();
    g->SetEffect(&e);
    EXPECT_TRUE(g->CreateIn(owner.hwnd()));
    RECT w = g->WindowRect(), c = g->ClientRect();
    // The difference between window and client size is the frame, so adding it makes the client
    // area come out at 414 x 162.
    g->Move(40, 40, 414 + (w.right - w.left) - c.right, 162 + (w.bottom - w.top) - c.bottom);
    g->UpdateRanges();
    g->Show(SW_SHOWNA);
    g->Refresh(1029);
    Pump();
    return g;
  }
  // Panel pixels of a key through the panel's own mapping.
  POINT PixelOf(CGraphPanel* p, double t, double v) {
    GraphModel* m = p->Model();
    // The member function hides the free function of the same name, hence the qualification.
    return {fxgraph::PixelOf(m->HScale().ValueToPixel(t)), fxgraph::PixelOf(m->VScale().ValueToPixel(v))};
  }
  void Drag(HWND w, POINT from, POINT to, WPARAM keys = 0) {
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(from.x, from.y));
    for (int i = 1; i <= 4; ++i) {
      // The fourth step lands exactly on the target: from 100 to 120 the moves are at 105, 110,
      // 115 and 120.
      POINT p{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4};
      SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(p.x, p.y));
    }
    // The release carries only the modifier keys, as MK_LBUTTON is no longer set when the button
    // is up.
    SendMessageA(w, WM_LBUTTONUP, keys, MAKELPARAM(to.x, to.y));
    Pump();
  }

  // Declared first and so destroyed last, after the effect and the owner window.
  FxMemoryRegistry registry;
  CFxTestEffect e;
  Owner owner;
};

TEST_F(GraphWindowTest, KeysDraggedWithTheMouseAndAPicture) {
  auto g = Open();
  CGraphPanel* p = g->graph().panel();
  ASSERT_NE(p, nullptr);
  RECT c = p->ClientRect();
  EXPECT_GT(c.right, 300);
  EXPECT_GT(c.bottom, 80);
  // Key 1 up by about 20 in value, then key 2 towards the middle in time.
  POINT k1 = PixelOf(p, 0.5, 80);
  double vTop = p->Model()->GetViewRange().b1, vBottom = p->Model()->GetViewRange().b0;
  // Converts 20 units of value to pixels at the current view. With a view of 0 to 100 and a panel
  // 120 pixels high this would be 24.
  int up = static_cast<int>(20 * c.bottom / (vTop - vBottom));
  Drag(p->hwnd(), k1, {k1.x, k1.y - up});
  EXPECT_GT(Key(1).value, 90);
  // With 101 frames neighbouring frames lie 0.01 apart, so the tolerance allows one frame of
  // snapping.
  EXPECT_NEAR(Key(1).time, 0.5, 0.011);
  // The pointer's time is never exactly the key's snapped time: a key drag reports keys.
  EXPECT_TRUE(owner.Got(1026, 1, 0));
  EXPECT_TRUE(owner.Got(1031, 0, 0));
  POINT k2 = PixelOf(p, 1, 30);
  Drag(p->hwnd(), k2, {k2.x - c.right / 5, k2.y});
  EXPECT_LT(Key(2).time, 0.9);
  EXPECT_TRUE(owner.Got(1026, 1, 0));
  // The outgoing handle of key 1, now current.
  e.SetCurrentKey(A, 1);
  // The current key was changed directly on the effect, so the window has to be told before the
  // picture is taken.
  g->Refresh(1026);
  std::filesystem::create_directories("graph_shots");
  Settle();
  EXPECT_TRUE(winui::SaveWindowPicture(g->hwnd(), "graph_shots/graph_dragged.png"));
}

TEST_F(GraphWindowTest, WithoutAProgressParameterThePresetButtonHides) {
  auto g = Open();
  RECT sel;
  GetWindowRect(GetDlgItem(g->hwnd(), 1188), &sel);
  EXPECT_EQ(sel.right - sel.left, 281);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(g->hwnd(), 1087)));
  // IsWindowVisible is also false under a hidden parent. This button being visible shows that the
  // other two are hidden on their own account.
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(g->hwnd(), 1085)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(g->hwnd(), 1120)));
}

TEST_F(GraphWindowTest, TheTimeRulerSetsTheCurrentTime) {
  auto g = Open();
  CGraphPanel* p = g->graph().panel();
  HWND container = GetParent(p->hwnd());
  // The ruler is found by position in the strip above the panel. ChildWindowFromPoint gives the
  // container itself when no child lies there, which the next check rules out.
  HWND ruler = ChildWindowFromPoint(container, POINT{100, 5});
  ASSERT_NE(ruler, container);
  // The ruler and the panel start at the same left edge, so a panel x is also a ruler x.
  POINT at = PixelOf(p, 0.25, 0);
  SendMessageA(ruler, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, 5));
  SendMessageA(ruler, WM_LBUTTONUP, 0, MAKELPARAM(at.x, 5));
  EXPECT_NEAR(e.GetProgress(), 0.25, 0.011);
  EXPECT_TRUE(owner.Got(1028, 1, 0));
}

TEST_F(GraphWindowTest, ShiftReleaseOverTheLeftCornerZoomsValues) {
  auto g = Open();
  g->graph().SetViewRange(0, 1, 0, 100, true);
  HWND container = GetParent(g->graph().panel()->hwnd());
  ViewRange before = g->graph().model().GetViewRange();
  SendMessageA(container, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // The container takes the modifiers from the release message, so Shift is needed only here. The
  // left half zooms in: the value range shrinks from both ends and the time range stays.
  SendMessageA(container, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(5, 5));
  ViewRange after = g->graph().model().GetViewRange();
  EXPECT_GT(after.b0, before.b0);
  EXPECT_LT(after.b1, before.b1);
  EXPECT_EQ(after.t0, before.t0);
}

TEST_F(GraphWindowTest, NotificationsNeedAParentAndCommandsAData) {
  CGraphWnd top;
  top.SetEffect(&e);
  ASSERT_TRUE(top.Create("Graph Window", RECT{0, 0, 200, 100}, nullptr, 0, WS_POPUP));
  int six = 6;
  top.NotifyParent(1029, &six);  // no parent: nothing, no crash
  CGraphWnd child;
  child.SetEffect(&e);
  ASSERT_TRUE(child.Create("Graph Window", RECT{0, 0, 200, 100}, owner.hwnd(), 11000, WS_CHILD));
  child.NotifyParent(1029, nullptr);
  // A command without data is dropped, so nothing has arrived yet.
  EXPECT_TRUE(owner.got.empty());
  child.NotifyParent(1029, &six);
  child.NotifyParent(1031, nullptr);
  child.NotifyParent(1030, nullptr);  // not a graph notification
  ASSERT_EQ(owner.got.size(), 2u);
  EXPECT_TRUE(owner.Got(1029, 1, 6));
  EXPECT_TRUE(owner.Got(1031, 0, 0));
}

TEST_F(GraphWindowTest, WildKeysAndFlatViewsDraw) {
  const int id = CFxTestEffect::kToggle;  // not clamped
  e.SelectParam(id);
  e.SetKeyMode(id, 3);
  e.InsertKeyAtProgress(id, 0.5);
  auto g = Open();
  double nan = std::numeric_limits<double>::quiet_NaN();
  // The last value and the last view are ordinary ones, so the saved picture shows that drawing
  // recovers after the extreme input.
  for (double v : {nan, 1e300, -1e300, 5.0}) {
    Set(1, 0.5, v, id);
    g->Refresh(1026);
    for (ViewRange r : {ViewRange{0.5, 0.5, 3, 3}, ViewRange{0, 1e-12, -1e300, 1e300}, ViewRange{0, 1, 0, 100}}) {
      g->graph().model().SetViewRange(r.t0, r.t1, r.b0, r.b1, true);
      g->graph().Refresh(-1);
      // Forces the paint inside the loop; otherwise the next view would replace this one before it
      // was drawn.
      RedrawWindow(g->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Pump();
    }
  }
  std::filesystem::create_directories("graph_shots");
  Settle();
  EXPECT_TRUE(winui::SaveWindowPicture(g->hwnd(), "graph_shots/graph_wild.png"));
}

TEST_F(GraphWindowTest, OpenAndCloseLeakNoGdiObject) {
  Open().reset();  // first use loads what stays loaded
  const long before = winui::GetLiveCounts().gdi_objects;
  const long windowsBefore = winui::GetLiveCounts().windows;
  const DWORD systemBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 5; ++i) {
    auto g = Open();
    // The drag takes capture and redraws, so those paths are counted too.
    Drag(g->graph().panel()->hwnd(), {100, 40}, {120, 50});
  }
  EXPECT_EQ(winui::GetLiveCounts().gdi_objects, before);
  EXPECT_EQ(winui::GetLiveCounts().windows, windowsBefore);
  // GetGuiResources returns 0 on failure, and then there is nothing to compare. The process-wide
  // count gets a margin of 4, while the library's own counts above must match exactly.
  if (systemBefore) {
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), systemBefore + 4);
  }
  // The panel kept its flag word under the effect's key.
  uint32_t flags = 0;
  EXPECT_TRUE(RegReadDword(e.registryKey, "GraphFlags", &flags));
}

}  // namespace
}  // namespace fxgraph
