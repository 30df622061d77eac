#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {
namespace {

// One leaf blown from the centre, without swing or depth: the wind source
// is (0, 0, R), R = sqrt(2) the first corner's distance from the axis, so
// the leaf flies straight back to 2 F R (F = 1 at speed 0) while it shrinks
// to nothing; halfway it is half size at z = -R, seen from the eye at 4.
TEST(BlowApart, HalfwayTheLeafIsHalfSizeAndHalfWayBack) {
  enum { kColumns, kRows, kCentre, kSpeed, kDepth, kSwing };
  D3DLeafBlower effect;
  testing::ParamHost host(effect);
  for (int i : {kColumns, kRows, kSpeed, kDepth, kSwing}) host.SetSlider(i, 0);
  host.Set(kCentre, ParamValue::Point(0.5f, 0.5f));
  testing::TransitionFrames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(testing::CardAt(0.5, -std::sqrt(2.0)), 4, 400, 300));
}

}  // namespace
}  // namespace effectlib::kaboral
