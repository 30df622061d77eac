#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

namespace effectlib::kaboral {
namespace {

TEST(PlaneExplosion, TiltTransformCases) {
  // The plane's tilt with b = 1: about X by 3 m (2y - 1), about Y by 3 m (2c - 1).
  const Vec3 t = D3DPlaneExplode::TiltTransform(0.5, 1, 0.5, 0.5).TransformPoint({1, 1, 0});
  EXPECT_NEAR(t.x, 0.75, 1e-12);
  EXPECT_NEAR(t.z, -5, 1e-12);
}

}  // namespace
}  // namespace effectlib::kaboral
