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

// One slat turning about the horizontal axis: at p = 0.25 the twisting strip
// has turned by pi p about its centre; seen from the eye at 6.
TEST(Louvers, OneSlatTurnsOver) {
  enum { kShading, kSlices, kCohesion, kOrientation, kReverse, kFog, kGlow, kBackground };
  D3DJalousie effect;
  ParamHost host(effect);
  for (int i : {kSlices, kFog, kGlow}) host.SetSlider(i, 0);
  host.Set(kOrientation, ParamValue::Menu(0));
  host.Set(kReverse, ParamValue::Check(false));
  host.Set(kBackground, ParamValue::Menu(1));
  Frames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.25));
  testing::ExpectTurnedCard(f, f.b, true, kPi * 0.25, 6);
}

}  // namespace
}  // namespace effectlib::kelvoran
