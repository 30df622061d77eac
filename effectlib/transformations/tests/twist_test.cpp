#include "effectlib/transformations/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kelvoran {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;
constexpr double kPi = std::numbers::pi;

// One strip about the vertical axis (axis item 0), without roll, flip or
// depth: at p = 0.25 it has turned by pi p about its centre; seen from the
// eye at 6.
TEST(Twist, OneStripTurnsOver) {
  enum { kShading, kSlices, kCohesion, kDepth, kAxis, kRotate, kFlip, kReverse, kFog, kGlow, kBackground };
  D3DTwist effect;
  ParamHost host(effect);
  for (int i : {kSlices, kDepth, kFog, kGlow}) host.SetSlider(i, 0);
  host.Set(kAxis, ParamValue::Menu(0));
  host.Set(kRotate, ParamValue::Check(false));
  host.Set(kFlip, ParamValue::Check(false));
  host.Set(kReverse, ParamValue::Check(false));
  host.Set(kBackground, ParamValue::Menu(1));
  Frames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.25));
  testing::ExpectTurnedCard(f, f.b, false, kPi * 0.25, 6);
}

}  // namespace
}  // namespace effectlib::kelvoran
