// The full editor of a vesker effect with the companions Vedazaz.dll installs:
// the graph docked below it, keys dragged there with the mouse, wild key
// values drawn, and open/close cycles that leak nothing. Pictures go to
// editor_shots/ in the test's working folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "mapfx/core/effect/registry.h"
#include "mapfx/core/vesker/win/vesker_resource.h"
#include "mapfx/core/win/editor_dialog.h"
#include "mapfx/editor/controls/win/control_window.h"
#include "mapfx/editor/dialogs/win/editor_services_win.h"
#include "mapfx/editor/graph/axis_scale.h"
#include "mapfx/editor/graph/win/graph_dialog.h"
#include "mapfx/editor/navigator/win/key_dialog.h"
#include "mapfx/editor/panel/win/panel_dialog.h"
#include "mapfx/vedazaz/effect_types.h"
#include "mapfx/vedazaz/win/companions.h"
#include "platform/winui/window_picture.h"

namespace {

constexpr unsigned kZezaRov = 0;
constexpr int kBlurAmount = 2;  // a 0..100 slider of ZezaRov

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// The display draws behind the program's back: let it settle before a picture.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    Pump();
    Sleep(60);
  }
}

// What DllMain installs, against this program's resources.
struct Installed : ::testing::Environment {
  void SetUp() override {
    HMODULE self = GetModuleHandleA(nullptr);
    FxInstallVeskerResource(self, 497);
    fxeditor::InstallWindowControls();
    fxdialogs::InstallEditorDialogs(
        [](int type) -> CFxEffect* { return type >= 0 ? FxCreateEffect(static_cast<unsigned>(type)) : nullptr; });
    FxInstallEditorCompanions();
  }
};
const auto* const installed = ::testing::AddGlobalTestEnvironment(new Installed);

class EditorWithGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    FxSetRegistry(&registry);
    frames.pixels = std::make_unique<uint32_t[]>(CFxPanelFrames::kBytes / 4);
    constexpr int n = CFxPanelFrames::kPixels;
    for (int i = 0; i < 3 * n; ++i) frames.pixels[i] = 0xFF000000u | ((i % 240) * 0x010101u);
    for (int i = 0; i < 3; ++i)
      frames.views[i].Init(CFxPanelFrames::kWidth, CFxPanelFrames::kHeight, CFxPanelFrames::kWidth * 4,
                           frames.pixels.get() + i * n, 0x10003);
  }
  void TearDown() override {
    Close();
    FxSetRegistry(nullptr);
  }
  // The editor of a fresh ZezaRov with its blur amount keyed 10, 80 at the
  // middle, 30; the graph docked below and shown for that parameter.
  void Open(bool show = true, uint32_t placement = 2) {
    effect.reset(FxCreateEffect(kZezaRov));
    ASSERT_NE(effect, nullptr);
    effect->LoadDefaultSettings(nullptr, 0);
    effect->BindFrames(&frames.views[0], &frames.views[1], &frames.views[2], 50);
    effect->SetFrameCount(101);
    effect->SetCurrentFrame(50);
    effect->SetKeyMode(kBlurAmount, 3);
    effect->InsertKeyAtProgress(kBlurAmount, 0.5);
    effect->InsertKeyAtProgress(kBlurAmount, 1.0);
    ASSERT_EQ(effect->GetKeyCount(kBlurAmount), 3);
    SetKey(0, 0, 10), SetKey(1, 0.5, 80), SetKey(2, 1, 30);
    RegWriteDword(effect->registryKey, "KFPosition", placement);
    RegWriteDword(effect->registryKey, "KeyframerX", 120);
    RegWriteDword(effect->registryKey, "KeyframerY", 90);
    dlg = std::make_unique<CFxDialog>();
    dlg->SetEffect(effect.get());
    ASSERT_TRUE(dlg->Create(nullptr));
    if (show) dlg->Show(SW_SHOW);
    // Select the parameter: the editor shows its graph.
    SendMessageA(dlg->hwnd(), kFxMsgKeyCommand, kBlurAmount, 1);
    Pump();
  }
  void Close() {
    dlg.reset();
    effect.reset();
  }
  void SetKey(int k, double t, double v) {
    CFxKeyPoint kp;
    ASSERT_TRUE(effect->GetKeyPoint(kBlurAmount, k, kp));
    kp.time = t, kp.value = v;
    effect->SetKeyPoint(kBlurAmount, k, kp);
  }
  CFxKeyPoint Key(int k) {
    CFxKeyPoint kp{};
    effect->GetKeyPoint(kBlurAmount, k, kp);
    return kp;
  }
  fxgraph::CFxGraphDlg& Graph() { return dynamic_cast<fxgraph::CFxGraphDlg&>(dlg->graph()); }
  fxgraph::CGraphPanel* Panel() { return Graph().graph().panel(); }
  POINT PixelOf(double t, double v) {
    fxgraph::GraphModel* m = Panel()->Model();
    return {fxgraph::PixelOf(m->HScale().ValueToPixel(t)), fxgraph::PixelOf(m->VScale().ValueToPixel(v))};
  }
  // A drag as the mouse makes it: posted through the thread's message loop.
  void Drag(POINT from, POINT to) {
    HWND w = Panel()->hwnd();
    PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    Pump();
    for (int i = 1; i <= 4; ++i) {
      POINT p{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4};
      PostMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
      Pump();
    }
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    Pump();
  }
  // The editor and its shown graph as the screen has them.
  bool SavePicture(const char* name) {
    std::filesystem::create_directories("editor_shots");
    Settle();
    RECT r = dlg->WindowRect(), g = Graph().WindowRect();
    UnionRect(&r, &r, &g);
    return winui::SaveScreenPicture(r, std::string("editor_shots/") + name);
  }

  FxMemoryRegistry registry;
  CFxPanelFrames frames;
  std::unique_ptr<CFxEffect> effect;
  std::unique_ptr<CFxDialog> dlg;
};

TEST_F(EditorWithGraph, CompanionsInTheirPlaces) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The real companions.
  ASSERT_NE(dynamic_cast<fxdialogs::CFxPreviewDlg*>(&dlg->preview()), nullptr);
  ASSERT_NE(dynamic_cast<CFxKeyDlg*>(&dlg->navigator()), nullptr);
  // Preview and navigator: children of the editor, 1 x 1 and hidden.
  for (CFxCompanion* c : {&dlg->preview(), &dlg->navigator()}) {
    ASSERT_NE(c->hwnd(), nullptr);
    EXPECT_EQ(GetParent(c->hwnd()), dlg->hwnd());
    EXPECT_FALSE(IsWindowVisible(c->hwnd()));
    RECT r = c->WindowRect();
    EXPECT_EQ(r.right - r.left, 1);
    EXPECT_EQ(r.bottom - r.top, 1);
  }
  RECT n = dlg->navigator().WindowRect();
  POINT origin{0, 0};
  ClientToScreen(dlg->hwnd(), &origin);
  EXPECT_EQ(n.left - origin.x, 0);
  EXPECT_EQ(n.top - origin.y, 1);
  // The graph: shown, owned by the editor, docked below it with a 414 x 162 client area.
  ASSERT_TRUE(IsWindowVisible(Graph().hwnd()));
  EXPECT_EQ(GetWindow(Graph().hwnd(), GW_OWNER), dlg->hwnd());
  EXPECT_EQ(Graph().ClientRect().right, 414);
  EXPECT_EQ(Graph().ClientRect().bottom, 162);
  RECT w = dlg->WindowRect(), g = Graph().WindowRect(), c = dlg->ClientRect();
  const int fw = (w.right - w.left) - c.right, fh = (w.bottom - w.top) - c.bottom;
  EXPECT_EQ(g.left, w.left + ((w.right - w.left) - fw - 414) / 2);
  EXPECT_EQ(g.top, w.top + fh + 250);
  // Free-floating at its stored place instead.
  Close();
  ASSERT_NO_FATAL_FAILURE(Open(true, 1));
  g = Graph().WindowRect();
  EXPECT_EQ(g.left, 120);
  EXPECT_EQ(g.top, 90);
  EXPECT_EQ(Graph().ClientRect().right, 414);
}

TEST_F(EditorWithGraph, KeysDraggedWithTheMouseReachTheParameter) {
  ASSERT_NO_FATAL_FAILURE(Open());
  fxgraph::CGraphPanel* p = Panel();
  ASSERT_NE(p, nullptr);
  RECT c = p->ClientRect();
  ASSERT_GT(c.bottom, 40);
  const int undoBefore = dlg->history().GetUndoCount();
  // Key 1 up by about 15 in value.
  const fxgraph::ViewRange view = p->Model()->GetViewRange();
  const int up = static_cast<int>(15 * c.bottom / (view.b1 - view.b0));
  POINT k1 = PixelOf(0.5, 80);
  Drag(k1, {k1.x, k1.y - up});
  EXPECT_GT(Key(1).value, 88);
  EXPECT_NEAR(Key(1).time, 0.5, 0.011);
  // Key 2 left in time.
  POINT k2 = PixelOf(1, 30);
  Drag(k2, {k2.x - c.right / 5, k2.y});
  EXPECT_LT(Key(2).time, 0.9);
  EXPECT_NEAR(Key(2).value, 30, 1);
  EXPECT_EQ(Key(0).value, 10);
  // Each drag was committed: the editor recorded steps, and undo brings key 2 back.
  EXPECT_GT(dlg->history().GetUndoCount(), undoBefore);
  SendMessageA(dlg->hwnd(), kFxMsgWindowCommand, 2, 0);
  Pump();
  EXPECT_NEAR(Key(2).time, 1, 1e-9);
  Drag(k2, {k2.x - c.right / 5, k2.y});
  EXPECT_TRUE(SavePicture("editor_graph_dragged.png"));
}

TEST_F(EditorWithGraph, WildKeyValuesDraw) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Every keyable parameter of the effect, keyed with values a loaded block may
  // carry: each keeps a finite value and its graph draws.
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23, 24}) {
    effect->SetKeyMode(id, 3);
    effect->InsertKeyAtProgress(id, 0.5);
    SendMessageA(dlg->hwnd(), kFxMsgKeyCommand, id, 1);
    for (double v : {nan, 1e300, -1e300, std::numeric_limits<double>::infinity(), 5.0}) {
      CFxKeyPoint kp;
      if (!effect->GetKeyPoint(id, 1, kp)) break;
      kp.value = v;
      effect->SetKeyPoint(id, 1, kp);
      effect->GetKeyPoint(id, 1, kp);
      EXPECT_TRUE(std::isfinite(kp.value)) << id << " " << v;
      SendMessageA(dlg->hwnd(), kFxMsgValueUpdate, 0, 0);
      RedrawWindow(Graph().hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Pump();
    }
  }
  // Views of no width, of no height, and wild ones, with a drag over each.
  RECT c = Panel()->ClientRect();
  for (fxgraph::ViewRange r : {fxgraph::ViewRange{0.5, 0.5, 3, 3}, fxgraph::ViewRange{0, 1e-12, -1e300, 1e300},
                               fxgraph::ViewRange{nan, nan, nan, nan}, fxgraph::ViewRange{0, 1, 0, 100}}) {
    Graph().graph().SetViewRange(r.t0, r.t1, r.b0, r.b1, true);
    RedrawWindow(Graph().hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Drag({c.right / 2, c.bottom / 2}, {c.right / 2 + 10, c.bottom / 3});
  }
  EXPECT_TRUE(IsWindow(dlg->hwnd()));
  // The blur amount again; a NaN key of it becomes its lowest value.
  SendMessageA(dlg->hwnd(), kFxMsgKeyCommand, kBlurAmount, 1);
  SetKey(1, 0.5, nan);
  SendMessageA(dlg->hwnd(), kFxMsgValueUpdate, 0, 0);
  EXPECT_TRUE(SavePicture("editor_graph_wild.png"));
}

TEST_F(EditorWithGraph, OpenAndCloseLeakNoWindowOrGdiObject) {
  // Hidden: under Xvfb each hide waits for the X server.
  ASSERT_NO_FATAL_FAILURE(Open(false));  // first use: what stays loaded
  Close();
  const winui::LiveCounts before = winui::GetLiveCounts();
  const DWORD systemBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 20; ++i) {
    ASSERT_NO_FATAL_FAILURE(Open(false));
    ASSERT_NE(Graph().hwnd(), nullptr);
    Drag({100, 40}, {120, 50});
    Close();
  }
  Pump();
  const winui::LiveCounts after = winui::GetLiveCounts();
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_EQ(after.gdi_objects, before.gdi_objects);
  if (systemBefore) {
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), systemBefore + 4);
  }
}

}  // namespace
