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

// "Cube Down" recedes mid-way over the transparent background: the uncovered
// corners are all-zero bytes, the middle shows a box.
TEST(PizzaBoxes, TransparentBackgroundAroundTheRecedingBoxes) {
  auto effect = std::make_unique<D3DLayers>();
  ParamHost host(*effect);
  host.LoadPreset(*effect, 3);
  Frames f(40, 30);
  ASSERT_TRUE(f.Render(*effect, host, 0.5));
  EXPECT_EQ(f.out.At(0, 0), 0u);
  EXPECT_EQ(f.out.At(39, 29), 0u);
  EXPECT_NE(f.out.At(20, 15), 0u);
}


// One box, no depth, decay, stretch or alternation: at t = 0.5 it has turned
// by pi t = pi / 2 about the vertical axis through its centre, d / 2 behind
// the view (d = (2 + 2 sqrt(2)) / 2 its depth), so its right side, 2 by d,
// faces the viewer one unit in front of that centre; seen from the eye at 5.
TEST(PizzaBoxes, OneBoxTurnsItsSideToTheViewer) {
  enum { kSlices, kCohesion, kDepth, kDecay, kOrientation, kTurnRight, kStretch, kAlternate, kFog, kGlow, kBackground };
  D3DLayers effect;
  ParamHost host(effect);
  for (int i : {kSlices, kDepth, kDecay, kFog, kGlow}) host.SetSlider(i, 0);
  host.Set(kOrientation, ParamValue::Menu(0));
  host.Set(kBackground, ParamValue::Menu(1));
  Frames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  const double d = 1 + std::sqrt(2.0), z = -d / 2 + 1;
  testing::ExpectDrawnQuad(f, f.b, testing::Projected({{{-d / 2, 1, z}, {d / 2, 1, z}, {d / 2, -1, z}, {-d / 2, -1, z}}}, 5, 400, 300));
}

}  // namespace
}  // namespace effectlib::kelvoran
