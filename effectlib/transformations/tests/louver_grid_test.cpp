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

// One cell turning about the vertical axis (rotation item 1), no depth: at
// p = 0.25 it has turned by pi p about its centre; seen from the eye at 6.
TEST(LouverGrid, OneCellTurnsOver) {
  enum { kShading, kColumns, kRows, kCohesion, kDepth, kRotation, kTilt, kReverse, kBackground };
  D3DMNJalousie effect;
  ParamHost host(effect);
  for (int i : {kColumns, kRows, kDepth}) host.SetSlider(i, 0);
  host.Set(kRotation, ParamValue::Menu(1));
  host.Set(kReverse, ParamValue::Check(false));
  host.Set(kBackground, ParamValue::Menu(1));
  Frames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.25));
  testing::ExpectTurnedCard(f, f.b, false, kPi * 0.25, 6);
}

}  // namespace
}  // namespace effectlib::kelvoran
