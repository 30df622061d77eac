/*
 * Checks the blur from outside by plugging in stub effects. One stub logs the progress of each
 * render and fills its frame with a flat level derived from it, so the log shows which moments
 * were rendered and a pixel shows how they were weighted. The other stub refuses to render. The
 * settings go straight into public fields before Apply, which gets no host, sources or allocator.
 */
#include "effectlib/engine3d/motion_blur.h"

#include <gtest/gtest.h>

#include <vector>

#include "effectlib/engine3d/base_effect.h"
#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::engine3d {
namespace {

using Frames = testing::TransitionFrames;

constexpr EffectTable kNoParams{.name = "Counting"};

// Counts renders and their progress values.
class CountingEffect final : public BaseEffect {
 public:
  CountingEffect() : BaseEffect(kNoParams) {}
  bool FXLIB_MEMBER Render(IVideoHost*, const VideoFrame*, const VideoFrame*, VideoFrame* d, double p,
                           MemoryAllocator*) override {
    progress.push_back(p);
    // Stops at width * 4 rather than at the stride, so the guard bytes between rows stay intact.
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
    // Expected progress values in call order, earliest first: count 0.2 and spacing 2 at p = 0.4
    // give 0.2, then 0.4.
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
    // The loop below indexes both lists, so a length mismatch must end the test here.
    ASSERT_EQ(effect.progress.size(), c.renders.size()) << c.count;
    for (size_t i = 0; i < c.renders.size(); ++i) EXPECT_NEAR(effect.progress[i], c.renders[i], 1e-12);
    if (c.renders.size() == 3) {
      // Each render is a flat 200 * 0.3 = 60. Every blend truncates: (7620 + 7620) >> 8 = 59, then
      // (7493 + 7620) >> 8 = 59, one level below the input.
      EXPECT_EQ(f.out.Pixel(2, 2)[0], (127 * ((127 * 60 + 127 * 60) >> 8) + 127 * 60) >> 8);
    }
    EXPECT_TRUE(f.GuardsIntact());
  }
  MotionBlurEffect none;
  EXPECT_FALSE(none.Apply(nullptr, nullptr, nullptr, nullptr, 0.5, nullptr));
}

// A render that fails fails the blur and leaves the destination alone.
class FailingEffect final : public BaseEffect {
 public:
  FailingEffect() : BaseEffect(kNoParams) {}
  bool FXLIB_MEMBER Render(IVideoHost*, const VideoFrame*, const VideoFrame*, VideoFrame*, double,
                           MemoryAllocator*) override {
    return false;
  }
};

TEST(MotionBlur, AFailedRenderFailsTheBlur) {
  FailingEffect effect;
  MotionBlurEffect blur;
  blur.trailCount = 1;
  blur.trailSpacing = 1;
  blur.effect = &effect;
  Frames f(6, 4);
  VideoFrame fo = testing::FrameOf(f.out.Pixel(0, 0), 6, 4, f.out.stride());
  EXPECT_FALSE(blur.Apply(nullptr, nullptr, nullptr, &fo, 0.5, nullptr));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(f.out.At(x, y), 0x77777777u);
}

}  // namespace
}  // namespace effectlib::engine3d
