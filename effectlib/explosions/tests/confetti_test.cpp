#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {
namespace {

// One leaf blown by the wind from the east (direction 0), force 1, no
// swing: the wind source is (R, 0, -0.1f) with R = sqrt(2), the leaf flies
// away from it by 2 F R along (-R, 0, 0.1f) / L without shrinking; at
// p = 0.2 it has gone a fifth of the way, seen from the eye at 6.
TEST(Confetti, TheLeafFliesAwayFromTheWind) {
  enum { kShading, kColumns, kRows, kForce, kDirection, kSwing };
  D3DBlowingLeaves effect;
  testing::ParamHost host(effect);
  for (int i : {kColumns, kRows, kForce, kDirection, kSwing}) host.SetSlider(i, 0);
  testing::TransitionFrames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.2));
  const double r = std::sqrt(2.0), w = 0.1f, l = std::sqrt(r * r + w * w), go = 0.2 * 2 * r / l;
  const auto corners = testing::CardCorners(1, [&](testing::Point3 p) { return testing::Point3{p.x - go * r, p.y, go * w}; });
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(corners, 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kaboral
