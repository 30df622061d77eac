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

TEST(MagicCarpet, CurlSwirlAndWave) {
  const double d = 0.01;  // delay 0
  EXPECT_NEAR(D3DWave::Depth(d, 1, d, 5), kPi / 2, 1e-12);  // curled fully at once
  EXPECT_NEAR(D3DWave::Depth(d / 2, -1, d, 5), -kPi / 4, 1e-12);
  EXPECT_NEAR(D3DWave::Depth(1, 0.7, d, 5), 0, 1e-12);  // flat again at the end
  const double w = 0.5, e = d + w * (1 - d);
  EXPECT_NEAR(D3DWave::Depth(e, 1, d, 5), std::sin(kPi / 2 - 2.5) * 0.75, 1e-12);
  EXPECT_EQ(D3DWave::Swirl(e, d, 0), 0);  // slope 0.5: no swirl
  EXPECT_NEAR(D3DWave::Swirl(e, d, 1), kPi, 1e-12);
  EXPECT_EQ(D3DWave::Swirl(d / 2, d, 1), 0);
}


// Delay 100 (d = 0.51): at p = e = 0.5 the sheet is still curling, not yet
// swirling: every vertex lies at z = u asin(y) with u = e / d, so its lower
// edge recedes to -u pi / 2 and its upper one comes forward past the frame;
// seen from the eye at 6.
TEST(MagicCarpet, TheSheetCurlsBeforeItSwirls) {
  enum { kSlope, kDelay, kDepth, kReverse };
  D3DWave effect;
  ParamHost host(effect);
  host.SetSlider(kDelay, 1);
  Frames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  const double z = 0.5 / 0.51 * kPi / 2;
  testing::ExpectDrawnQuad(f, f.b, testing::Projected({{{-1, 1, z}, {1, 1, z}, {1, -1, -z}, {-1, -1, -z}}}, 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kelvoran
