/*
 * Tests an effect that shows a lagging mix of the pictures it has rendered so far. The rendering
 * tests feed it flat pictures, dark (40) and light (200), so the accumulator that the effect
 * object carries from one render to the next shows as a level between the two. Because that state
 * outlives a render, each case builds its own effect, and the order of the renders is part of what
 * is tested.
 */
#include "mapfx/effects/vadororodev.h"

#include <gtest/gtest.h>

#include <limits>

#include "mapfx/effects/tests/effect_fixture.h"

namespace fxeffects::test {
namespace {

using E = CFxMBS;

// Two pictures: a dark one and a light one of the same size.
struct Pair {
  Pixels dark, light;
  Pair(int w, int h, bool deep) : dark(Blank(w, h, deep, 40)), light(Blank(w, h, deep, 200)) {}
};

// The blue sample at (1, 1) of a render.
int Sample(E& e, const Pixels& a, const RenderOptions& o = {}) { return Render(e, a, o).At(1, 1, 0); }

TEST(VadorOrodeV, FirstRenderGivesTheSourceThenTheLagShows) {
  for (bool deep : {false, true}) {
    const Pair p(8, 6, deep);
    // A 16-bit level is the 8-bit one times 257, since 255 x 257 = 65535, so one set of expected
    // levels serves both depths.
    const int unit = deep ? 257 : 1;
    E e;
    SetValue(e, E::kReactionDark, -1);
    SetValue(e, E::kReactionLight, -1);
    EXPECT_EQ(Render(e, p.dark), p.dark) << deep;
    // Delay 10 toward a lighter picture: a tenth of the way stays behind.
    const int lagged = Sample(e, p.light);
    EXPECT_GT(lagged, 40 * unit);
    EXPECT_LT(lagged, 200 * unit);
    // The gap is 200 - 40 = 160 and a tenth of it, 16, stays behind, which gives 184. Two levels
    // of slack take up the rounding.
    EXPECT_NEAR(lagged, (200 - 16) * unit, 2 * unit) << deep;
    EXPECT_EQ(Render(e, p.light).At(0, 0, 3), p.light.At(0, 0, 3));  // alpha passes
  }
}

TEST(VadorOrodeV, ReactionZeroShowsTheSourceWhileTheAccumulatorAdvances) {
  const Pair p(8, 6, false);
  E e;
  SetValue(e, E::kDelayDark, 90);
  SetValue(e, E::kDelayLight, 90);
  EXPECT_EQ(Render(e, p.dark), p.dark);
  EXPECT_EQ(Render(e, p.light), p.light);
  // The accumulator moved a tenth of the way: now shown.
  SetValue(e, E::kReactionDark, -1);
  SetValue(e, E::kReactionLight, -1);
  const int shown = Sample(e, p.light);
  // Two light renders at delay 90 have passed, the first hidden by reaction 0: 40 + 16 = 56, then
  // 56 + 14.4 = 70.4, which is 40 + 160 x 0.19.
  EXPECT_NEAR(shown, 40 + 160 * 0.19, 2);
}

TEST(VadorOrodeV, EachResetStartsFromTheSource) {
  const Pair p(8, 6, false);
  struct Case {
    const char* what;
    std::function<void(E&, Pixels&)> between;
  };
  const Case cases[] = {
      {"fields switch", [](E& e, Pixels&) { SetValue(e, E::kFields, 1); }},
      {"size", [](E&, Pixels& next) { next = Blank(10, 6, false, 200); }},
      {"delays off",
       [&](E& e, Pixels&) {
         // With the delays at 0 and 0.5 this render gives its source. Once they are back at 10,
         // the next render must restart instead of lagging behind the dark picture.
         SetValue(e, E::kDelayDark, 0);
         SetValue(e, E::kDelayLight, 0.5);
         EXPECT_EQ(Render(e, p.dark), p.dark);
         SetValue(e, E::kDelayDark, 10);
         SetValue(e, E::kDelayLight, 10);
       }},
  };
  for (const Case& c : cases) {
    E e;
    SetValue(e, E::kReactionDark, -1);
    SetValue(e, E::kReactionLight, -1);
    Render(e, p.dark);
    Pixels next = p.light;
    c.between(e, next);
    // Without a restart the result would lie between 40 and 200, not on the new picture.
    EXPECT_EQ(Render(e, next), next) << c.what;
    const Pixels dark = Blank(next.width, next.height, false, 40);
    EXPECT_NE(Render(e, dark), dark) << c.what;  // and the lag runs again
  }
}

TEST(VadorOrodeV, OneAccumulatorFollowsTheRenderOrder) {
  const Pair p(8, 6, false);
  auto run = [&](std::initializer_list<int> frames) {
    E e;
    SetValue(e, E::kReactionDark, -1);
    SetValue(e, E::kReactionLight, -1);
    int last = 0;
    for (int f : frames) {
      RenderOptions o;
      o.frame = f;
      o.frames = 10;
      last = Sample(e, f % 2 ? p.light : p.dark, o);
    }
    return last;
  };
  // The same pictures in the same order give the same lag, whatever the frame numbers.
  EXPECT_EQ(run({0, 1, 3}), run({8, 5, 1}));
  // At delay 10 the first order runs 40, 184, about 198; the second runs 200, 56, about 186.
  EXPECT_NE(run({0, 1, 3}), run({1, 0, 3}));
}

TEST(VadorOrodeV, FieldsShareTheFieldAccumulator) {
  const Pair p(8, 8, false);
  E e;
  SetValue(e, E::kFields, 1);
  SetValue(e, E::kReactionDark, -1);
  SetValue(e, E::kReactionLight, -1);
  // Both fields go dark first, so a light field landing strictly between 40 and 200 shows that the
  // lag carried on.
  for (int flags : {1, 2}) {
    RenderOptions o;
    o.fieldFlags = flags;
    Render(e, p.dark, o);
  }
  RenderOptions first;
  first.fieldFlags = 1;
  const Pixels out = Render(e, p.light, first);
  EXPECT_LT(out.At(1, 0, 0), 200);
  EXPECT_GT(out.At(1, 0, 0), 40);
}

TEST(VadorOrodeV, NotANumberRendersAsZero) {
  const Pair p(8, 6, false);
  E e;
  Render(e, p.dark);
  // Zero delays mean no lag, so the light picture comes out whole although a dark one went before.
  for (int id : {1, 2, 3, 4}) SetValue(e, id, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(Render(e, p.light), p.light);
}

TEST(VadorOrodeV, TablesAnswerTheSharedQuestions) {
  E e;
  EXPECT_EQ(e.GetEffectType(), 11);
  EXPECT_EQ(e.GetPanelSize(0), 228);
  EXPECT_EQ(e.GetPanelSize(1), 460);
  EXPECT_EQ(e.GetPanelSize(2), 222);
  EXPECT_EQ(e.GetPanelSize(3), 0);
  int ids[128], n = -1;
  EXPECT_EQ(e.GetKeyableParams(ids, n, 1), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ids[i], i + 1);
  EXPECT_EQ(e.GetKeyableParams(ids, n, 4), 0);
  EXPECT_EQ(e.IsSectionPresetControl(kSectionTitle), 1);
  EXPECT_EQ(e.IsSectionPresetControl(kSectionTitle + 1), 0);
  EXPECT_EQ(e.CanChooseSettings(), 0);
  EXPECT_EQ(e.CanKeyframe(), 1);
}

}  // namespace
}  // namespace fxeffects::test
