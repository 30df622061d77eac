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

}  // namespace
}  // namespace effectlib::kelvoran
