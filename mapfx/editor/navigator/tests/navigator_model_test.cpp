/*
 * Drives NavigatorModel with a hand-set clock, recorded timers and a view that stores what it is
 * told, against real effect objects. Fixture ties these together; its Tick moves the clock and
 * then calls the model's Tick, so the lag follows from the numbers in the test and nothing waits.
 * As the view notes the effect's state at each notice, tests can check flags that the model
 * changes only for the length of a call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/effect/effect.h"
#include "mapfx/editor/navigator/navigator_model.h"
#include "mapfx/effects/vadororode.h"

namespace fxnavigator {
namespace {

// The effect's frame and flags as they were during the notice; the model may have restored them by
// the time its call returns.
struct Sent {
  unsigned msg;
  intptr_t wp, lp;
  int frame, autoRender, autoUpdate;
};

class FakeView : public NavigatorView {
 public:
  // Holds a reference to the caller's pointer, so that pointer must outlive the view; a null
  // effect is recorded as -1.
  explicit FakeView(CFxEffect*& effect) : effect_(effect) {}
  void NotifyParent(unsigned msg, intptr_t wp, intptr_t lp) override {
    sent.push_back({msg, wp, lp, effect_ ? effect_->GetCurrentFrame() : -1, effect_ ? effect_->GetAutoRender() : -1,
                    effect_ ? effect_->GetAutoUpdate() : -1});
  }
  void SetSliderRange(int last) override { sliderLast = last; }
  void MoveSlider(int frame) override { slider = frame; }
  void SetTimeMode(bool timeCode, int rate) override { modes.push_back({timeCode, rate}); }
  void ShowTimes(const std::string& t, const std::string& d) override { time = t, duration = d; }

  std::vector<Sent> sent;
  int sliderLast = -1, slider = -1;
  std::vector<std::pair<bool, int>> modes;
  std::string time, duration;

 private:
  CFxEffect*& effect_;
};

class FakeClock : public Clock {
 public:
  int64_t Count() override { return now; }
  int64_t Frequency() override { return frequency; }
  int64_t now = 0, frequency = 1000;
};

class FakeTimers : public Timers {
 public:
  uintptr_t Start(int id, int ms) override {
    started.push_back({id, ms});
    return ++next;
  }
  void Kill(uintptr_t id) override { killed.push_back(id); }
  std::vector<std::pair<int, int>> started;
  std::vector<uintptr_t> killed;
  uintptr_t next = 100;
};

// A navigator bound to an effect of 100 frames at 30 frames per second.
struct Fixture {
  // `base` is declared before `effect`, so its address can be used here. The frame count and
  // progress are set before SetEffect, which reads them to place the slider.
  explicit Fixture(CFxEffect* e = nullptr, int frames = 100, int rate = 30) : effect(e ? e : &base) {
    effect->SetFrameCount(frames);
    effect->SetFrameRate(rate);
    effect->SetProgress(0);
    // SetEffect sends nothing to the parent, so `sent` starts empty and tests can count from zero.
    model.SetEffect(effect, true);
  }
  // Advances the clock by `ms` and ticks.
  void Tick(int64_t ms) {
    clock.now += ms;
    model.Tick();
  }
  std::vector<Sent> FrameMessages() const {
    std::vector<Sent> out;
    for (const Sent& s : view.sent)
      if (s.msg == kMsgFrameChanged) out.push_back(s);
    return out;
  }

  CFxEffect base;
  CFxEffect* effect;
  FakeView view{effect};
  FakeClock clock;
  FakeTimers timers;
  // Declared last, since it keeps references to the three fakes.
  NavigatorModel model{view, clock, timers};
};

TEST(Navigator, BindsToTheEffectsFramesAndProgress) {
  CFxEffect e;
  e.SetFrameCount(11);
  e.SetProgress(0.6);
  CFxEffect* bound = &e;
  FakeView view{bound};
  FakeClock clock;
  FakeTimers timers;
  NavigatorModel m(view, clock, timers);
  m.SetEffect(nullptr, true);
  EXPECT_EQ(m.Effect(), nullptr);
  m.SetEffect(&e, false);  // no window yet: only stored
  EXPECT_EQ(view.sliderLast, -1);
  m.SetEffect(&e, true);
  EXPECT_EQ(view.sliderLast, 10);
  // 0.6 x 10, the last frame and not the count.
  EXPECT_EQ(m.CurrentFrame(), 6);
  EXPECT_EQ(view.slider, 6);
}

TEST(Navigator, TypedTimeBeyondTheEndGoesToTheLastFrame) {
  Fixture f;
  // One second and 5 frames at 30 per second: 30 + 5 = 35.
  f.model.TimeEdited("00:01:05");
  EXPECT_EQ(f.effect->GetCurrentFrame(), 35);
  EXPECT_EQ(f.view.slider, 35);
  f.model.TimeEdited("09:00:00");
  EXPECT_EQ(f.effect->GetCurrentFrame(), 99);
  EXPECT_EQ(f.model.CurrentFrame(), 99);
  ASSERT_EQ(f.view.sent.size(), 2u);
  EXPECT_EQ(f.view.sent[1].msg, kMsgFrameChanged);
  EXPECT_EQ(f.view.sent[1].wp, 2);
  EXPECT_EQ(f.view.sent[1].lp, 0);
  f.model.TimeEdited("00:01");  // incomplete: nothing
  EXPECT_EQ(f.view.sent.size(), 2u);
  EXPECT_EQ(f.effect->GetCurrentFrame(), 99);
}

TEST(Navigator, ReadOutFollowsTheTimeDisplayWord) {
  Fixture f(nullptr, 1600, 25);
  // At 25 per second 1512 is 60 s (1500 frames) and 12 frames, and 1600 is 64 s.
  f.effect->SetCurrentFrame(1512);
  f.model.Refresh(kMsgFrameChanged);
  EXPECT_EQ(f.view.time, "01:00:12");
  EXPECT_EQ(f.view.duration, "01:04:00");
  EXPECT_TRUE(f.view.modes.empty());  // starts in time code
  f.effect->timeDisplay = 1;
  f.model.UpdateTimeText();
  EXPECT_EQ(f.view.time, "1512");
  EXPECT_EQ(f.view.duration, "1600");
  ASSERT_EQ(f.view.modes.size(), 1u);
  EXPECT_FALSE(f.view.modes[0].first);
  f.model.TimeEdited("700");
  EXPECT_EQ(f.effect->GetCurrentFrame(), 700);
  f.effect->timeDisplay = 0;
  f.effect->SetFrameRate(0);  // guarded, never divides by zero
  f.model.Refresh(kMsgKeysChanged);
  // Rate 0 is read as 30, so frame 700 is 23 s (690 frames) and 10 frames.
  EXPECT_EQ(f.view.modes.back(), std::make_pair(true, 30));
  EXPECT_EQ(f.view.time, "00:23:10");
  f.effect->SetCurrentFrame(5);
  f.model.Refresh(kMsgKeysChanged + 1);  // other reasons do nothing
  EXPECT_EQ(f.view.time, "00:23:10");
}

TEST(Navigator, StepsStayWithinTheClip) {
  Fixture f(nullptr, 5);
  const struct {
    void (NavigatorModel::*step)();
    int from, to;
  } cases[] = {
      {&NavigatorModel::PreviousFrame, 0, 0}, {&NavigatorModel::PreviousFrame, 3, 2},
      {&NavigatorModel::NextFrame, 4, 4},     {&NavigatorModel::NextFrame, 1, 2},
      {&NavigatorModel::FirstFrame, 3, 0},    {&NavigatorModel::LastFrame, 1, 4},
  };
  for (const auto& c : cases) {
    // The first case starts where the model already is, so SliderMoved sends nothing there; the
    // step itself still notifies, as GoTo reports even an unchanged frame.
    f.model.SliderMoved(c.from);
    (f.model.*c.step)();
    EXPECT_EQ(f.model.CurrentFrame(), c.to) << c.from;
    EXPECT_EQ(f.effect->GetCurrentFrame(), c.to);
    EXPECT_EQ(f.view.slider, c.to);
    EXPECT_EQ(f.view.sent.back().msg, kMsgFrameChanged);
  }
  f.model.SliderMoved(0);
  EXPECT_EQ(f.effect->GetCurrentFrame(), 0);
  const size_t before = f.view.sent.size();
  f.model.SliderMoved(f.model.CurrentFrame());  // unchanged: nothing
  EXPECT_EQ(f.view.sent.size(), before);
  Fixture two(nullptr, 2);
  two.model.LastFrame();
  EXPECT_EQ(two.model.CurrentFrame(), 1);
}

TEST(Navigator, PlayStartsFromTheOptionsAndTheHeldKeys) {
  // Expected values are the inverse of the three options, each flipped by its key: noSource 1
  // gives source 0, and Shift makes it 1.
  const struct {
    int noUI, noSource, drop;
    ModifierKeys keys;
    bool shortcut;
    int controls, source, keepAll;
  } cases[] = {
      {0, 0, 0, {}, false, 1, 1, 1},
      {1, 1, 1, {}, false, 0, 0, 0},
      {0, 0, 0, {true, false, false}, false, 0, 1, 1},  // Alt on the play button toggles
      {0, 0, 0, {true, false, false}, true, 1, 1, 1},   // Alt+X does not
      {1, 0, 0, {true, false, false}, false, 1, 1, 1},
      {0, 0, 0, {false, true, false}, false, 1, 0, 1},
      {0, 1, 1, {false, true, true}, false, 1, 1, 1},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.effect->PreviewNoUpdateUI = c.noUI;
    f.effect->PreviewNoUpdateSource = c.noSource;
    f.effect->PreviewDropFrame = c.drop;
    f.model.Play(1, c.keys, c.shortcut);
    EXPECT_EQ(f.model.UpdateControls(), c.controls);
    EXPECT_EQ(f.model.UpdateSource(), c.source);
    EXPECT_EQ(f.model.KeepAllFrames(), c.keepAll);
  }
}

TEST(Navigator, PlayTimerRunsAt30FramesForARateOutsideTheRange) {
  // 0 and 75 lie outside the accepted rates and fall back to 30, so the same interval is expected
  // for each.
  for (int rate : {0, 75, 30}) {
    Fixture f(nullptr, 100, rate);
    f.model.Play(1, {}, false);
    ASSERT_EQ(f.timers.started.size(), 1u);
    EXPECT_EQ(f.timers.started[0], std::make_pair(1, 65)) << rate;
    EXPECT_EQ(f.model.TimerID(), 101u);
    // Ticks move on at any rate.
    f.Tick(0);
    f.Tick(65);
    EXPECT_EQ(f.model.CurrentFrame(), 4) << rate;
    f.model.Play(0, {}, false);
    EXPECT_EQ(f.timers.killed, std::vector<uintptr_t>{101});
    EXPECT_EQ(f.model.TimerID(), 0u);
    EXPECT_EQ(f.view.sent.back().msg, kMsgFrameChanged);
    EXPECT_EQ(f.view.sent.back().lp, 0);
    const int frame = f.model.CurrentFrame();
    f.Tick(65);  // stopped: ticks only count
    EXPECT_EQ(f.model.CurrentFrame(), frame);
  }
}

TEST(Navigator, PlayFallingBehindSkipsOddTicks) {
  Fixture f;
  // The lag counted in frames: 0 less 2 shown is -2, plus 30 is 28, less 2 is 26, well over the 6
  // beyond which odd ticks are left out.
  f.model.Play(1, {}, false);
  f.Tick(0);     // odd, on time: frames 1 and 2
  f.Tick(1000);  // a second late: frames 3 and 4, still far behind
  EXPECT_EQ(f.model.CurrentFrame(), 4);
  EXPECT_GT(f.model.Lag(), 6.0 / 30);
  const size_t sent = f.view.sent.size();
  f.Tick(0);  // odd and behind: left out
  EXPECT_EQ(f.model.CurrentFrame(), 4);
  EXPECT_EQ(f.view.sent.size(), sent);
  f.Tick(0);  // even: shown
  EXPECT_EQ(f.model.CurrentFrame(), 6);
  // Keeping every frame, nothing is dropped.
  EXPECT_GT(f.model.Lag(), 9.0 / 30);
}

TEST(Navigator, DroppingJumpsTwoFramesAtATimeUntilAtMostNineBehind) {
  Fixture f;
  f.effect->PreviewDropFrame = 1;
  f.model.Play(1, {}, false);
  f.Tick(0);
  // In frames, 26 behind less 18 dropped leaves 8, between the 7 and 9 checked below; the shown
  // frame 4 plus 18 gives 22.
  f.Tick(1000);
  // 1 s late after frames 3 and 4: 0.8667 s behind, nine pairs take it to 0.2667 s.
  EXPECT_EQ(f.model.CurrentFrame(), 22);
  EXPECT_LE(f.model.Lag(), 9.0 / 30 + 1e-12);
  EXPECT_GT(f.model.Lag(), 7.0 / 30);
  // Dropped frames are not shown: the last frame told is 4.
  EXPECT_EQ(f.FrameMessages().back().frame, 4);
}

TEST(Navigator, DroppingPastTheEndWrapsToFrameZeroOnce) {
  Fixture f(nullptr, 6);
  f.effect->PreviewDropFrame = 1;
  f.model.Play(1, {}, false);
  f.Tick(0);
  f.Tick(1000);
  // Frames 0..5 loop; 4 + 18 dropped lands on frame 4 after passing frame 0.
  EXPECT_EQ(f.model.CurrentFrame(), (4 + 18) % 6);
  // Going from 4 to 22 passes frame 0 at 6, 12 and 18, yet DropFrames sends a single notice for
  // it, after those of the shown frames.
  const auto told = f.FrameMessages();
  EXPECT_EQ(told.back().frame, 0);
}

TEST(Navigator, HugeFrameRateDoesNotStallTheDrop) {
  Fixture f(nullptr, 100, 2000000000);
  f.effect->PreviewDropFrame = 1;
  f.model.Play(1, {}, false);
  f.Tick(0);
  // One late second is 2000000000 frames, about 1000000000 pairs; DropFrames finds the count by
  // division, where walking the pairs would stall.
  f.Tick(1000);
  const double frame = 1.0 / 2000000000;
  EXPECT_LE(f.model.Lag(), 9 * frame * (1 + 1e-6));
  EXPECT_GE(f.model.CurrentFrame(), 0);
  EXPECT_LT(f.model.CurrentFrame(), 100);
}

TEST(Navigator, WrapTogglesTheLoopParityAndRestartsTheTickCount) {
  Fixture f(nullptr, 3);
  f.model.Play(1, {}, false);
  f.Tick(0);  // frames 1, 2
  EXPECT_EQ(f.model.LoopParity(), 0);
  EXPECT_EQ(f.model.TickCount(), 1);
  f.Tick(0);  // frame 0 (wrap), then 1
  EXPECT_EQ(f.model.CurrentFrame(), 1);
  EXPECT_EQ(f.model.LoopParity(), 1);
  // The count went to 2 at the start of this tick and back to 0 at the wrap.
  EXPECT_EQ(f.model.TickCount(), 0);
}

TEST(Navigator, ControlsNotFollowingKeepAutoUpdateOffForTheTick) {
  Fixture f;
  f.effect->PreviewNoUpdateUI = 1;
  f.model.Play(1, {}, false);
  f.Tick(0);
  // Auto-update is off only inside the tick, so the recorded values are 0 while the effect itself
  // is back at 1 afterwards.
  for (const Sent& s : f.FrameMessages()) {
    EXPECT_EQ(s.lp, 1);
    EXPECT_EQ(s.autoUpdate, 0);
  }
  EXPECT_EQ(f.effect->GetAutoUpdate(), 1);
}

// Frames told to the editor during a late play without source updates:
// with the auto-render flag set the host delivers the source frame.
std::vector<Sent> LatePlay(CFxEffect* e) {
  // With null the fixture plays its own plain effect.
  Fixture f(e);
  f.effect->PreviewNoUpdateSource = 1;
  f.model.Play(1, {}, false);
  f.Tick(0);
  // 150 ms are 4.5 frames at 30 per second, more than the 2 a tick can show, so the lag grows.
  for (int i = 0; i < 6; ++i) f.Tick(150);
  EXPECT_EQ(f.effect->GetAutoRender(), 1);
  return f.FrameMessages();
}

TEST(Navigator, VadorOrodeFetchesEverySourceFrameWhilePlaying) {
  fxeffects::CFxMB lag;
  const auto told = LatePlay(&lag);
  // For this effect the seven ticks show 2, 2, 2, 1, 0, 1 and 0 frames, 8 in all: once far enough
  // behind, it gets one frame per even tick and the odd ticks are left out.
  ASSERT_GE(told.size(), 8u);
  // PreviewNoUpdateSource is set, but Tick turns source updates on again for an effect that needs
  // every frame.
  for (const Sent& s : told) EXPECT_EQ(s.autoRender, 1) << s.frame;
  for (const Sent& s : LatePlay(nullptr)) EXPECT_EQ(s.autoRender, 0) << s.frame;
}

TEST(Navigator, LateFramesOfOneParitySkipTheirSource) {
  Fixture f;
  f.model.Play(1, {}, false);
  f.Tick(0);
  f.Tick(1000);  // 0.9 s behind after the first frame of this tick
  // Loop parity 0: the second frame of a tick skips its source, the first does not.
  const auto told = f.FrameMessages();
  ASSERT_EQ(told.size(), 4u);
  EXPECT_EQ(told[2].autoRender, 1);
  EXPECT_EQ(told[3].autoRender, 0);
  EXPECT_EQ(f.effect->GetAutoRender(), 1);
}

TEST(Navigator, KeyButtonsMoveTheCurrentKeyAndTellTheEditor) {
  fxeffects::CFxMB effect;  // parameter 1 is keyable
  Fixture f(&effect);
  f.effect->SetKeyMode(1, 3);  // keyframed
  f.effect->SelectParam(1);
  // Counted after the key mode is set, so keys that the mode itself makes are included.
  const int keys = f.effect->GetKeyCount(1);
  f.effect->SetProgress(0.5);
  f.model.AddKey();
  EXPECT_EQ(f.effect->GetKeyCount(1), keys + 1);
  f.effect->SetProgress(0.25);
  f.model.AddKey();
  ASSERT_EQ(f.effect->GetKeyCount(1), keys + 2);
  // There are keys + 2 keys by now, so the last index is keys + 1.
  const int last = keys + 1;
  f.effect->SetCurrentKey(1, 0);
  const struct {
    void (NavigatorModel::*step)();
    int key;
  } steps[] = {
      {&NavigatorModel::PreviousKey, 0}, {&NavigatorModel::NextKey, 1}, {&NavigatorModel::NextKey, 2},
      {&NavigatorModel::PreviousKey, 1},
  };
  for (const auto& s : steps) {
    (f.model.*s.step)();
    EXPECT_EQ(f.effect->GetCurrentKey(1), s.key);
  }
  f.effect->SetCurrentKey(1, last);
  f.model.NextKey();  // the last key stays
  EXPECT_EQ(f.effect->GetCurrentKey(1), last);
  f.model.DeleteKey();
  EXPECT_EQ(f.effect->GetKeyCount(1), keys + 1);
  // Two adds, four steps, one NextKey at the end and one delete; moves that change nothing notify
  // too.
  ASSERT_EQ(f.view.sent.size(), 8u);
  for (const Sent& s : f.view.sent) {
    EXPECT_EQ(s.msg, kMsgKeysChanged);
    EXPECT_EQ(s.wp, 2);
    EXPECT_EQ(s.lp, 0);
  }
}

TEST(Navigator, TooltipsFollowTheOption) {
  Fixture f;
  bool active = true;
  // The model starts with tooltips taken as shown, which matches the effect's initial option.
  EXPECT_FALSE(f.model.TooltipsChanged(active));
  f.effect->Tooltips = 0;
  ASSERT_TRUE(f.model.TooltipsChanged(active));
  EXPECT_FALSE(active);
  EXPECT_FALSE(f.model.TooltipsChanged(active));
}

}  // namespace
}  // namespace fxnavigator
