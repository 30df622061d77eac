// The transport bar's frame buttons, typed times and playback with a clock
// and a timer the test drives, over a wipe effect base of 10 frames at 30
// frames a second.
#include "mapwipe/editor/transport_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapwipe/core/effect.h"
#include "mapwipe/effect/wipe.h"

namespace mapwipe {
namespace {

constexpr unsigned kTimeMsg = 1028;

struct Sent {
  unsigned msg;
  intptr_t wp, lp;
  int frame;       // the effect's current frame when it was sent
  int autoRender;  // and its auto-render flag
  bool operator==(const Sent&) const = default;
};

struct View : TransportView {
  explicit View(CFxEffect& e) : effect(e) {}
  void NotifyParent(unsigned msg, intptr_t wp, intptr_t lp) override {
    sent.push_back({msg, wp, lp, effect.GetCurrentFrame(), effect.GetAutoRender()});
  }
  void SetSliderRange(int last) override { sliderLast = last; }
  void MoveSlider(int frame) override { slider = frame; }
  void SetTimeMode(bool timeCode, int rate) override { modes.push_back({timeCode, rate}); }
  void ShowTimes(const std::string& t, const std::string& d) override {
    time = t;
    duration = d;
  }
  CFxEffect& effect;
  std::vector<Sent> sent;
  int sliderLast = -1, slider = -1;
  std::vector<std::pair<bool, int>> modes;
  std::string time, duration;
};

struct Clock : fxnavigator::Clock {
  int64_t Count() override { return now; }
  int64_t Frequency() override { return 1000; }
  int64_t now = 5000;
};

struct Timers : fxnavigator::Timers {
  uintptr_t Start(int id, int ms) override {
    started.push_back({id, ms});
    return running = 77;
  }
  void Kill(uintptr_t id) override {
    killed.push_back(id);
    running = 0;
  }
  std::vector<std::pair<int, int>> started;
  std::vector<uintptr_t> killed;
  uintptr_t running = 0;
};

class TransportBar : public ::testing::Test {
 protected:
  void SetUp() override {
    Options() = EditorOptions{};
    effect.SetFrameCount(10);
    effect.SetCurrentFrame(0);
    model.SetEffect(&effect);
  }
  void TearDown() override { Options() = EditorOptions{}; }
  // Starts playing at `frame`.
  void PlayFrom(int frame, fxnavigator::ModifierKeys keys = {}) {
    effect.SetCurrentFrame(frame);
    model.Refresh(kTimeMsg);
    model.Play(1, keys, false);
    view.sent.clear();
  }

  CFxEffect effect;
  View view{effect};
  Clock clock;
  Timers timers;
  TransportModel model{view, clock, timers};
};

TEST_F(TransportBar, BindingAndRefreshTakeTheEffectsPosition) {
  TransportModel fresh(view, clock, timers);
  EXPECT_EQ(mapwipe::Transport().playing, 0);
  fresh.SetEffect(&effect);  // from the progress: frame 0
  EXPECT_EQ(fresh.CurrentFrame(), 0);
  effect.SetCurrentFrame(5);
  fresh.SetEffect(&effect);
  EXPECT_EQ(fresh.CurrentFrame(), 5);
  effect.SetCurrentFrame(7);
  fresh.Refresh(1025);  // values: the position stays
  EXPECT_EQ(fresh.CurrentFrame(), 5);
  fresh.Refresh(1026);
  EXPECT_EQ(fresh.CurrentFrame(), 7);
  EXPECT_EQ(view.slider, 7);
  effect.SetCurrentFrame(2);
  fresh.Refresh(1028);
  EXPECT_EQ(fresh.CurrentFrame(), 2);
}

TEST_F(TransportBar, FrameButtonsStopAtTheEnds) {
  EXPECT_EQ(view.sliderLast, 9);
  model.LastFrame();
  EXPECT_EQ(effect.GetCurrentFrame(), 9);
  model.NextFrame();
  EXPECT_EQ(model.CurrentFrame(), 9);
  model.FirstFrame();
  model.PreviousFrame();
  EXPECT_EQ(model.CurrentFrame(), 0);
  EXPECT_EQ(view.slider, 0);
  ASSERT_EQ(view.sent.size(), 4u);  // each button tells the editor, even at an end
  for (const Sent& s : view.sent) EXPECT_EQ(s.msg, kTimeMsg);
  EXPECT_EQ(view.sent[0].wp, 2);
  EXPECT_EQ(view.sent[0].lp, 0);
}

TEST_F(TransportBar, TypedTimeBeyondTheEndGoesToTheLastFrame) {
  struct Case {
    int timeDisplay;  // 0 time code, 1 frame numbers
    const char* text;
    int frame;  // -1: ignored
  };
  const Case cases[] = {
      {0, "00:00:05", 5},  {0, "00:05:00", 9},  {0, "59:59:29", 9}, {0, "00:0", -1}, {0, "0x:00:03", 3},
      {1, "7", 7},         {1, "250", 9},       {1, "-4", 0},       {1, "99999999999", 9},
  };
  for (const Case& c : cases) {
    Options().timeDisplay = c.timeDisplay;
    model.UpdateTimeText();
    effect.SetCurrentFrame(2);
    view.sent.clear();
    model.TimeEdited(c.text);
    EXPECT_EQ(effect.GetCurrentFrame(), c.frame < 0 ? 2 : c.frame) << c.text;
    ASSERT_EQ(view.sent.size(), c.frame < 0 ? 0u : 1u) << c.text;
    if (c.frame >= 0) {
      EXPECT_EQ(view.sent[0], (Sent{kTimeMsg, 2, 0, c.frame, 1})) << c.text;
    }
  }
  model.TimeFieldLeft();
  EXPECT_EQ(view.sent.back(), (Sent{kTimeMsg, 0, 0, 9, 1}));
}

TEST_F(TransportBar, TimeTextFollowsTheProcessWideDisplayWord) {
  effect.SetCurrentFrame(4);
  model.UpdateTimeText();
  EXPECT_TRUE(view.modes.empty());  // starts as time code
  EXPECT_EQ(view.time, "00:00:04");
  EXPECT_EQ(view.duration, "00:00:10");
  Options().timeDisplay = 1;
  model.UpdateTimeText();
  model.UpdateTimeText();
  ASSERT_EQ(view.modes.size(), 1u);  // switched once
  EXPECT_FALSE(view.modes[0].first);
  EXPECT_EQ(view.time, "4");
  EXPECT_EQ(view.duration, "10");
  Options().timeDisplay = 0;
  model.UpdateTimeText();
  EXPECT_EQ(view.modes.back(), (std::pair{true, 30}));
}

TEST_F(TransportBar, PlayingFromTheLastFrameWrapsToZeroAndFlipsThePhase) {
  PlayFrom(9);
  EXPECT_EQ(timers.started, (std::vector<std::pair<int, int>>{{1, 65}}));
  EXPECT_EQ(mapwipe::Transport().playing, 1);
  const long ticksBefore = mapwipe::Transport().frameTicks;
  model.Tick();
  EXPECT_EQ(model.Phase(), 1);
  EXPECT_EQ(model.CurrentFrame(), 1);
  EXPECT_EQ(mapwipe::Transport().frameTicks, ticksBefore + 1);
  // Two frames shown: 0 and 1.
  ASSERT_EQ(view.sent.size(), 2u);
  EXPECT_EQ(view.sent[0], (Sent{kTimeMsg, 2, 0, 0, 1}));
  EXPECT_EQ(view.sent[1], (Sent{kTimeMsg, 2, 0, 1, 1}));
  // Four more ticks reach frame 9; the next wraps again and flips back.
  for (int i = 0; i < 5; ++i) model.Tick();
  EXPECT_EQ(model.CurrentFrame(), 1);
  EXPECT_EQ(model.Phase(), 0);
}

TEST_F(TransportBar, StopKillsTheTimerAndLeavesTheEffectOnTheFrame) {
  PlayFrom(3);
  model.Tick();
  model.Play(0, {}, false);
  EXPECT_EQ(timers.killed, (std::vector<uintptr_t>{77}));
  EXPECT_EQ(model.TimerID(), 0u);
  EXPECT_EQ(mapwipe::Transport().playing, 0);
  EXPECT_EQ(effect.GetCurrentFrame(), 5);
  EXPECT_EQ(view.sent.back(), (Sent{kTimeMsg, 2, 0, 5, 1}));
  // Stopped, a tick only updates the read-out.
  view.sent.clear();
  model.Tick();
  EXPECT_TRUE(view.sent.empty());
  EXPECT_EQ(model.CurrentFrame(), 5);
}

TEST_F(TransportBar, HeldKeysAndOptionsChooseWhatPlaybackUpdates) {
  struct Case {
    int noUi, noSource, drop;
    fxnavigator::ModifierKeys keys;
    bool shortcut;
    int ui, source, every;
  };
  const Case cases[] = {
      {0, 0, 0, {}, false, 1, 1, 1},
      {1, 1, 1, {}, false, 0, 0, 0},
      {0, 0, 0, {true, false, false}, false, 0, 1, 1},
      {0, 0, 0, {true, false, false}, true, 1, 1, 1},  // Alt+X: the Alt is the shortcut's
      {0, 0, 0, {false, true, true}, false, 1, 0, 0},
      {1, 1, 1, {true, true, true}, false, 1, 1, 1},
  };
  for (const Case& c : cases) {
    Options().PreviewNoUpdateUI = c.noUi;
    Options().PreviewNoUpdateSource = c.noSource;
    Options().PreviewDropFrame = c.drop;
    model.Play(1, c.keys, c.shortcut);
    EXPECT_EQ(model.UiUpdates(), c.ui);
    EXPECT_EQ(model.SourceUpdates(), c.source);
    EXPECT_EQ(model.EveryFrame(), c.every);
  }
}

TEST_F(TransportBar, WithoutUiUpdatesFramesAreSentWithLParamOneAndControlsHeld) {
  Options().PreviewNoUpdateUI = 1;
  Options().PreviewNoUpdateSource = 1;
  effect.SetAutoUpdate(1);
  struct Probe : View {
    using View::View;
    void NotifyParent(unsigned msg, intptr_t wp, intptr_t lp) override {
      View::NotifyParent(msg, wp, lp);
      autoUpdate.push_back(effect.GetAutoUpdate());
    }
    std::vector<int> autoUpdate;
  } probe(effect);
  TransportModel m(probe, clock, timers);
  m.SetEffect(&effect);
  m.Play(1, {}, false);
  probe.sent.clear();
  probe.autoUpdate.clear();
  m.Tick();
  ASSERT_EQ(probe.sent.size(), 2u);
  for (const Sent& s : probe.sent) {
    EXPECT_EQ(s.lp, 1);
    EXPECT_EQ(s.autoRender, 0);  // source updates off: rendered without fetching
  }
  EXPECT_EQ(probe.autoUpdate, (std::vector<int>{0, 0}));
  EXPECT_EQ(effect.GetAutoUpdate(), 1);  // restored after the tick
  EXPECT_EQ(effect.GetAutoRender(), 1);
}

TEST_F(TransportBar, LaggingBarSkipsFramesAndLeavesOutEveryEighthTick) {
  PlayFrom(0);
  model.Tick();  // the first tick starts the count
  // 200 ms late each tick: the debt grows past six frame durations.
  for (int i = 0; i < 5; ++i) {
    clock.now += 200;
    model.Tick();
  }
  EXPECT_EQ(model.TickCount(), 6);
  EXPECT_GT(model.Debt(), 6.0f / 30);
  const int before = model.CurrentFrame();
  view.sent.clear();
  clock.now += 200;
  model.Tick();  // tick 7: left out
  EXPECT_EQ(model.CurrentFrame(), before);
  EXPECT_TRUE(view.sent.empty());
  clock.now += 200;
  model.Tick();  // tick 8 shows two frames, one of them with the auto-render flag cleared
  EXPECT_EQ(model.CurrentFrame(), (before + 2) % 10);
  ASSERT_EQ(view.sent.size(), 2u);
  EXPECT_EQ(model.Phase(), 1);  // wrapped once: the first of the pair is the one skipped
  EXPECT_EQ(view.sent[0].autoRender, 0);
  EXPECT_EQ(view.sent[1].autoRender, 1);
  EXPECT_EQ(effect.GetAutoRender(), 1);
}

TEST_F(TransportBar, DroppingFramesWhenAllowedCatchesUpAndTellsAWrapOnce) {
  Options().PreviewDropFrame = 1;
  PlayFrom(6);
  model.Tick();
  view.sent.clear();
  clock.now += 1000;  // a second behind: 30 frames
  model.Tick();
  EXPECT_NEAR(model.Debt(), 8.0f / 30, 1e-5f);
  // Shown 9 and 0 (a wrap, phase 1), then nine pairs dropped (0.867 s of
  // debt down to 8 frame durations) past frame 0 again (phase 0): the effect
  // was put on 0 and told once more.
  ASSERT_EQ(view.sent.size(), 3u);
  EXPECT_EQ(view.sent[1].frame, 0);
  EXPECT_EQ(view.sent[2].frame, 0);
  EXPECT_EQ(model.CurrentFrame(), 8);
  EXPECT_EQ(model.Phase(), 0);
  EXPECT_EQ(effect.GetCurrentFrame(), 0);
}

TEST_F(TransportBar, TooltipsSwitchWhenTheOptionChanges) {
  bool active = true;
  EXPECT_FALSE(model.TooltipsChanged(active));
  Options().Tooltips = 0;
  EXPECT_TRUE(model.TooltipsChanged(active));
  EXPECT_FALSE(active);
  EXPECT_FALSE(model.TooltipsChanged(active));
}

TEST(TransportSingleFrame, AnEffectOfOneFrameStaysOnFrameZero) {
  CFxEffect effect;
  effect.SetFrameCount(1);
  View view(effect);
  Clock clock;
  Timers timers;
  TransportModel model(view, clock, timers);
  model.SetEffect(&effect);
  EXPECT_EQ(model.Last(), 0);
  model.Play(1, {}, false);
  model.Tick();
  EXPECT_EQ(model.CurrentFrame(), 0);
  EXPECT_EQ(effect.GetCurrentFrame(), 0);
  EXPECT_EQ(model.Phase(), 0);  // two wraps
  model.NextFrame();
  model.LastFrame();
  EXPECT_EQ(model.CurrentFrame(), 0);
}

}  // namespace
}  // namespace mapwipe
