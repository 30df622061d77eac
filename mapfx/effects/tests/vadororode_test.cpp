#include "mapfx/effects/vadororode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "mapfx/effects/tests/effect_fixture.h"

namespace fxeffects::test {
namespace {

using E = CFxMB;

// Frame f of the clip is one gray level.
int Level(int f) { return (f * 37) % 200 + 20; }

// A clip source for the frame-request callback: writes the level of the
// requested frame into the source buffer and records the request.
struct Clip {
  Pixels source = Blank(8, 6, false);
  std::vector<int> requests;
  void Show(int f) { std::memset(source.bytes.data(), Level(f), source.bytes.size()); }
  static int Request(int32_t, int32_t frame, void*, void* context) {
    auto* c = static_cast<Clip*>(context);
    c->requests.push_back(frame);
    c->Show(frame);
    return 0;
  }
  // Renders frame f (field flags m) through the callback; the blue sample of the result.
  int Render(E& e, int f, int m = 3) {
    requests.clear();
    Show(f);
    RenderOptions o;
    o.frame = f;
    o.frames = 100;
    o.fieldFlags = m;
    o.frameRequest = &Request;
    o.callbackContext = this;
    return test::Render(e, source, o).At(1, 1, 0);
  }
};

// The lag of one 8-bit sample: its accumulator and the passes over it.
struct Model {
  int64_t q = 0;
  int Pass(int s, int rate) {  // reactions -1: the output is the accumulator
    const int64_t e = (int64_t{s} << 8) - q;
    q += (e * rate) >> 8;
    return static_cast<int>(q >> 8);
  }
  int Run(int restartFrame, int from, int to, int step, int rate) {
    Pass(Level(restartFrame), 256);
    int out = static_cast<int>(q >> 8);
    for (int f = from; f <= to; f += step) out = Pass(Level(f), rate);
    return out;
  }
};

std::vector<int> Frames(int from, int to, int step = 1) {
  std::vector<int> v;
  for (int f = from; f <= to; f += step) v.push_back(f);
  return v;
}

constexpr int kRate = 140;  // trunc((1 - 0.5 x 0.9) x 256): the default delays with catch-up

TEST(VadorOrode, CatchUpRunsRequestTheFramesOfTheRun) {
  E e;
  Clip clip;
  Model m;
  // Frame 40 first: a restart on its own picture, then frames 10 to 40.
  EXPECT_EQ(clip.Render(e, 40), m.Run(40, 10, 40, 1, kRate));
  EXPECT_EQ(clip.requests, Frames(10, 40));
  EXPECT_EQ(e.Mark(0), 40);
  // The next frame continues the run with one pass on the frame the host gave.
  EXPECT_EQ(clip.Render(e, 41), m.Pass(Level(41), kRate));
  EXPECT_TRUE(clip.requests.empty());
  // The same frame again starts a new run.
  Model again;
  EXPECT_EQ(clip.Render(e, 41), again.Run(41, 11, 41, 1, kRate));
  EXPECT_EQ(clip.requests, Frames(11, 41));
  // Backwards, near the start: the run restarts at frame 1 from frame 5's picture.
  Model early;
  EXPECT_EQ(clip.Render(e, 5), early.Run(5, 2, 5, 1, kRate));
  EXPECT_EQ(clip.requests, Frames(2, 5));
  // A new frame size starts a new run as well.
  clip.Render(e, 6);
  EXPECT_TRUE(clip.requests.empty());
  clip.source = Blank(10, 6, false);
  Model wider;
  EXPECT_EQ(clip.Render(e, 7), wider.Run(7, 2, 7, 1, kRate));
  EXPECT_EQ(clip.requests, Frames(2, 7));
}

// A host whose callback writes nothing: every pass of a run sees the
// buffers as the last pass left them. Into the source's own buffer each
// pass reads the output of the one before; apart, the picture stays.
TEST(VadorOrode, CatchUpPassesSeeWhatTheLastOneWrote) {
  for (bool inPlace : {false, true}) {
    E e;
    Pixels source = Blank(8, 6, false, 40), apart = Blank(8, 6, false, 0xA5);
    Pixels& out = inPlace ? source : apart;
    int calls = 0;
    RenderOptions o;
    o.frames = 100;
    o.frameRequest = [](int32_t, int32_t, void*, void* context) { return ++*static_cast<int*>(context), 0; };
    o.callbackContext = &calls;
    o.frame = 40;
    Render(e, source, out, o);  // a run restarting on level 40
    EXPECT_EQ(out.At(1, 1, 0), 40) << inPlace;
    std::memset(source.bytes.data(), 200, source.bytes.size());
    o.frame = 45;
    Render(e, source, out, o);  // frames 41 to 45 on from the accumulator
    Model m;
    m.q = 40 << 8;
    int s = 200, shown = 0;
    for (int f = 41; f <= 45; ++f) {
      shown = m.Pass(s, kRate);
      if (inPlace) s = shown;
    }
    EXPECT_EQ(out.At(1, 1, 0), shown) << inPlace;
    EXPECT_EQ(out.At(7, 5, 2), shown) << inPlace;
    EXPECT_GT(calls, 5);
  }
}

TEST(VadorOrode, FieldsRunInStepsOfTwoWithAnAccumulatorEach) {
  E e;
  Clip clip;
  Model first, second;
  EXPECT_EQ(clip.Render(e, 40, 1), first.Run(40, 2, 40, 2, kRate));
  EXPECT_EQ(clip.requests, Frames(2, 40, 2));
  EXPECT_EQ(clip.Render(e, 41, 2), second.Run(41, 3, 41, 2, kRate));
  EXPECT_EQ(clip.requests, Frames(3, 41, 2));
  EXPECT_EQ(clip.Render(e, 42, 1), first.Pass(Level(42), kRate));
  EXPECT_TRUE(clip.requests.empty());
  EXPECT_EQ(clip.Render(e, 43, 2), second.Pass(Level(43), kRate));
  EXPECT_TRUE(clip.requests.empty());
  EXPECT_EQ(e.Mark(0), 42);
  EXPECT_EQ(e.Mark(1), 43);
}

TEST(VadorOrode, CatchUpOffMakesOnePassWithUnscaledDelays) {
  E e;
  SetValue(e, E::kCatchUpOff, 1);
  Clip clip;
  Model m;
  EXPECT_EQ(clip.Render(e, 40), Level(40));  // the first step starts from the source
  m.Pass(Level(40), 256);
  EXPECT_TRUE(clip.requests.empty());
  EXPECT_EQ(clip.Render(e, 41), m.Pass(Level(41), 128));
  EXPECT_TRUE(clip.requests.empty());
  // Frame 0 starts again from its picture, and frame 1 lags behind it.
  EXPECT_EQ(clip.Render(e, 0), Level(0));
  m.Pass(Level(0), 256);
  EXPECT_EQ(clip.Render(e, 1), m.Pass(Level(1), 128));
}

TEST(VadorOrode, WithoutCallbackEachRenderIsOneStep) {
  E e;
  Clip clip;
  Model m;
  RenderOptions o;
  o.frames = 100;
  for (int f : {40, 41, 3}) {
    o.frame = f;
    clip.Show(f);
    const int out = Render(e, clip.source, o).At(1, 1, 0);
    EXPECT_EQ(out, f == 40 ? m.Pass(Level(f), 256) : m.Pass(Level(f), kRate)) << f;
  }
}

TEST(VadorOrode, DelaysOffGiveTheSourceAndRestart) {
  E e;
  Clip clip;
  clip.Render(e, 40);
  SetValue(e, E::kDelayDark, 0);
  SetValue(e, E::kDelayLight, 1);  // 0.9 after scaling: still below 0.01
  EXPECT_EQ(clip.Render(e, 41), Level(41));
  SetValue(e, E::kDelayDark, 50);
  SetValue(e, E::kDelayLight, 50);
  EXPECT_EQ(clip.Render(e, 42), Level(42));  // the next step restarts from the source
}

TEST(VadorOrode, ReactionsPlaceTheOutput) {
  struct Case {
    double reaction;
    int expected;  // after dark 40 then light 200 with delay 50 (rate 140)
  };
  // Accumulator: 40 x 256 + 160 x 140 = 32640 -> 127.5.
  const Case cases[] = {{-1, 127}, {0, 200}};
  const Pixels dark = Blank(8, 6, false, 40), light = Blank(8, 6, false, 200);
  for (const Case& c : cases) {
    E e;
    SetValue(e, E::kReactionDark, c.reaction);
    SetValue(e, E::kReactionLight, c.reaction);
    RenderOptions o;
    o.frames = 10;
    EXPECT_EQ(Render(e, dark, o), dark);
    o.frame = 1;
    EXPECT_EQ(Render(e, light, o).At(2, 2, 1), c.expected) << c.reaction;
    if (c.reaction == 0) {
      // The accumulator advanced behind the source: shown now, one pass further (32640 + 18560 x 140 / 256).
      SetValue(e, E::kReactionDark, -1);
      SetValue(e, E::kReactionLight, -1);
      o.frame = 2;
      EXPECT_EQ(Render(e, light, o).At(2, 2, 1), 167);
    }
  }
}

TEST(VadorOrode, FieldsDeepFramesAndNaNThroughTheCallback) {
  for (bool deep : {false, true}) {
    E e;
    Clip clip;
    clip.source = Card(12, 8, deep);
    SetValue(e, 1, std::numeric_limits<double>::quiet_NaN());
    for (int m : {1, 2, 3}) clip.Render(e, 7, m);
    SetValue(e, 1, 50);
    for (int m : {1, 2, 3}) clip.Render(e, 8, m);
  }
}

TEST(VadorOrode, BottomUpFramesAreNotRendered) {
  for (int m : {1, 2, 3}) {
    E e;
    Clip clip;
    RenderOptions o;
    o.frame = 40;
    o.frames = 100;
    o.fieldFlags = m;
    o.bottomUp = true;
    o.frameRequest = &Clip::Request;
    o.callbackContext = &clip;
    clip.Show(40);
    EXPECT_EQ(Render(e, clip.source, o), Blank(8, 6, false, 0xA5)) << m;
    EXPECT_TRUE(clip.requests.empty());
  }
}

}  // namespace
}  // namespace fxeffects::test
