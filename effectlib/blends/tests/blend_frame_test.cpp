// The frame every transition starts from: the crossfade frame C and the
// strength s.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "effectlib/blends/blend_frame.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::mixolve {
namespace {

namespace host = fxhost::effectlib;

// The frames point into the vectors, so a copied Pair would still draw into the first one's bytes.
// The destination starts as 0x11, a value no test expects, so a call that writes nothing shows up.
struct Pair {
  std::vector<uint8_t> a, b, c;
  VideoFrame fa, fb, fc;
  Frames f;
  Pair(uint8_t va, uint8_t vb, int w = 3, int h = 2) : a(w * h * 4, va), b(w * h * 4, vb), c(w * h * 4, 0x11) {
    fa = host::MakeFrame(a.data(), w, h, w * 4);
    fb = host::MakeFrame(b.data(), w, h, w * 4);
    fc = host::MakeFrame(c.data(), w, h, w * 4);
    EXPECT_TRUE(AttachFrames(&fa, &fb, &fc, f));
  }
  // Both sources are one flat value, so the first byte stands for the whole frame. The destination
  // is not reset between calls.
  uint8_t At(double p, float x) {
    Crossfade(f, f.out, p, x);
    return c[0];
  }
};

TEST(BlendFrame, CrossfadeZeroSwitchesAtTheMiddle) {
  Pair pair(255, 40);
  EXPECT_EQ(pair.At(0.0, 0), 255);
  EXPECT_EQ(pair.At(0.4999, 0), 255);
  // p = 0.5 is the blend with k = 0: A through a weight of 1, so 255 x 255 >> 8.
  EXPECT_EQ(pair.At(0.5, 0), 254);
  // Just past the middle B is copied, not blended: a blend would scale it by 255/256 and give 39.
  EXPECT_EQ(pair.At(0.5001, 0), 40);
  EXPECT_EQ(pair.At(1.0, 0), 40);
}

TEST(BlendFrame, CrossfadeOneBlendsOverTheWholeTransition) {
  Pair pair(200, 100);
  // A (1 - p) + B p through BlendImages: (trunc(255 (1 - p)) A + trunc(255 p) B) >> 8;
  // both ends blend with a weight of 1 (255/256 of the source).
  for (double p : {0.0, 0.25, 0.5, 0.8, 1.0}) {
    // The narrowing to float before the product matters for the truncation. At p = 0.8 the double
    // 1 - p times 255 lies just under 51 and would give 50, while the float gives 51. At p = 0.25
    // the weights are 191 and 63, so 44500 >> 8 = 173.
    const int wa = static_cast<int>(static_cast<float>(1 - p) * 255.0), wb = static_cast<int>(static_cast<float>(p) * 255.0);
    EXPECT_EQ(pair.At(p, 1), (wa * 200 + wb * 100) >> 8) << p;
  }
  EXPECT_EQ(pair.At(0.0, 1), 199);
  EXPECT_EQ(pair.At(1.0, 1), 99);
}

TEST(BlendFrame, CrossfadeBandAroundTheMiddle) {
  // x = 0.5: A before 0.25, B after 0.75, k = (p - 0.25) / 0.5 between.
  Pair pair(0, 255);
  EXPECT_EQ(pair.At(0.2, 0.5f), 0);
  // Outside the band the source arrives unscaled, so 255 stays 255. At the middle k = 0.5 gives a
  // weight of 127 and a result of 126.
  EXPECT_EQ(pair.At(0.8, 0.5f), 255);
  EXPECT_EQ(pair.At(0.5, 0.5f), (127 * 255) >> 8);
}

TEST(BlendFrame, StrengthSwellsTowardsTheMiddle) {
  for (float tempo : {0.0f, 0.3f, 1.0f}) {
    // The ends and the middle must be exact, so that a transition starts and finishes without any
    // effect. The mirrored pair is compared with a tolerance, since 0.3 and 1 - 0.7 differ in
    // their last bits.
    EXPECT_EQ(Strength(0.0, tempo), 0.0);
    EXPECT_EQ(Strength(1.0, tempo), 0.0);
    EXPECT_EQ(Strength(0.5, tempo), 1.0);
    EXPECT_DOUBLE_EQ(Strength(0.3, tempo), Strength(0.7, tempo));
  }
  // At tempo 0 the quarter point has half the strength, as on a straight rise. At tempo 1 it has
  // 0.9375, which equals 1 - 0.5^4.
  EXPECT_DOUBLE_EQ(Strength(0.25, 0.0f), 0.5);
  EXPECT_DOUBLE_EQ(Strength(0.25, 1.0f), 0.9375);
  EXPECT_LT(Strength(0.1, 0.2f), Strength(0.1, 0.6f));  // a larger tempo rises sooner
}

TEST(BlendFrame, ProgressIsKeptToTheTransition) {
  FrameInfo info = host::MakeFrameInfo(0.4, 0, 25);
  EXPECT_EQ(ProgressOf(info), 0.4);
  // NaN compares false with everything, so a clamp made of plain comparisons can let it through.
  // It has to end at 0 like the values below the range.
  for (double p : {-3.0, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
    info.progress = p;
    EXPECT_EQ(ProgressOf(info), 0.0);
  }
  info.progress = 7;
  EXPECT_EQ(ProgressOf(info), 1.0);
}

TEST(BlendFrame, WorkingSizeIsWhatAllThreeFramesHave) {
  // The smallest width (6) and the smallest height (5) come from different frames, so the expected
  // 6 x 5 is the size of none of them.
  std::vector<uint8_t> a(10 * 8 * 4), b(6 * 9 * 4), d(12 * 5 * 4);
  VideoFrame fa = host::MakeFrame(a.data(), 10, 8, 40), fb = host::MakeFrame(b.data(), 6, 9, 24),
             fd = host::MakeFrame(d.data(), 12, 5, 48);
  Frames f;
  ASSERT_TRUE(AttachFrames(&fa, &fb, &fd, f));
  EXPECT_EQ(f.w, 6);
  EXPECT_EQ(f.h, 5);
  VideoFrame three = host::MakeFrame(a.data(), 10, 8, 40, 3);
  EXPECT_FALSE(AttachFrames(&fa, &three, &fd, f));
  EXPECT_FALSE(AttachFrames(&fa, nullptr, &fd, f));
  fb.data = nullptr;
  EXPECT_FALSE(AttachFrames(&fa, &fb, &fd, f));
  // Restored so that the next refusal can come only from the empty frame.
  fb.data = b.data();
  VideoFrame empty = host::MakeFrame(a.data(), 0, 8, 40);
  EXPECT_FALSE(AttachFrames(&fa, &empty, &fd, f));
  empty = host::MakeFrame(a.data(), 10, 0, 40);
  EXPECT_FALSE(AttachFrames(&empty, &fb, &fd, f));
}

}  // namespace
}  // namespace effectlib::mixolve
