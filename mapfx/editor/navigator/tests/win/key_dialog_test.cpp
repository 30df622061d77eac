// The navigator and the key dialogs driven by their messages.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "mapfx/core/effect/effect.h"
#include "mapfx/editor/navigator/time_code.h"
#include "mapfx/editor/navigator/win/key_dialog.h"
#include "mapfx/effects/vadororode.h"
#include "platform/base/prompt.h"
#include "platform/winui/window_picture.h"
#include "platform/winui/tests/win/pump.h"

namespace {

using fxnavigator::kMsgFrameChanged;
using fxnavigator::kMsgKeyCommand;
using fxnavigator::kMsgWindowCommand;

using winui::testing::Pump;

// Reads the window's own style bit. IsWindowVisible would also ask the parents and answer false
// for every control while the host is hidden.
bool Shown(HWND w) { return (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0; }

struct Told {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  int autoRender;  // the effect's flag while the editor handles the message
};

// The editor window's stand-in: remembers what the navigator tells it.
// Hidden unless a picture is taken (Wine is slow to destroy a shown one).
class Host : public winui::Window {
 public:
  Host() {
    const UINT reports[] = {kMsgFrameChanged, kMsgKeyCommand, kMsgWindowCommand, fxnavigator::kMsgKeysChanged};
    for (UINT m : reports)
      OnMessage(m, [this, m](WPARAM w, LPARAM l) {
        // The flag is sampled here, during the send, because a value read after the tick could
        // differ; -1 stands for no effect. The comma expression stores the report and then answers
        // 1.
        return told.push_back({m, w, l, effect ? effect->GetAutoRender() : -1}), LRESULT{1};
      });
    CreateEx(0, "", "Navigator", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 280, 110, nullptr, 0);
  }
  std::vector<Told> told;
  CFxEffect* effect = nullptr;
};

// Counts 1000 to the second, so one count is a millisecond and time moves only when a test changes
// now.
class FakeClock : public fxnavigator::Clock {
 public:
  int64_t Count() override { return now; }
  int64_t Frequency() override { return 1000; }
  int64_t now = 0;
};

// Starts no real timer: it keeps the intervals asked for and counts the kills. The id comes back
// as the handle, and ticks are sent by Navigator::Tick.
class FakeTimers : public fxnavigator::Timers {
 public:
  uintptr_t Start(int id, int ms) override {
    started.push_back(ms);
    return static_cast<uintptr_t>(id);
  }
  void Kill(uintptr_t) override { ++killed; }
  std::vector<int> started;
  int killed = 0;
};

class NoKeysEffect : public CFxEffect {
 public:
  int CanKeyframe() override { return 0; }
};

// A navigator inside a hidden host, wired to the fake clock and timers. Messages are sent and not
// posted, so their effect can be checked as soon as a helper returns.
struct Navigator {
  explicit Navigator(CFxEffect* e = nullptr, int frames = 100, int rate = 30) : effect(e ? e : &own) {
    effect->SetFrameCount(frames);
    effect->SetFrameRate(rate);
    effect->SetProgress(0);
    nav.SetClock(&clock);
    nav.SetTimers(&timers);
    nav.keyDown = [this](int vk) { return vk == VK_MENU && alt; };
    host.effect = effect;
    // The effect must be set before Create: OnInit lays out the controls by it, and its fallback
    // looks for a CFxDialog as parent, which Host is not.
    nav.SetEffect(effect);
    created = nav.Create(host.hwnd());
  }
  void Command(int id, int code = BN_CLICKED) {
    // This delivers the notification alone and leaves a picture button's check as it was; Press
    // goes through the button itself, which flips the check.
    SendMessageA(nav.hwnd(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(nav.Item(id)));
  }
  void Tick(int64_t ms) {
    // The clock moves first, so the tick already sees the time that has passed.
    clock.now += ms;
    SendMessageA(nav.hwnd(), WM_TIMER, 1, 0);
  }
  std::string TextOf(int id) const {
    char text[64] = {};
    GetDlgItemTextA(nav.hwnd(), id, text, sizeof text);
    return text;
  }
  int SliderPos() const { return static_cast<int>(SendDlgItemMessageA(nav.hwnd(), CFxKeyDlg::kIdSlider, TBM_GETPOS, 0, 0)); }
  // Presses a picture button as the mouse does.
  void Press(int id) {
    SendDlgItemMessageA(nav.hwnd(), id, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendDlgItemMessageA(nav.hwnd(), id, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    Pump();
  }

  // Members are destroyed in reverse order, so nav goes first, while the effect, the host window
  // and the fake timers its destructor may still need are alive.
  CFxEffect own;
  CFxEffect* effect;
  Host host;
  FakeClock clock;
  FakeTimers timers;
  bool alt = false;
  CFxKeyDlg nav;
  int created = 0;
};

TEST(KeyDialog, TypedTimeCodeGoesToItsFrameAndBeyondTheEndToTheLast) {
  Navigator n;
  ASSERT_EQ(n.created, 1);
  EXPECT_EQ(n.nav.Create(n.host.hwnd()), 0);  // once only
  // Setting the text raises EN_CHANGE just as typing does. At 30 the text means 1 x 30 + 5 = 35.
  SetDlgItemTextA(n.nav.hwnd(), CFxKeyDlg::kIdTime, "00:01:05");
  EXPECT_EQ(n.effect->GetCurrentFrame(), 35);
  EXPECT_EQ(n.SliderPos(), 35);
  ASSERT_FALSE(n.host.told.empty());
  EXPECT_EQ(n.host.told.back().msg, kMsgFrameChanged);
  EXPECT_EQ(n.host.told.back().wp, 2u);
  EXPECT_EQ(n.host.told.back().lp, 0);
  // Ten minutes at 30 are frame 18000, cut to the last of 100 frames.
  SetDlgItemTextA(n.nav.hwnd(), CFxKeyDlg::kIdTime, "10:00:00");
  EXPECT_EQ(n.effect->GetCurrentFrame(), 99);
  EXPECT_EQ(n.SliderPos(), 99);
  // The read-out writes its own field without moving the frame.
  const size_t told = n.host.told.size();
  // At 25, 1600 frames are 64 seconds, so the duration reads 01:04:00, and frame 1512 is 60
  // seconds and 12 frames.
  n.effect->SetFrameRate(25);
  n.effect->SetFrameCount(1600);
  n.effect->SetCurrentFrame(1512);
  n.nav.SetEffect(n.effect);
  n.nav.Refresh(kMsgFrameChanged);
  EXPECT_EQ(n.TextOf(CFxKeyDlg::kIdTime), "01:00:12");
  EXPECT_EQ(n.TextOf(CFxKeyDlg::kIdDuration), "01:04:00");
  EXPECT_EQ(n.host.told.size(), told);
  EXPECT_EQ(n.effect->GetCurrentFrame(), 1512);
}

TEST(KeyDialog, FrameNumbersFollowTheTimeDisplayWord) {
  Navigator n(nullptr, 100, 0);  // a rate of 0 never divides
  n.effect->timeDisplay = 1;
  n.nav.UpdateTimeText();
  EXPECT_EQ(n.TextOf(CFxKeyDlg::kIdTime), "0");
  EXPECT_EQ(n.TextOf(CFxKeyDlg::kIdDuration), "100");
  SetDlgItemTextA(n.nav.hwnd(), CFxKeyDlg::kIdTime, "250");
  EXPECT_EQ(n.effect->GetCurrentFrame(), 99);
  // Back in time code mode, frame 99 at the guarded rate of 30 is 3 seconds and 9 frames.
  n.effect->timeDisplay = 0;
  n.nav.Refresh(kMsgFrameChanged);
  EXPECT_EQ(n.TextOf(CFxKeyDlg::kIdTime), "00:03:09");
}

TEST(KeyDialog, TransportButtonsMoveTheFrame) {
  Navigator n(nullptr, 10);
  const struct {
    int id, frame;
  } steps[] = {
      {CFxKeyDlg::kIdPrevious, 0}, {CFxKeyDlg::kIdNext, 1}, {CFxKeyDlg::kIdLast, 9},
      {CFxKeyDlg::kIdNext, 9},     {CFxKeyDlg::kIdFirst, 0},
  };
  // The steps build on each other: Previous at frame 0 and Next at frame 9 must stay where they
  // are.
  for (const auto& s : steps) {
    n.Command(s.id);
    EXPECT_EQ(n.effect->GetCurrentFrame(), s.frame) << s.id;
    EXPECT_EQ(n.SliderPos(), s.frame) << s.id;
  }
  // TBM_SETPOS sends the parent no notification, so the scroll message that a drag would cause is
  // sent by hand.
  SendDlgItemMessageA(n.nav.hwnd(), CFxKeyDlg::kIdSlider, TBM_SETPOS, TRUE, 6);
  SendMessageA(n.nav.hwnd(), WM_HSCROLL, TB_THUMBTRACK, reinterpret_cast<LPARAM>(n.nav.Item(CFxKeyDlg::kIdSlider)));
  EXPECT_EQ(n.effect->GetCurrentFrame(), 6);
  EXPECT_EQ(n.TextOf(CFxKeyDlg::kIdTime), "00:00:06");
}

TEST(KeyDialog, AltOnThePlayButtonTogglesUpdatingButAltXDoesNot) {
  Navigator n;
  n.alt = true;
  n.Command(CFxKeyDlg::kIdPlayShortcut);
  EXPECT_EQ(n.nav.model().Playing(), 1);
  EXPECT_EQ(n.nav.model().UpdateControls(), 1);
  // SetPlaying clears the check and stops the timer, so the press that follows starts from a
  // stopped preview, with Alt still held down.
  n.nav.SetPlaying(0);
  EXPECT_EQ(n.nav.model().Playing(), 0);
  EXPECT_EQ(n.timers.killed, 1);
  n.Press(CFxKeyDlg::kIdPlay);
  EXPECT_EQ(n.nav.model().Playing(), 1);
  EXPECT_EQ(n.nav.model().UpdateControls(), 0);
  n.Tick(0);
  EXPECT_EQ(n.host.told.back().lp, 1);  // the controls are not being updated
  n.nav.SetPlaying(1);                  // unchanged: nothing
  // One start came from the shortcut and one from the press; the repeated SetPlaying(1) must not
  // add a third.
  EXPECT_EQ(n.timers.started.size(), 2u);
  n.nav.SetPlaying(-1);
  EXPECT_EQ(n.nav.model().Playing(), 0);
}

TEST(KeyDialog, PlayTicksAtTwoFramesAndSkipsOddTicksWhenBehind) {
  // Both rates are outside 1..60, so the timer falls back to 30 and its 65 ms.
  for (int rate : {0, 75}) {
    Navigator n(nullptr, 100, rate);
    n.nav.SetPlaying(1);
    ASSERT_EQ(n.timers.started, std::vector<int>{65}) << rate;
  }
  Navigator n;
  n.effect->PreviewDropFrame = 1;
  n.nav.SetPlaying(1);
  n.Tick(0);
  EXPECT_EQ(n.effect->GetCurrentFrame(), 2);
  n.Tick(200);  // on time again: 2 frames
  EXPECT_EQ(n.effect->GetCurrentFrame(), 4);
  n.Tick(1000);  // odd and far behind: left out
  EXPECT_EQ(n.nav.model().CurrentFrame(), 4);
  n.Tick(0);  // two frames shown, then pairs dropped until 9 frames behind at most
  // Lag is in seconds: 9 frames at 30 are 0.3, and the small addition allows for rounding.
  EXPECT_LE(n.nav.model().Lag(), 9.0 / 30 + 1e-12);
  // Frames advance in pairs from 4. Showing one pair would end at 6, so a higher frame proves that
  // at least one more pair was passed over.
  EXPECT_EQ((n.nav.model().CurrentFrame() - 4) % 2, 0);
  EXPECT_GT(n.nav.model().CurrentFrame(), 6);
  EXPECT_EQ(n.TextOf(CFxKeyDlg::kIdTime), fxnavigator::TimeCodeText(n.nav.model().CurrentFrame(), 30));
}

TEST(KeyDialog, VadorOrodeFetchesEverySourceFrameWhilePlaying) {
  // Declared before the navigator, which keeps a pointer to it and so must be destroyed first.
  fxeffects::CFxMB lag;
  Navigator n(&lag);
  lag.PreviewNoUpdateSource = 1;
  n.nav.SetPlaying(1);
  n.Tick(0);
  // Each tick covers two frames, about 67 ms at 30, but 150 ms pass, so the delay grows by some 83
  // ms a tick.
  for (int i = 0; i < 5; ++i) n.Tick(150);  // falling behind
  int frames = 0;
  for (const Told& t : n.host.told)
    if (t.msg == kMsgFrameChanged && t.lp == 0) {
      ++frames;
      EXPECT_EQ(t.autoRender, 1);
    }
  // Only six ticks were sent, so 8 reports mean that some ticks told the editor of more than one
  // frame.
  EXPECT_GE(frames, 8);
}

TEST(KeyDialog, ButtonsTellTheEditor) {
  Navigator n;
  // A real press is needed here, since the message carries the button's check, which the mouse
  // click turns on.
  n.Press(CFxKeyDlg::kIdKeyframes);
  ASSERT_FALSE(n.host.told.empty());
  EXPECT_EQ(n.host.told.back().msg, kMsgWindowCommand);
  EXPECT_EQ(n.host.told.back().wp, 4u);
  EXPECT_EQ(n.host.told.back().lp, 1);
  // The return value is the check before the call: 1 from the press, then 0 from the line above.
  EXPECT_EQ(n.nav.SetKeyframerCheck(0), 1);
  EXPECT_EQ(n.nav.SetKeyframerCheck(1), 0);
  n.Command(CFxKeyDlg::kIdChangeSpeed);
  EXPECT_EQ(n.host.told.back().msg, kMsgKeyCommand);
  EXPECT_EQ(n.host.told.back().wp, 1u);
  EXPECT_EQ(n.host.told.back().lp, 1);
  EXPECT_EQ(SendMessageA(n.nav.hwnd(), WM_CONTEXTMENU, 0, 0), 0);
}

TEST(KeyDialog, LayoutWidensTheSliderWithoutAKeyframeWindow) {
  const struct {
    bool keys;
    int sliderWidth;
    bool button;
  } cases[] = {{true, 193, true}, {false, 244, false}};
  for (const auto& c : cases) {
    NoKeysEffect noKeys;
    Navigator n(c.keys ? nullptr : &noKeys);
    RECT r;
    GetWindowRect(n.nav.Item(CFxKeyDlg::kIdSlider), &r);
    // Without the keyframe button the slider takes over its 51 pixels: 193 + 51 = 244.
    EXPECT_EQ(r.right - r.left, c.sliderWidth);
    EXPECT_EQ(Shown(n.nav.Item(CFxKeyDlg::kIdKeyframes)), c.button);
    EXPECT_FALSE(Shown(n.nav.Item(CFxKeyDlg::kIdAddKey)));
    GetWindowRect(n.nav.Item(CFxKeyDlg::kIdLast), &r);
    EXPECT_EQ(r.right - r.left, 29);
  }
}

TEST(KeyDialog, OpenAndCloseCyclesLeakNoGdiObject) {
  HANDLE self = GetCurrentProcess();
  { Navigator warm; }
  // The baseline is taken after one navigator has come and gone, so that anything set up once and
  // kept does not count as a leak.
  const winui::LiveCounts before = winui::GetLiveCounts();
  const DWORD gdiBefore = GetGuiResources(self, GR_GDIOBJECTS);
  for (int i = 0; i < 20; ++i) {
    Navigator n;
    // Each navigator is destroyed while playing, so the destructor's timer branch runs too.
    n.nav.SetPlaying(1);
    n.Tick(40);
    Pump();
  }
  Pump();
  const winui::LiveCounts after = winui::GetLiveCounts();
  EXPECT_EQ(after.gdi_objects, before.gdi_objects);
  EXPECT_EQ(after.windows, before.windows);
  // GetGuiResources returns 0 when it fails, and then there is no baseline to compare with.
  if (gdiBefore) {
    EXPECT_LE(GetGuiResources(self, GR_GDIOBJECTS), gdiBefore);
  }
}

TEST(KeyDialog, PictureOfTheNavigator) {
  Navigator n(nullptr, 250, 25);
  // At 25, frame 137 reads 00:05:12 and the 250 frames read 00:10:00.
  n.effect->SetCurrentFrame(137);
  n.nav.Refresh(kMsgFrameChanged);
  n.nav.SetKeyframerCheck(1);
  n.nav.Move(4, 4, 244, 36);  // where and how large the editor shows it
  n.host.Show(SW_SHOWNA);
  Pump();
  RedrawWindow(n.host.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(300);
  Pump();
  const char* out = std::getenv("FX_NAVIGATOR_PICTURE");
  // An unset or empty variable puts the picture in the working directory.
  const std::string path = out && *out ? out : "navigator.png";
  EXPECT_TRUE(winui::SaveWindowPicture(n.host.hwnd(), path));
}

// Runs a modal dialog whose first timer tick types `first` into `edit` and
// presses OK, and whose second types `second` and presses OK again.
struct Typing {
  // A timer callback gets no pointer of the caller's, hence the static state, which allows one run
  // at a time. The step moves on before OK is sent, so a tick arriving meanwhile cannot type the
  // same text again.
  static void CALLBACK Step(HWND, UINT, UINT_PTR, DWORD) {
    if (!running || !running->hwnd() || step > 1) return;
    SetDlgItemTextA(running->hwnd(), field, texts[step++]);
    SendMessageA(running->hwnd(), WM_COMMAND, IDOK, 0);
  }
  static INT_PTR Run(winui::Dialog& dialog, int edit, const char* first, const char* second) {
    running = &dialog, texts[0] = first, texts[1] = second, field = edit, step = 0;
    // With no window the requested id is ignored, so the returned one must be kept for KillTimer.
    // The modal loop of DoModal dispatches the ticks, so the second text must be one the dialog
    // accepts, or nothing would close it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, Step);
    const INT_PTR r = dialog.DoModal(nullptr);
    KillTimer(nullptr, timer);
    running = nullptr;
    return r;
  }
  static inline winui::Dialog* running = nullptr;
  static inline const char* texts[2] = {};
  static inline int field = 0, step = 0;
};

TEST(KeyDialog, KeyDialogsRefuseTextsThatAreNotNumbers) {
  fx::FixedPrompt prompt(fx::PromptAnswer::Ok);
  CFxDlgEnterKey key;
  key.SetPrompt(&prompt);
  key.time = 40;
  // 1259 is the value field. "abc" is refused with a prompt, and the next tick's 12.5 closes the
  // dialog, while the time keeps the 40 it was given.
  EXPECT_EQ(Typing::Run(key, 1259, "abc", "12.5"), IDOK);
  EXPECT_EQ(prompt.asked, 1);  // refused once, the dialog stayed open
  EXPECT_EQ(key.value, 12.5);
  EXPECT_EQ(key.time, 40);

  CFxKeyLineArrDlg line;
  line.SetPrompt(&prompt);
  // The first text is already a number, so the dialog closes at once and the second is not needed.
  EXPECT_EQ(Typing::Run(line, 1273, "2", "2"), IDOK);
  EXPECT_EQ(line.multiply, 2);
  EXPECT_EQ(line.add, 0);
}

}  // namespace
