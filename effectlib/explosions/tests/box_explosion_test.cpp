#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;

TEST(BoxExplosion, BoxTransformCases) {
  // Delay 0: m = 0 (no turn, no shrink), z1 = -15 p (1 - p)^2.
  const Vec3 p0 = D3DBoxExplode::BoxTransform(0.5, 2, 1, 0).TransformPoint({0, 0, -1});
  EXPECT_NEAR(p0.z, -1 - 15 * 0.5 * 0.25, 1e-12);
  EXPECT_NEAR(p0.x, 0, 1e-12);
  // Delay 1: recedes by 15 p^2 and shrinks by 1 - p^2 about the centre.
  const Vec3 p1 = D3DBoxExplode::BoxTransform(0.5, 0, 1, 1).TransformPoint({1, 0, 0});
  EXPECT_NEAR(p1.x, 0.75, 1e-12);
  EXPECT_NEAR(p1.z, -0.25 - 15 * 0.25, 1e-12);
}

TEST(BoxExplosion, DelayOneNeverBursts) {
  D3DBoxExplode effect;
  ParamHost host(effect);
  host.SetSlider(0, 1);
  Frames f(40, 24);
  ASSERT_TRUE(f.Render(effect, host, 0.7));
  EXPECT_EQ(effect.scene().flags, 0u);
  host.SetSlider(0, 0.2f);
  ASSERT_TRUE(f.Render(effect, host, 0.7));
  EXPECT_EQ(effect.scene().flags, Scene3D::kTwoSided);
}

// Delay 100 keeps the box whole and rotation 0 (slider 0.5, r = 0) keeps it
// square on: at p = 0.5 it is scaled by 1 - p^2 = 0.75 about its centre
// (0, 0, -1) and pushed back by 15 p^2, so the front face's corners
// (+-1, +-1, 0) reach (+-0.75, +-0.75, -4), seen from the eye at 10.
TEST(BoxExplosion, HalfwayTheWholeBoxRecedesSquareOn) {
  enum { kDelay, kForce, kRotation };
  D3DBoxExplode effect;
  ParamHost host(effect);
  host.SetSlider(kDelay, 1);
  host.SetSlider(kRotation, 0.5f);
  Frames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(testing::CardAt(0.75, -4), 10, 400, 300));
}

// The dream tint runs whenever glow is above 0, also without fog (glow
// strength 0): glow alone changes the box's picture, and neither changes it
// bit for bit.
TEST(BoxExplosion, GlowAloneTintsTheBox) {
  enum { kDelay, kForce, kRotation, kFog, kGlow };
  D3DBoxExplode effect;
  ParamHost host(effect);
  host.SetSlider(kDelay, 1);
  host.SetSlider(kFog, 0);
  Frames plain(64, 40), tinted(64, 40);
  host.SetSlider(kGlow, 0);
  ASSERT_TRUE(plain.Render(effect, host, 0.5));
  host.SetSlider(kGlow, 0.8f);
  ASSERT_TRUE(tinted.Render(effect, host, 0.5));
  EXPECT_FALSE(tinted.OutEquals(plain.out));
}

}  // namespace
}  // namespace effectlib::kaboral
