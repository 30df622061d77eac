/*
 * Checks the box and plane explosions by sending single points through their transforms, by
 * rendering whole frames through a ParamHost, and by hashes. The motion blur is tested without
 * either of them: CountingEffect takes the transition's place, notes the progress of each render
 * and fills the frame with one value made from it, so the number, order and weights of the renders
 * can be read back.
 */
#include "effectlib/explosions/box_explode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/motion_blur.h"
#include "effectlib/explosions/effect_tables.h"
#include "effectlib/explosions/tests/transition_checks.h"

namespace effectlib::kaboral {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;

TEST(BoxExplosions, EndsShowTheSourcesUnchanged) {
  checks::ExpectEndsShowTheSources<D3DBoxExplode>(5);
  checks::ExpectEndsShowTheSources<D3DPlaneExplode>(7);
}

TEST(BoxExplode, BoxTransformCases) {
  // Delay 0: m = 0 (no turn, no shrink), z1 = -15 p (1 - p)^2.
  const Vec3 p0 = D3DBoxExplode::BoxTransform(0.5, 2, 1, 0).TransformPoint({0, 0, -1});
  EXPECT_NEAR(p0.z, -1 - 15 * 0.5 * 0.25, 1e-12);
  EXPECT_NEAR(p0.x, 0, 1e-12);
  // Delay 1: recedes by 15 p^2 and shrinks by 1 - p^2 about the centre.
  const Vec3 p1 = D3DBoxExplode::BoxTransform(0.5, 0, 1, 1).TransformPoint({1, 0, 0});
  EXPECT_NEAR(p1.x, 0.75, 1e-12);
  // The shrink is about (0, 0, -1), so 0.75 takes z = 0 to -0.25; receding by 3.75 then gives -4.
  EXPECT_NEAR(p1.z, -0.25 - 15 * 0.25, 1e-12);
  // The plane's tilt with b = 1: about X by 3 m (2y - 1), about Y by 3 m (2c - 1).
  const Vec3 t = D3DPlaneExplode::TiltTransform(0.5, 1, 0.5, 0.5).TransformPoint({1, 1, 0});
  // The last two arguments, both 0.5, make both angles zero, so these values hold no turn.
  EXPECT_NEAR(t.x, 0.75, 1e-12);
  EXPECT_NEAR(t.z, -5, 1e-12);
}

TEST(BoxExplode, DelayOneNeverBursts) {
  D3DBoxExplode effect;
  ParamHost host(effect);
  host.SetSlider(0, 1);
  Frames f(40, 24);
  ASSERT_TRUE(f.Render(effect, host, 0.7));
  EXPECT_EQ(effect.scene().flags, 0u);
  // The same effect renders again, so the flags must follow the current delay and not stay from
  // the first render.
  host.SetSlider(0, 0.2f);
  ASSERT_TRUE(f.Render(effect, host, 0.7));
  EXPECT_EQ(effect.scene().flags, Scene3D::kTwoSided);
}

// Counts renders and their progress values.
class CountingEffect final : public BaseEffect {
 public:
  CountingEffect() : BaseEffect(kBoxExplodeTable) {}
  bool FXLIB_MEMBER Render(IVideoHost*, const VideoFrame*, const VideoFrame*, VideoFrame* d, double p,
                           MemoryAllocator*) override {
    progress.push_back(p);
    // Rows step by the stride and stop at width * 4 bytes, which leaves the padding and guards
    // alone.
    for (int y = 0; y < d->height; ++y)
      for (int x = 0; x < d->width * 4; ++x) d->data[y * d->stride + x] = static_cast<uint8_t>(200 * p);
    return true;
  }
  std::vector<double> progress;
};

TEST(MotionBlur, RendersAndWeights) {
  struct Case {
    float count, spacing;
    double p;
    std::vector<double> renders;
  } cases[] = {
      {0.1f, 1, 0.5, {0.5}},                     // n = 1
      {1, 1, 0, {0}},                            // ends pass through
      {1, 1, 1, {1}},
      {0.2f, 2, 0.4, {0.4 - 0.4 / 2, 0.4}},     // n = 2, spread 0.4
      {0.4f, 0, 0.3, {0.3, 0.3, 0.3}},          // spacing 0: one progress
  };
  for (const Case& c : cases) {
    CountingEffect effect;
    MotionBlurEffect blur;
    blur.trailCount = c.count;
    blur.trailSpacing = c.spacing;
    blur.effect = &effect;
    Frames f(6, 4);
    VideoFrame fo = testing::FrameOf(f.out.Pixel(0, 0), 6, 4, f.out.stride());
    ASSERT_TRUE(blur.Apply(nullptr, nullptr, nullptr, &fo, c.p, nullptr));
    ASSERT_EQ(effect.progress.size(), c.renders.size()) << c.count;
    for (size_t i = 0; i < c.renders.size(); ++i) EXPECT_NEAR(effect.progress[i], c.renders[i], 1e-12);
    // Each render writes 200 * 0.3 = 60. Blending weighs both sides by 127 / 256 and rounds down,
    // so the first blend gives 59 and the second 59 again, slightly darker than the input.
    if (c.renders.size() == 3) EXPECT_EQ(f.out.Pixel(2, 2)[0], (127 * ((127 * 60 + 127 * 60) >> 8) + 127 * 60) >> 8);
    EXPECT_TRUE(f.GuardsIntact());
  }
  // Without an effect to render, Apply reports failure.
  MotionBlurEffect none;
  EXPECT_FALSE(none.Apply(nullptr, nullptr, nullptr, nullptr, 0.5, nullptr));
}

TEST(BoxExplosions, EveryPresetStaysInsideTheDestination) {
  checks::ExpectNoWritesOutside<D3DBoxExplode>();
  checks::ExpectNoWritesOutside<D3DPlaneExplode>();
}

TEST(BoxExplosions, SameBytesInEveryBuild) {
  // A changed hash shows only that drawn bytes differ; the transform cases above tell whether the
  // geometry still holds.
  checks::ExpectHashes<D3DBoxExplode>({{1, 0x9681f55fu}, {3, 0x52788889u}, {7, 0x632f8d81u}});
  checks::ExpectHashes<D3DPlaneExplode>({{0, 0xd53c43f3u}, {2, 0x381b6a46u}, {12, 0x632b7cfbu}});
}

}  // namespace
}  // namespace effectlib::kaboral
