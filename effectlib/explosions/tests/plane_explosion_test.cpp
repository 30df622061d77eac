#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {
namespace {

TEST(PlaneExplosion, TiltTransformCases) {
  // The plane's tilt with b = 1: about X by 3 m (2y - 1), about Y by 3 m (2c - 1).
  const Vec3 t = D3DPlaneExplode::TiltTransform(0.5, 1, 0.5, 0.5).TransformPoint({1, 1, 0});
  EXPECT_NEAR(t.x, 0.75, 1e-12);
  EXPECT_NEAR(t.z, -5, 1e-12);
}


// Delay 100 keeps the plane whole, no trails draw it once, the centred tilt
// turns it by 3 a (2e - 1)(2b - 1) = 0: at p = 0.5 (a = 0.5) it is scaled by
// 1 - a^2 = 0.75 and pushed back by 10 a = 5, seen from the eye at 6.
TEST(PlaneExplosion, HalfwayThePlaneRecedesWhole) {
  enum { kColumns, kRows, kDelay, kSpeed, kTrailCount };
  D3DPlaneExplode effect;
  testing::ParamHost host(effect);
  host.SetSlider(kDelay, 1);
  host.SetSlider(kTrailCount, 0);
  testing::TransitionFrames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(testing::CardAt(0.75, -5), 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kaboral
