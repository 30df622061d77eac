// The placement preview and the transport bar on a test parent window over a
// wipe with three 240 x 180 preview frames, driven by window messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mapfx/core/win/tests/win/live_allocations.h"
#include "mapwipe/editor/win/preview_pane.h"
#include "mapwipe/editor/win/transport_bar.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/wipe.h"
#include "platform/base/prompt.h"
#include "platform/winui/gdi.h"
#include "platform/winui/tests/win/pump.h"
#include "platform/winui/window.h"
#include "platform/winui/window_picture.h"

namespace mapwipe {
namespace {

using winui::testing::Pump;

// The defaulted comparison lets whole message lists be compared, so a test checks order and number
// as well as content.
struct Message {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  bool operator==(const Message&) const = default;
};

// The editor's stand-in: records the panes' messages.
class Parent : public winui::Window {
 public:
  // The handlers are in place before the window is created. Each captures its number by value,
  // because the loop variable changes with every pass.
  Parent() {
    for (UINT m : {1025u, 1028u, 1029u, 1031u})
      OnMessage(m, [this, m](WPARAM wp, LPARAM lp) {
        got.push_back({m, wp, lp});
        return 0;
      });
    CreateEx(0, "", "Vovivazo preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 280, nullptr, 0);
  }
  std::vector<Message> got;
};

// A wipe with its three preview frames: two cards and the destination.
struct Wipe {
  // Fills the source cards and binds three frames over the vectors' memory. A row is 960 bytes:
  // 240 pixels of four bytes. Frame 15 of 30 leaves the tests room to move both ways.
  Wipe() {
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 240; ++x) {
        // Opaque, with red rising across and green rising down. Dividing by 239 and 179 makes the
        // last column and row reach exactly 255.
        a[y * 240 + x] = 0xFF000000u | ((x * 255 / 239) << 16) | ((y * 255 / 179) << 8) | 0x40;
        // A checkerboard of 20-pixel squares, easy to tell from the gradient.
        b[y * 240 + x] = ((x / 20 + y / 20) & 1) ? 0xFF202080u : 0xFFE0E0E0u;
      }
    CFxFrame fa, fb, fd;
    fa.Init(240, 180, 960, a.data(), FxFieldWhole);
    fb.Init(240, 180, 960, b.data(), FxFieldWhole);
    fd.Init(240, 180, 960, d.data(), FxFieldWhole);
    effect.BindFrames(&fa, &fb, &fd, 0);
    effect.SetFrameCount(30);
    effect.SetCurrentFrame(15);
  }
  // Writes straight into the parameter's buffer and syncs, as an edit would. The width written
  // must match the parameter's type, hence one method for int and one for double.
  void SetInt(int id, int v) {
    std::memcpy(effect.GetValueBuffer(id), &v, sizeof v);
    effect.SyncParamValue(id, 0);
  }
  void SetDouble(int id, double v) {
    std::memcpy(effect.GetValueBuffer(id), &v, sizeof v);
    effect.SyncParamValue(id, 0);
  }
  // Copies the bytes back from the buffer without asking the effect to evaluate anything at a
  // time.
  double Double(int id) const {
    double v;
    std::memcpy(&v, effect.GetValueBuffer(id), sizeof v);
    return v;
  }
  // The order counts: b and d are copied from a, so a comes first, and the effect comes last so
  // that it is destroyed before the pixels its frames point to.
  std::vector<uint32_t> a = std::vector<uint32_t>(240 * 180), b = a, d = a;
  CFxYM effect;
};

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class Preview : public ::testing::Test {
 protected:
  // The options belong to the process and start from their defaults in each test. A scale of 50
  // gives the 120 x 90 rectangle in the 240 x 180 image that the pointer positions below rely on.
  void SetUp() override {
    Options() = EditorOptions{};
    SetCursorPos(0, 0);  // the pointer out of the way
    wipe.SetDouble(kMaskScale, 50);
  }
  void TearDown() override { Options() = EditorOptions{}; }
  // At the default size the image starts at (2, 2) and is shown at full size, so its centre is (2
  // + 120, 2 + 90) = (122, 92). Messages from the opening are dropped, so a test sees just what it
  // causes.
  void Open(int mode, int width = 244, int height = 184) {
    wipe.SetInt(kMode, mode);
    pane.SetPreviewRect(2, 2, width, height);
    pane.SetEffect(&wipe.effect);
    ASSERT_TRUE(pane.CreateIn(parent.hwnd()));
    pane.Refresh(kRefreshSelection);
    Pump();
    parent.got.clear();
  }
  // Sent and not posted, so the pane has handled the event when this returns. The real pointer
  // does not move.
  LRESULT Mouse(UINT msg, int x, int y, WPARAM keys = 0) { return SendMessageA(pane.hwnd(), msg, keys, At(x, y)); }
  // Reads from the picture window's own device context, so coordinates count from that window and
  // the result is what was really painted.
  COLORREF PixelAt(int x, int y) {
    HDC dc = GetDC(pane.Picture());
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(pane.Picture(), dc);
    return c;
  }

  // The pane comes last and is therefore destroyed first, while its parent window and its effect
  // still exist.
  Parent parent;
  Wipe wipe;
  CFxPreviewDlg pane;
};

TEST_F(Preview, EffectModeOffDrawsNoRectangleAndAllowsNoDrag) {
  // Safe areas are switched on, so their absence below comes from the mode and not from the
  // option.
  Options().ShowSafe = 1;
  Open(0);
  EXPECT_FALSE(pane.HandlesShown());
  const PreviewPaint off = pane.LastPaint();
  EXPECT_FALSE(off.frame);
  EXPECT_TRUE(off.safe.empty());
  Mouse(WM_LBUTTONDOWN, 122, 92);  // the centre of the placement
  EXPECT_EQ(pane.Drag(), kDragNone);
  EXPECT_NE(GetCapture(), pane.hwnd());
  Mouse(WM_MOUSEMOVE, 150, 92, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 150, 92);
  EXPECT_TRUE(parent.got.empty());
  EXPECT_EQ(wipe.Double(kMaskX), 0.0);

  // The same pane with the mode on: the frame's left edge shows the mode colour.
  wipe.SetInt(kMode, 1);
  pane.Refresh(kRefreshValues);
  const PreviewPaint on = pane.LastPaint();
  ASSERT_TRUE(on.frame);
  EXPECT_EQ(on.safe.size(), 2u);
  // Halfway down the left edge, away from the corners.
  const int x = on.frameBox.x, y = on.frameBox.y + on.frameBox.h / 2;
  EXPECT_EQ(PixelAt(x, y), RGB(0xFF, 0xFF, 0xC0));
  wipe.SetInt(kMode, 0);
  pane.Refresh(kRefreshValues);
  // The same pixel must lose the colour again, which shows that a refresh repaints the picture and
  // does not just update LastPaint.
  EXPECT_NE(PixelAt(x, y), RGB(0xFF, 0xFF, 0xC0));
}

// The first move goes 24 across and 5 down, so the drag is held to the horizontal. X then follows
// the pointer and Y stays with the row where the button went down.
TEST_F(Preview, ShiftDragThatStartsSidewaysKeepsY) {
  Open(1);
  Mouse(WM_LBUTTONDOWN, 122, 92);
  ASSERT_EQ(pane.Drag(), kDragMove);
  EXPECT_EQ(GetCapture(), pane.hwnd());
  Mouse(WM_MOUSEMOVE, 146, 97, MK_LBUTTON | MK_SHIFT);
  Mouse(WM_MOUSEMOVE, 170, 101, MK_LBUTTON | MK_SHIFT);
  // (170 - 121) / 240 is 49/240, about 0.204. Y comes from row 92 and not from 101, which gives
  // 1/180.
  EXPECT_DOUBLE_EQ(wipe.Double(kMaskX), (170 - 120 - 1) / 240.0);
  EXPECT_DOUBLE_EQ(wipe.Double(kMaskY), (92 - 90 - 1) / 180.0);  // the anchor's row
  // One move sends two messages, with wParam 3 and then 6, so two moves give four.
  const std::vector<Message> moves = {{1025, 3, 19}, {1025, 6, 19}, {1025, 3, 19}, {1025, 6, 19}};
  EXPECT_EQ(parent.got, moves);
  // Without Shift the point is followed on both axes.
  Mouse(WM_MOUSEMOVE, 170, 101, MK_LBUTTON);
  EXPECT_DOUBLE_EQ(wipe.Double(kMaskY), (101 - 90 - 1) / 180.0);
  parent.got.clear();
  // The release ends the drag, gives up the capture and sends a single 1031.
  Mouse(WM_LBUTTONUP, 170, 101);
  EXPECT_EQ(pane.Drag(), kDragNone);
  EXPECT_NE(GetCapture(), pane.hwnd());
  EXPECT_EQ(parent.got, (std::vector<Message>{{1031, 0, 0}}));
}

// The scale follows the pointer's distance from the centre against half the image width: 90 of 120
// gives 75, and 0 gives 0. Size zero is a valid result here and must not be refused.
TEST_F(Preview, ResizeEndingOnTheCentreGivesSizeZero) {
  Open(1);
  Mouse(WM_LBUTTONDOWN, 122 + 60, 92);  // the right border of the 120 x 90 rectangle
  ASSERT_EQ(pane.Drag(), kDragResize);
  Mouse(WM_MOUSEMOVE, 122 + 90, 92, MK_LBUTTON);
  EXPECT_DOUBLE_EQ(wipe.Double(kMaskScale), 75.0);
  Mouse(WM_MOUSEMOVE, 122, 92, MK_LBUTTON);
  EXPECT_EQ(wipe.Double(kMaskScale), 0.0);
  // Scale changes carry 21 in lParam, where the position changes of a move carry 19.
  EXPECT_EQ(parent.got.back(), (Message{1025, 6, 21}));
  Mouse(WM_LBUTTONUP, 122, 92);
}

TEST_F(Preview, PictureInPictureMovingInsideEditsTheImagePlacement) {
  Open(2);
  EXPECT_TRUE(pane.ImageSet());
  EXPECT_EQ(pane.ModeColour(), 0xFFFFC0u);
  // The image set at its defaults fills the mask set's 120 x 90 rectangle.
  Mouse(WM_LBUTTONDOWN, 122, 92);
  ASSERT_EQ(pane.Drag(), kDragMove);
  Mouse(WM_MOUSEMOVE, 152, 92, MK_LBUTTON);
  // The image's offset is a fraction of the mask rectangle, not of the frame: 30 / 120 = 0.25. The
  // mask's own position stays 0.
  EXPECT_DOUBLE_EQ(wipe.Double(kImageX), (152 - 120 - 2) / (0.5 * 240));
  EXPECT_EQ(wipe.Double(kMaskX), 0.0);
  EXPECT_EQ(parent.got.front(), (Message{1025, 3, 41}));
  Mouse(WM_LBUTTONUP, 152, 92);
}

// A pane of 244 shows 240 pixels of image, so a width of 4 leaves none. The drag formulas divide
// by that size, so the press must be refused before they run, or the scale could become infinite
// or not a number.
TEST_F(Preview, PaneWithoutRoomForAnImageTakesNoDrag) {
  Open(1, 4, 184);
  // Covers each column of the four-pixel pane.
  for (int x : {0, 1, 2, 3}) {
    Mouse(WM_LBUTTONDOWN, x, 92);
    Mouse(WM_MOUSEMOVE, x + 1, 92, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, x + 1, 92);
  }
  EXPECT_TRUE(parent.got.empty());
  EXPECT_TRUE(std::isfinite(wipe.Double(kMaskScale)));
  EXPECT_EQ(wipe.Double(kMaskScale), 50.0);
}

TEST_F(Preview, AnEffectWithoutHandlesTakesThePlaceOfTheWipe) {
  Open(1);
  CFxEffect plain;  // answers no placement handles
  pane.SetEffect(&plain);
  pane.Refresh(kRefreshValues);
  Mouse(WM_LBUTTONDOWN, 122, 92);
  Mouse(WM_MOUSEMOVE, 150, 100, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 150, 100);
  EXPECT_EQ(wipe.Double(kMaskX), 0.0);  // the wipe bound before is left alone
  EXPECT_EQ(wipe.Double(kMaskY), 0.0);
  // The plain effect is local to this test while the pane lives on in the fixture, so it is
  // unbound before it goes out of scope. Refreshing and drawing with no effect must work too.
  pane.SetEffect(nullptr);
  pane.Refresh(kRefreshValues);
  pane.Draw();
}

TEST_F(Preview, AltClickAsksForTheTimelinePosition) {
  Open(1);
  // A mouse message has no flag for Alt in its wParam, so the pane asks for the key's state, and
  // the hook answers in place of the keyboard.
  pane.keyDown = [](int vk) { return vk == VK_MENU; };
  Mouse(WM_LBUTTONDOWN, 122, 92);
  EXPECT_EQ(pane.Drag(), kDragNone);
  EXPECT_EQ(parent.got, (std::vector<Message>{{1029, 1, 6}}));
}

TEST_F(Preview, RightClickOnTheHiddenXLedClearsItsKeyframes) {
  Open(1);
  // Bit 0 of the state marks X as having keyframes. The pointer is kept, so the checks below see
  // what the pane does to that same word.
  int* state = wipe.effect.GetParamState(kMaskX);
  *state |= 1;
  bool menuOpened = false;
  pane.trackMenu = [&menuOpened](HMENU, POINT) {
    menuOpened = true;
    return 0;
  };
  // That is (59, 174) in the pane. WM_CONTEXTMENU carries screen coordinates, hence the
  // conversion.
  POINT led{52 + 7, 184 - 18 + 8};  // the middle of LED X in the pane
  ClientToScreen(pane.hwnd(), &led);

  // Cancel leaves the keyframe bit set, and the question takes the place of the menu.
  fx::FixedPrompt cancel(fx::PromptAnswer::Cancel);
  pane.SetPrompt(&cancel);
  SendMessageA(pane.hwnd(), WM_CONTEXTMENU, 0, MAKELPARAM(led.x, led.y));
  EXPECT_EQ(cancel.asked, 1);
  EXPECT_EQ(cancel.last_caption, "Clear Keyframes");
  EXPECT_EQ(*state & 1, 1);
  EXPECT_FALSE(menuOpened);

  fx::FixedPrompt ok(fx::PromptAnswer::Ok);
  pane.SetPrompt(&ok);
  SendMessageA(pane.hwnd(), WM_CONTEXTMENU, 0, MAKELPARAM(led.x, led.y));
  // Without pumping, the posted request would not yet be in the parent's list.
  Pump();
  EXPECT_EQ(*state & 1, 0);
  EXPECT_FALSE(menuOpened);
  EXPECT_EQ(parent.got, (std::vector<Message>{{1031, 0, 0}, {1029, 19, 4}}));  // the make-static request is posted

  // The same point once X is static opens the menu.
  SendMessageA(pane.hwnd(), WM_CONTEXTMENU, 0, MAKELPARAM(led.x, led.y));
  EXPECT_TRUE(menuOpened);
  // Both prompts are locals and the pane outlives them, so its pointer is cleared first.
  pane.SetPrompt(nullptr);
}

TEST_F(Preview, MenuOffersTheZoomsAndTheOptions) {
  Open(1);
  pane.SetZoom(2);
  std::string sizeMenu;
  UINT fiftyState = 0;
  int handlesChecked = -1;
  // Looks at the menu in the moment it would be shown and then picks command 9. The check mark is
  // therefore read before the choice turns the handles off.
  pane.trackMenu = [&](HMENU menu, POINT) {
    char text[32] = {};
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    sizeMenu = text;
    fiftyState = GetMenuState(GetSubMenu(menu, 0), 3, MF_BYCOMMAND);
    handlesChecked = (GetMenuState(menu, 9, MF_BYCOMMAND) & MF_CHECKED) != 0;
    return 9;  // Show Handles
  };
  POINT p{100, 60};
  ClientToScreen(pane.hwnd(), &p);
  SendMessageA(pane.hwnd(), WM_CONTEXTMENU, 0, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(sizeMenu, "Size...");
  // Command 3 is the zoom now in force, set by SetZoom(2), so it is greyed.
  EXPECT_TRUE(fiftyState & MF_GRAYED);
  EXPECT_EQ(handlesChecked, 1);
  EXPECT_EQ(Options().ShowPIPUI, 0);
  EXPECT_FALSE(pane.HandlesShown());
  EXPECT_EQ(parent.got, (std::vector<Message>{{1025, 0, 4}, {1025, 6, 4}}));

  pane.RunCommand(kPreviewZoom25);
  EXPECT_EQ(pane.GetZoom(), 3);
  // 9 is outside the range of zooms and is ignored, leaving 3.
  pane.SetZoom(9);
  EXPECT_EQ(pane.GetZoom(), 3);
  parent.got.clear();
  pane.RunCommand(kPreviewSyncTimeline);
  // The same message as an Alt+click on the picture.
  EXPECT_EQ(parent.got, (std::vector<Message>{{1029, 1, 6}}));
}

// The transport bar with a clock and a timer the test drives.
struct FakeClock : fxnavigator::Clock {
  int64_t Count() override { return now; }
  // A thousand counts a second, so now is in milliseconds. The tests leave it at 0, and time does
  // not pass unless one changes it.
  int64_t Frequency() override { return 1000; }
  int64_t now = 0;
};
// Starts no real timer: it keeps the interval, and 0 means stopped. The id it returns, 1, is the
// one the playing test sends with WM_TIMER.
struct FakeTimers : fxnavigator::Timers {
  uintptr_t Start(int, int ms) override {
    interval = ms;
    return 1;
  }
  void Kill(uintptr_t) override { interval = 0; }
  int interval = 0;
};

class Bar : public ::testing::Test {
 protected:
  // The clock, timers and key hook are set before the bar's window exists, so nothing reaches the
  // real ones, and a key held on the test machine cannot change a click.
  void SetUp() override {
    Options() = EditorOptions{};
    bar.SetClock(&clock);
    bar.SetTimers(&timers);
    bar.keyDown = [](int) { return false; };
    ASSERT_TRUE(bar.CreateIn(parent.hwnd()));
    bar.SetEffect(&wipe.effect);
    MoveWindow(bar.hwnd(), 2, 189, 244, 18, TRUE);
    bar.Refresh(kRefreshTime);
    Pump();
    parent.got.clear();
  }
  void TearDown() override { Options() = EditorOptions{}; }
  std::string Text(int id) {
    char t[64] = {};
    GetDlgItemTextA(bar.hwnd(), id, t, sizeof t);
    return t;
  }
  // Sends what a real button sends its parent, including the button's handle in lParam.
  void Click(int id) { SendMessageA(bar.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(bar.hwnd(), id))); }

  // The bar is declared after the clock and timers it points to, so it is destroyed before them.
  Parent parent;
  Wipe wipe;
  FakeClock clock;
  FakeTimers timers;
  CFxKeyDlg bar;
};

TEST_F(Bar, ShowsTheTimeAndMovesByTheButtons) {
  // The last field counts frames, so frame 15 reads as 15 and a full 30 carries into the seconds.
  EXPECT_EQ(Text(CFxKeyDlg::kIdTime), "00:00:15");
  EXPECT_EQ(Text(CFxKeyDlg::kIdDuration), "00:01:00");  // 30 frames: one second
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(bar.hwnd(), CFxKeyDlg::kIdSlider)));
  Click(CFxKeyDlg::kIdNext);
  EXPECT_EQ(wipe.effect.GetCurrentFrame(), 16);
  Click(CFxKeyDlg::kIdLast);
  // Frames count from 0, so the last of 30 is 29.
  EXPECT_EQ(wipe.effect.GetCurrentFrame(), 29);
  EXPECT_EQ(Text(CFxKeyDlg::kIdTime), "00:00:29");
  Click(CFxKeyDlg::kIdFirst);
  EXPECT_EQ(wipe.effect.GetCurrentFrame(), 0);
  // Three clicks, three notices, all alike: the message does not say which button it was.
  EXPECT_EQ(parent.got, (std::vector<Message>(3, Message{1028, 2, 0})));
  // Frame numbers at the editor's option.
  bar.SetTimeInFrames(1);
  EXPECT_EQ(Text(CFxKeyDlg::kIdTime), "0");
  EXPECT_EQ(Text(CFxKeyDlg::kIdDuration), "30");
}

// Setting the text is enough; no Enter or button follows. Five seconds at 30 frames are 150,
// beyond the end, so the position stops at 29 and the parent is still told.
TEST_F(Bar, TypedTimeBeyondTheEndGoesToTheLastFrame) {
  SetDlgItemTextA(bar.hwnd(), CFxKeyDlg::kIdTime, "00:05:00");
  EXPECT_EQ(wipe.effect.GetCurrentFrame(), 29);
  EXPECT_EQ(parent.got.back(), (Message{1028, 2, 0}));
  SetDlgItemTextA(bar.hwnd(), CFxKeyDlg::kIdTime, "00:00:07");
  EXPECT_EQ(wipe.effect.GetCurrentFrame(), 7);
}

// One tick from frame 29 passes the end and comes to rest on frame 1, with the phase now 1. It
// sends two notices, and the time text shows the new frame.
TEST_F(Bar, PlayingFromTheLastFrameWrapsToZeroAndFlipsThePhase) {
  Click(CFxKeyDlg::kIdLast);
  bar.SetPlaying(1);
  EXPECT_EQ(timers.interval, 65);
  EXPECT_EQ(Transport().playing, 1);
  parent.got.clear();
  SendMessageA(bar.hwnd(), WM_TIMER, 1, 0);
  EXPECT_EQ(bar.model().Phase(), 1);
  EXPECT_EQ(wipe.effect.GetCurrentFrame(), 1);
  EXPECT_EQ(parent.got, (std::vector<Message>(2, Message{1028, 2, 0})));
  EXPECT_EQ(Text(CFxKeyDlg::kIdTime), "00:00:01");
  // A second start must not start another timer; -1 stops playback, kills the timer and clears the
  // shared playing flag.
  bar.SetPlaying(1);  // already playing: nothing
  EXPECT_EQ(timers.interval, 65);
  bar.SetPlaying(-1);
  EXPECT_EQ(timers.interval, 0);
  EXPECT_EQ(Transport().playing, 0);
}

// Both panes in a test parent, saved for a person to judge
// (FX_WIPE_PREVIEW_PICTURE names the file).
TEST(PreviewPicture, PreviewWithHandlesAndTransportBar) {
  Options() = EditorOptions{};
  Options().ShowSafe = 1;
  Parent parent;
  Wipe wipe;
  wipe.SetInt(kMode, 1);
  wipe.SetDouble(kMaskX, 0.15);
  wipe.SetDouble(kMaskY, -0.1);
  wipe.SetDouble(kMaskScale, 55);
  CFxPreviewDlg pane;
  pane.SetPreviewRect(2, 2, 244, 184);
  pane.SetEffect(&wipe.effect);
  ASSERT_TRUE(pane.CreateIn(parent.hwnd()));
  CFxKeyDlg bar;
  ASSERT_TRUE(bar.CreateIn(parent.hwnd()));
  bar.SetEffect(&wipe.effect);
  MoveWindow(bar.hwnd(), 2, 189, 244, 18, TRUE);
  bar.Refresh(kRefreshTime);
  pane.Refresh(kRefreshSelection);
  Pump();
  // Paints the parent and its children at once, so the picture does not depend on when Windows
  // would send the paint messages.
  RedrawWindow(parent.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(300);
  Pump();
  const char* out = std::getenv("FX_WIPE_PREVIEW_PICTURE");
  // An empty variable counts as unset and gives the default path.
  const std::string path = out && *out ? out : "test_output/wipe_preview.png";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  EXPECT_TRUE(winui::SaveWindowPicture(parent.hwnd(), path));
  Options() = EditorOptions{};
}

TEST(PreviewLeaks, OpenAndCloseCyclesLeakNoWindowGdiObjectOrMemory) {
  Options() = EditorOptions{};
  Options().ShowSafe = 1;
  Parent parent;
  Wipe wipe;
  wipe.SetInt(kMode, 1);
  // Opens both panes, makes a short drag so that the capture and redraw paths run too, and lets
  // the locals close everything in reverse order. The wipe and the parent live on through all
  // cycles.
  auto cycle = [&] {
    CFxPreviewDlg pane;
    pane.SetPreviewRect(2, 2, 244, 184);
    pane.SetEffect(&wipe.effect);
    ASSERT_TRUE(pane.CreateIn(parent.hwnd()));
    CFxKeyDlg bar;
    ASSERT_TRUE(bar.CreateIn(parent.hwnd()));
    bar.SetEffect(&wipe.effect);
    pane.Refresh(kRefreshValues);
    bar.Refresh(kRefreshTime);
    SendMessageA(pane.hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(122, 92));
    SendMessageA(pane.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(130, 92));
    SendMessageA(pane.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(130, 92));
    Pump();
  };
  cycle();  // the first opening loads what the process keeps
  const winui::LiveCounts before = winui::GetLiveCounts();
  const long blocksBefore = fxtest::LiveAllocations();
  // The system's own count for the process also sees GDI objects that the library does not track.
  // It is compared with at most, since the number may also fall.
  const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 5; ++i) cycle();
  const winui::LiveCounts after = winui::GetLiveCounts();
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_EQ(after.gdi_objects, before.gdi_objects);
  EXPECT_EQ(fxtest::LiveAllocations(), blocksBefore);
  EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore);
  Options() = EditorOptions{};
}

}  // namespace
}  // namespace mapwipe
