#include "effectlib/transformations/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kelvoran {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;
constexpr double kPi = std::numbers::pi;

TEST(RotatingFrames, RingOfACell) {
  EXPECT_EQ(D3DRings::RingOf(5, 0, 3), 0);
  EXPECT_EQ(D3DRings::RingOf(5, 1, 3), 1);
  EXPECT_EQ(D3DRings::RingOf(5, 2, 2), 2);
  EXPECT_EQ(D3DRings::RingOf(5, 4, 1), 0);
  EXPECT_EQ(D3DRings::RingOf(1, 0, 0), 0);
}


// One frame (a single cell), no depth, turning about X: at p = 0.25 it has
// turned by pi p; seen from the eye at 6.
TEST(RotatingFrames, OneFrameTurnsAboutTheHorizontalAxis) {
  enum { kShading, kFrames, kCohesion, kDepth, kTilt, kRotation, kReverse, kBackground };
  D3DRings effect;
  ParamHost host(effect);
  host.SetSlider(kFrames, 0);
  host.SetSlider(kDepth, 0);
  host.Set(kRotation, ParamValue::Menu(0));
  host.Set(kReverse, ParamValue::Check(false));
  host.Set(kBackground, ParamValue::Menu(1));
  Frames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.25));
  testing::ExpectTurnedCard(f, f.b, true, kPi * 0.25, 6);
}

}  // namespace
}  // namespace effectlib::kelvoran
