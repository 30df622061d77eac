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

}  // namespace
}  // namespace effectlib::kelvoran
