// The wipe's graph pane over a CFxYM in a stand-in editor window: layout,
// buttons, menu commands, wild keys, a picture, and no leaks.
#include "mapwipe/editor/win/graph_pane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/wipe.h"
#include "platform/base/le.h"
#include "platform/regvalues/reg_values.h"
#include "platform/winui/tests/win/message_spy.h"
#include "platform/winui/window_picture.h"

namespace mapwipe {
namespace {

// Stands in for the editor: records what the pane reports.
struct Editor : winui::testing::MessageSpy {
  Editor() : MessageSpy(1025, 1031, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 430, 400) {}
};

void Pump() {
  for (int round = 0; round < 3; ++round) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    Sleep(20);
  }
}

RECT ChildRect(HWND parent, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class GraphPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(0, 0);  // the pointer stays in the corner, away from the tips
    fx::regvalues::Configure(kWipeRegistryKey, &registry);
    e = std::make_unique<CFxYM>();
    e->SetFrameCount(101);
    e->SetKeyFollow(0);
    e->SelectParam(kCompletion);
  }
  void TearDown() override { fx::regvalues::Configure(nullptr, nullptr); }
  // The pane as the editor places it: (2, 209), 414 x 166.
  std::unique_ptr<CFxGraphDlg> Open() {
    auto g = std::make_unique<CFxGraphDlg>();
    g->SetEffect(e.get());
    EXPECT_TRUE(g->CreateIn(editor.hwnd()));
    g->Move(2, 209, 414, 166);
    g->Refresh(kRefreshSelection);
    Pump();
    return g;
  }
  void Command(const CFxGraphDlg& g, int id) {
    SendMessageA(const_cast<CFxGraphDlg&>(g).graph().panel()->hwnd(), WM_COMMAND, static_cast<WPARAM>(id), 0);
    Pump();
  }
  fx::regvalues::MemoryBackend registry;
  std::unique_ptr<CFxYM> e;
  Editor editor;
};

TEST_F(GraphPaneTest, OpensOverTheWipeAndAPicture) {
  auto g = Open();
  HWND graph = GetDlgItem(g->hwnd(), CFxGraphDlg::kGraphID);
  ASSERT_TRUE(graph);
  RECT r = ChildRect(g->hwnd(), graph);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 21);
  EXPECT_EQ(r.right - r.left, 414 - 19);
  EXPECT_EQ(r.bottom - r.top, 166 - 39);
  // 233 when nothing is stored: sliders shown, key-follow on, the graph gets 0xE9.
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(g->hwnd(), 1001)));
  EXPECT_EQ(g->graph().GetShowFlags(), 0xE9u);
  EXPECT_EQ(e->GetKeyFollow(), 1);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(g->hwnd(), 1254)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(g->hwnd(), 1120)));
  char text[64] = {};
  GetWindowTextA(GetDlgItem(g->hwnd(), 1188), text, sizeof text);
  EXPECT_STREQ(text, "Completion");
  // A curve with a handle to look at.
  CFxKeyPoint kp;
  e->GetKeyPoint(kCompletion, 0, &kp);
  kp.interp = 0x0F7F0F7F;
  e->SetKeyPoint(kCompletion, 0, &kp);
  e->InsertKeyAtProgress(kCompletion, 0.5);
  g->Refresh(kRefreshSelection);
  std::filesystem::create_directories("wipe_graph_shots");
  RedrawWindow(g->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  for (int i = 0; i < 4; ++i) Pump();  // the display draws behind the program's back: let it settle
  EXPECT_TRUE(winui::SaveWindowPicture(g->hwnd(), "wipe_graph_shots/graph_pane.png"));
}

TEST_F(GraphPaneTest, HiddenSlidersGrowTheGraph) {
  uint32_t noBars = 0xE9 & ~0x20u;
  registry.Set(kWipeRegistryKey, "GraphFlags", fx::regvalues::kRegDword, &noBars, 4);
  auto g = Open();
  RECT r = ChildRect(g->hwnd(), GetDlgItem(g->hwnd(), CFxGraphDlg::kGraphID));
  EXPECT_EQ(r.right - r.left, 414 - 19 + 17);
  EXPECT_EQ(r.bottom - r.top, 166 - 39 + 15);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(g->hwnd(), 1001)));
  // Show Scroll Bars from the graph's menu brings them back.
  Command(*g, 4101);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(g->hwnd(), 1002)));
  r = ChildRect(g->hwnd(), GetDlgItem(g->hwnd(), CFxGraphDlg::kGraphID));
  EXPECT_EQ(r.right - r.left, 414 - 19);
}

TEST_F(GraphPaneTest, KeyButtonsMoveAddAndDelete) {
  auto g = Open();
  ASSERT_EQ(e->GetKeyCount(kCompletion), 2);
  SendMessageA(g->hwnd(), WM_COMMAND, MAKEWPARAM(1108, BN_CLICKED), 0);  // next
  EXPECT_EQ(e->GetCurrentKey(kCompletion), 1);
  EXPECT_TRUE(editor.Got(1026, 1, 0));
  e->SetProgress(0.5);
  SendMessageA(g->hwnd(), WM_COMMAND, MAKEWPARAM(1105, BN_CLICKED), 0);  // add
  EXPECT_EQ(e->GetKeyCount(kCompletion), 3);
  Pump();
  EXPECT_TRUE(editor.Got(1031, 0, 0));
  SendMessageA(g->hwnd(), WM_COMMAND, MAKEWPARAM(1084, BN_CLICKED), 0);  // first
  EXPECT_EQ(e->GetCurrentKey(kCompletion), 0);
  editor.got.clear();
  SendMessageA(g->hwnd(), WM_COMMAND, MAKEWPARAM(1106, BN_CLICKED), 0);  // the first key stays
  Pump();
  EXPECT_EQ(e->GetKeyCount(kCompletion), 3);
  EXPECT_FALSE(editor.Got(1031, 0, 0));
}

TEST_F(GraphPaneTest, MenuCommandsReachTheEffect) {
  auto g = Open();
  // Sync Preview off: the pane unchecks key-follow and clears it in the effect.
  Command(*g, 4118);
  EXPECT_EQ(g->graph().GetShowFlags() & 0x80u, 0u);
  EXPECT_EQ(e->GetKeyFollow(), 0);
  // Sync to Reriz Timeline asks the editor for the host's position.
  Command(*g, kCmdSyncTimeline);
  EXPECT_TRUE(editor.Got(1029, 1, 6));
  // Flip Vertical mirrors completion's 0, 100 into 100, 0.
  Command(*g, kCmdFlipVertical);
  CFxKeyPoint kp;
  e->GetKeyPoint(kCompletion, 0, &kp);
  EXPECT_EQ(kp.value, 100);
  EXPECT_TRUE(editor.Got(1031, 0, 0));
  // Restore Default with nothing selected brings every parameter back.
  e->SelectParam(0);
  Command(*g, 4107);
  e->GetKeyPoint(kCompletion, 0, &kp);
  EXPECT_EQ(kp.value, 0);
}

TEST_F(GraphPaneTest, HiddenBoxesAndTheParameterButton) {
  auto g = Open();
  // Auto-key off: click-on-curve (0x40) leaves the flags, the effect stops adding keys.
  HWND autoKey = GetDlgItem(g->hwnd(), 1122);
  SendMessageA(autoKey, BM_SETCHECK, BST_UNCHECKED, 0);
  SendMessageA(g->hwnd(), WM_COMMAND, MAKEWPARAM(1122, BN_CLICKED), reinterpret_cast<LPARAM>(autoKey));
  EXPECT_EQ(g->graph().GetShowFlags() & 0x40u, 0u);
  EXPECT_EQ(e->GetAutoKey(), 0);
  EXPECT_EQ(g->graph().GetShowFlags() & 0x80u, 0x80u);  // key-follow kept from its box
  // The button's double click goes from completion back to the last other keyframed parameter.
  e->SetKeyMode(kSoftness, 3);
  g->Refresh(kRefreshSelection);
  e->SelectParam(kCompletion);
  g->Refresh(kRefreshSelection);
  editor.got.clear();
  SendMessageA(g->hwnd(), WM_COMMAND, MAKEWPARAM(1188, BN_DOUBLECLICKED), 0);
  Pump();
  EXPECT_TRUE(editor.Got(1029, kSoftness, 1));
  char text[64] = {};
  GetWindowTextA(GetDlgItem(g->hwnd(), 1188), text, sizeof text);
  EXPECT_STREQ(text, "Completion");
}

TEST_F(GraphPaneTest, WildKeysAndZeroSizesDraw) {
  auto g = Open();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  e->InsertKeyAtProgress(kCompletion, 0.5);
  CFxParam* p = e->FindParam(kCompletion);
  for (double v : {nan, 1e300, -1e300, 50.0}) {
    fx::le::PutF64(p->GetKeyValuePtr(1), v);
    for (SIZE s : {SIZE{414, 166}, SIZE{0, 0}, SIZE{20, 400}, SIZE{414, 166}}) {
      g->Move(2, 209, s.cx, s.cy);
      g->Refresh(kRefreshValues);
      RedrawWindow(g->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Pump();
    }
  }
  EXPECT_TRUE(IsWindow(g->hwnd()));
}

TEST_F(GraphPaneTest, OpenAndCloseLeakNothingAndKeepTheFlags) {
  Open().reset();  // first use loads what stays loaded
  const long gdi = winui::GetLiveCounts().gdi_objects, windows = winui::GetLiveCounts().windows;
  const DWORD system = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 5; ++i) {
    auto g = Open();
    Command(*g, 4100);  // grid off and on again
    Command(*g, 4100);
  }
  EXPECT_EQ(winui::GetLiveCounts().gdi_objects, gdi);
  EXPECT_EQ(winui::GetLiveCounts().windows, windows);
  if (system) EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), system + 4);
  uint32_t flags = 0;
  EXPECT_EQ(fx::regvalues::RegReadDword("GraphFlags", &flags), 1);
  EXPECT_EQ(flags, 0xE9u);
}

}  // namespace
}  // namespace mapwipe
