#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include "effectlib/engine3d/ring_system.h"
#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;

enum { kRings, kAmplitude, kVibration, kDepth, kTilt, kCohesion, kRotation, kFog, kGlow, kBackground, kInvert };

TEST(JumpingFrames, RingFaceIndices) {
  struct Case {
    int32_t r, n;
    std::vector<int32_t> faces;
  } cases[] = {
      {0, 1, {0}},
      {0, 2, {0, 1, 2, 3, 5, 6, 7, 8}},
      {1, 2, {4}},
      {1, 3, {6, 7, 8, 11, 13, 16, 17, 18}},
      {2, 3, {12}},
  };
  for (const Case& c : cases) EXPECT_EQ(RingSystem::RingFaceIndices(c.r, c.n), c.faces) << c.r << " " << c.n;
}

TEST(JumpingFrames, SwingTurnsOnceAboutTheChosenAxis) {
  // Strength 0: only the turn H; item 3 at p = 0.5 has the grid half over about X.
  const Vec3 v = D3DRingsVibration::SwingTransform(0.5, 0, 0.5, 0.5, 3).TransformPoint({0.5, 0.25, 0});
  EXPECT_NEAR(v.x, 0.5, 1e-12);
  EXPECT_NEAR(v.y, -0.25, 1e-12);
  const Vec3 none = D3DRingsVibration::SwingTransform(0.5, 0.5, 0.5, 0.5, 0).TransformPoint({0.5, 0.25, 0});
  EXPECT_NEAR(none.x, 0.5, 1e-12);
  EXPECT_NEAR(none.z, -1, 1e-12);
}

TEST(JumpingFrames, StillRingsChangeFromTheOutsideIn) {
  // Amplitude 0, no glow, cohesion 0 with 2 rings: at p = 0.5 the centre
  // ring has not started (its tile shows A) and the outer one has ended.
  // The swing is off with depth 0.
  D3DRingsVibration effect;
  ParamHost host(effect);
  host.SetSlider(kRings, 1.0f / 14);
  host.SetSlider(kAmplitude, 0);
  host.SetSlider(kDepth, 0);
  host.SetSlider(kCohesion, 0);
  host.SetSlider(kFog, 0);
  host.SetSlider(kGlow, 0);
  host.Set(kBackground, ParamValue::Menu(3));
  Frames f(45, 27);
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  EXPECT_EQ(f.out.At(22, 13), f.a.At(22, 13));
  // The outer ring is done at p = 0.5 (window [0, 0.5]): image B.
  EXPECT_EQ(f.out.At(5, 4), f.b.At(5, 4));
}


// One ring (a single tile), no swing: at t = p = 0.125 with k = 2
// vibrations it lies at z = -2 amplitude sin(2 pi k t)(1 - t^2), seen from
// the eye at 6, still showing source A.
TEST(JumpingFrames, OneRingVibratesInDepth) {
  D3DRingsVibration effect;
  testing::ParamHost host(effect);
  for (int i : {kRings, kVibration, kDepth, kFog, kGlow}) host.SetSlider(i, 0);
  host.SetSlider(kAmplitude, 1);
  host.Set(kBackground, ParamValue::Menu(1));
  testing::TransitionFrames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.125));
  const double z = -2 * (1 - 0.125 * 0.125);
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(testing::CardAt(1, z), 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kaboral
