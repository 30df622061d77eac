#include "effectlib/transformations/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kelvoran {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;
constexpr double kPi = std::numbers::pi;

TEST(Comb, StripMotion) {
  struct Case {
    int i, n;
    double g, u, t, tip, flight;
  };
  const Case cases[] = {
      {0, 1, 0, 0.05, 0.05, 1, 0},       // short delay: tipped at once
      {0, 1, 0, 0.05, 0.525, 1, 0.5},    // then flying
      {3, 10, 1, 0.5, 0.25, 0.5, 0},     // cohesion 1: every slot is the whole transition
      {1, 2, 0, 0.5, 0.25, 0, 0},        // before its slot
      {0, 2, 0, 0.5, 0.75, 1, 1},        // after it
  };
  for (const Case& c : cases) {
    const D3DComb::Motion m = D3DComb::StripMotion(c.i, c.n, c.g, c.u, c.t);
    EXPECT_NEAR(m.tip, c.tip, 1e-12) << c.t;
    EXPECT_NEAR(m.flight, c.flight, 1e-12) << c.t;
  }
}

TEST(Comb, OddAndEvenStripsMoveApart) {
  auto effect = std::make_unique<D3DComb>();
  ParamHost host(*effect);
  Frames f(60, 40);
  // One strip at rest over B at exactly 0: A.
  ASSERT_TRUE(f.Render(*effect, host, 0));
  for (int y = 0; y < 40; ++y) EXPECT_EQ(f.out.At(30, y), f.a.At(30, y)) << y;
  host.LoadPreset(*effect, 10);  // opening horizontal combs: 10 strips together
  ASSERT_TRUE(f.Render(*effect, host, 0.9));
  // Flying apart sideways, they uncover B in the middle.
  EXPECT_EQ(f.out.At(30, 20), f.b.At(30, 20));
}

// At exactly 0 the strips lie at rest over B: neither their shared edges nor
// the frame's border blend B in, whatever the count and orientation, and a
// frame too small to cut shows A too.
TEST(Comb, AtRestTheStripsAreAExactly) {
  enum { kSlices, kCohesion, kDepth, kOrientation, kReverse };
  const int sizes[][2] = {{240, 135}, {17, 9}, {1, 1}, {2, 1}, {1, 3}};
  for (const auto& s : sizes)
    for (float slices : {0.0f, 0.31f, 1.0f})  // 1, 10 and 30 strips
      for (int orientation : {0, 1}) {
        D3DComb effect;
        ParamHost host(effect);
        host.SetSlider(kSlices, slices);
        host.SetSlider(kDepth, 0.5f);
        host.Set(kOrientation, ParamValue::Menu(orientation));
        Frames f(s[0], s[1]);
        ASSERT_TRUE(f.Render(effect, host, 0));
        int differ = 0;
        for (int y = 0; y < s[1]; ++y)
          for (int x = 0; x < s[0]; ++x) differ += f.out.At(x, y) != f.a.At(x, y);
        EXPECT_EQ(differ, 0) << s[0] << "x" << s[1] << " slices " << slices << " orientation " << orientation;
      }
}

// One strip, delay 100 (u = 0.95): at t = 0.475 it has done half its tip
// and none of its flight: turned by 0.5 pi angle about the view's vertical
// axis, angle = 0.5 / 2; seen from the eye at 5.
TEST(Comb, OneStripTipsOver) {
  enum { kSlices, kCohesion, kDepth, kOrientation, kReverse, kStretch, kFlight, kDelay, kAngle, kFog, kGlow };
  D3DComb effect;
  ParamHost host(effect);
  for (int i : {kSlices, kDepth, kFog, kGlow}) host.SetSlider(i, 0);
  host.Set(kOrientation, ParamValue::Menu(0));
  host.SetSlider(kDelay, 1);
  host.SetSlider(kAngle, 0.5f);
  Frames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.475));
  const auto corners = testing::CardCorners(1, [&](testing::Point3 p) { return testing::TurnY(p, 0.5 * kPi * 0.25); });
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(corners, 5, 400, 300));
}

}  // namespace
}  // namespace effectlib::kelvoran
