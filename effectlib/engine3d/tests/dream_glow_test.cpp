/*
 * Checks the glow and the tint by working out their answers a second time and comparing bytes.
 * Uniform frames and the tint are checked against closed formulas, the glow on small frames
 * against a plain rebuild from border copies, a column filter, a row filter and the scalar lift.
 * The effect works in place, so tests that need the source pixels keep or refill a second image.
 * Several tests also ask the image whether its guard is intact after the effect has run.
 */
#include "effectlib/engine3d/dream_glow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "effectlib/framework/image_operations.h"
#include "platform/imaging/lib.h"

#include "effectlib/engine3d/tests/test_image.h"

namespace effectlib::engine3d {
namespace {

using testing::TestImage;

// The radius alone must change nothing: with both strengths left at their defaults the frame comes
// back byte for byte.
TEST(DreamGlow, ZeroStrengthsLeaveTheFrame) {
  TestImage image(9, 7);
  image.FillGradient();
  TestImage copy(9, 7);
  copy.FillGradient();
  PRDreamGlowEffect effect;
  effect.radius = 3;
  effect.Apply(image.buffer());
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(image.At(x, y), copy.At(x, y));
}

TEST(DreamGlow, UniformFrameIsLiftedToTheBoostedLuma) {
  // A uniform frame blurs to itself: Q = (Y S) >> 8 with S = trunc(380 x 1.5 sqrt(0.8 g)).
  struct Case {
    float glow;
    int32_t radius;
    uint32_t grey, alpha;
  } cases[] = {{1, 0, 100, 10}, {1, 4, 100, 10}, {0.5f, 5, 60, 250}, {0.01f, 2, 100, 0}};
  for (const Case& c : cases) {
    TestImage image(12, 10, c.alpha << 24 | c.grey * 0x010101u);
    PRDreamGlowEffect effect;
    effect.radius = c.radius;
    effect.glowStrength = c.glow;
    effect.Apply(image.buffer());
    // The mix of float and double steps matters, because the truncation to s can turn a last-digit
    // difference into another boost. Glow 1 gives g = 0.8, cc = 1.3416 and s = 509.
    const float g = static_cast<float>(0.8 * c.glow);
    const float cc = static_cast<float>(1.5 * std::sqrt(static_cast<double>(g)));
    const int s = static_cast<int>(static_cast<float>(cc * 380));
    // Grey 100 at glow 1: y = 25500 >> 8 = 99, q = (99 * 509) >> 8 = 196, lift = (97 * 255) >> 8 =
    // 96, so the colour bytes become 196.
    const int y = (255 * static_cast<int>(c.grey)) >> 8;
    const int q = (y * s) >> 8;
    const int lift = y < q ? ((q - y) * 255) >> 8 : 0;
    const uint8_t* px = image.Pixel(6, 5);
    EXPECT_EQ(px[0], std::min<int>(c.grey + lift, 255)) << c.glow << " " << c.radius;
    // Alpha rises to q but never sinks. At glow 0.01 s is 50 and q is 19, below y = 99, so the
    // colour stays while alpha goes from 0 to 19.
    EXPECT_EQ(px[3], std::min(std::max<int>(q, c.alpha), 255));
    EXPECT_TRUE(image.GuardIntact());
  }
}

TEST(DreamGlow, TintWave) {
  TestImage image(3, 2, 0x40102030u);
  PRDreamGlowEffect effect;
  effect.tint = 0.5f;
  effect.Apply(image.buffer());
  const float m = 0.3f, a = 1 - m;
  // Dividing the byte sum by 768 keeps lm below 1 even for white, where it is 765 / 768.
  const float lm = static_cast<float>(0x10 + 0x20 + 0x30) / 768.0f;
  const float k = static_cast<float>(2 * (6 * 0.6f + 1) * 3.1415);
  // The sine part runs from 0.1 to 0.9 before lm is added, so the wave never darkens; the
  // darkening comes from the weight a on the original byte.
  const double v = ((0.8f * std::sin(lm * k + 2 * 3.1415 * 0.5f) + 1) * 0.5 + lm) * 256 * m;
  const uint8_t* px = image.Pixel(1, 1);
  EXPECT_EQ(px[0], static_cast<int>(a * 0x30 + 0.716292142868042 * v));
  EXPECT_EQ(px[2], static_cast<int>(a * 0x10 + 0.716292142868042 * v));
  EXPECT_EQ(px[3], 0x40);
}

// Every pixel by the formula, over pixels whose colour sums take every value
// 0..765 with every byte beside them; a small frame and one large enough for
// the tabulated answers.
TEST(DreamGlow, TintFollowsEachPixelsBrightness) {
  struct Size {
    int w, h;
  } sizes[] = {{97, 8}, {1031, 257}};
  for (const Size& size : sizes) {
    const int kW = size.w, kH = size.h;
    TestImage before(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int i = y * kW + x;
        // The sum is dealt out greedily: 600 becomes 255, 255 and 90. The small frame has 97 x 8 =
        // 776 pixels, enough to go once through the 766 possible sums.
        const int sum = i % 766, b = std::min(sum, 255), g = std::min(sum - b, 255), r = sum - b - g;
        // Large frames also spread each sum over other bytes with the same total.
        const int turn = (i / 766) % 3;
        const int bytes[3] = {turn == 0 ? b : turn == 1 ? g : r, turn == 0 ? g : turn == 1 ? r : b,
                              turn == 0 ? r : turn == 1 ? b : g};
        before.Set(x, y, uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                             uint32_t(x * 37 % 256) << 24);
      }
    for (float tint : {0.25f, 1.0f}) {
      PRDreamGlowEffect effect;
      effect.tint = tint;
      // A second image takes the effect, since the formula below still needs the untouched source
      // pixels.
      TestImage out(kW, kH);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) out.Set(x, y, before.At(x, y));
      effect.Apply(out.buffer());
      const float m = 0.6f * tint, a = 1 - m;
      const float k = static_cast<float>(2 * (6 * 0.6f + 1) * 3.1415);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const uint8_t* p = before.Pixel(x, y);
          const float lm = static_cast<float>(p[0] + p[1] + p[2]) / 768.0f;
          // One v serves all three channels because it depends on the pixel's sum alone. At tint 1
          // a byte of 255 keeps 102 and the wave can add nearly 200, which is why the expected
          // value is clamped before the cast.
          const double v = ((0.8f * std::sin(lm * k + 2 * 3.1415 * tint) + 1) * 0.5 + lm) * 256 * m;
          const uint8_t* q = out.Pixel(x, y);
          for (int c = 0; c < 3; ++c)
            ASSERT_EQ(q[c], static_cast<uint8_t>(std::clamp(a * p[c] + 0.716292142868042 * v, 0.0, 255.0)))
                << kW << " " << tint << " " << x << " " << y << " " << c;
          ASSERT_EQ(q[3], p[3]);
        }
      EXPECT_TRUE(out.GuardIntact());
    }
  }
}

// Four pixels at a time against the plain loop: random rows, every width up
// to three blocks and a tail, boosts from none to the largest the fast path takes.
TEST(DreamGlow, FastLiftMatchesThePlainLoop) {
  // The fixed seed brings the same rows back on each run, so a failure can be repeated.
  std::mt19937 random(34);
  // The boosts sit on both sides of 256, which is a factor of one after the shift by 8, and of
  // 32768, where a signed 16-bit value ends.
  for (int s : {0, 1, 255, 256, 510, 4097, 32767, 32768, 100000})
    for (int w = 1; w <= 15; ++w)
      for (int round = 0; round < 8; ++round) {
        std::vector<uint8_t> f(static_cast<size_t>(w) * 4), o(f.size());
        for (auto& v : f) v = static_cast<uint8_t>(random());
        // Round 0 feeds an all-255 glow row, the largest input the products can meet; later rounds
        // are random.
        for (auto& v : o) v = static_cast<uint8_t>(round == 0 ? 255 : random());
        std::vector<uint8_t> plain = f;
        // The lift rewrites its first row, so the plain run needs the copy taken before this call.
        LiftGlowRow(f.data(), o.data(), w, s, true);
        LiftGlowRow(plain.data(), o.data(), w, s, false);
        ASSERT_EQ(f, plain) << s << " " << w << " " << round;
      }
}

// The glow as written with work images cleared before use, for frames around
// the size below which the border replication leaves them unwritten.
void ClearedGlow(ImageBuffer& image, int radius, float strength) {
  const float g = static_cast<float>(0.8 * static_cast<double>(strength));
  const float c = static_cast<float>(1.5 * std::sqrt(static_cast<double>(g)));
  const int s = static_cast<int>(static_cast<float>(c * 380));
  const int w = image.width, h = image.height;
  // Builds a triangular filter: radius 4 gives n = 5, half = 3, centre = 2 and taps 1 2 3 2 1 with
  // sum 9. An odd radius gives a flat top, 1 2 2 1 for radius 3. A radius of 0 or less leaves one
  // tap of 1, which changes nothing.
  const int n = std::max(radius, 0) + 1, half = (n + 1) >> 1, centre = n >> 1;
  std::vector<int32_t> taps(static_cast<size_t>(n) + 1);
  int32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += taps[static_cast<size_t>(i)] = i < half ? i + 1 : n - i;
  TestImage a(w + n, h + n), b(w + n, h + n), l(w, h);
  // The image goes in at (centre, centre), which leaves room on all sides for the replicated
  // pixels that the filters read beyond its edges.
  CopyImageRect(image, 0, 0, w, h, a.buffer(), centre, centre);
  CopyReplicateBorder(a.buffer(), a.buffer(), centre + 2, centre + 2);
  fxi::FilterColumn_8u(a.Pixel(centre, centre), a.stride(), b.Pixel(centre, centre), b.stride(), {w, h}, 4,
                       taps.data(), n, centre, sum);
  // The column pass is asked for the w x h middle of b only, so the border must be filled again
  // before the row pass reads sideways past it.
  CopyReplicateBorder(b.buffer(), b.buffer(), centre + 2, centre + 2);
  fxi::FilterRow_8u(b.Pixel(centre, centre), b.stride(), l.Pixel(0, 0), l.stride(), {w, h}, 4, taps.data(), n,
                    centre, sum);
  for (int y = 0; y < h; ++y) LiftGlowRow(image.PixelAt(0, y, 0), l.Pixel(0, y), w, s, false);
}

TEST(DreamGlow, GlowMatchesClearedWorkImages) {
  // Radii up to 12 reach well past frames this small, so much of the blur then comes from
  // replicated border pixels.
  for (int w : {1, 2, 3, 4, 5, 6, 9})
    for (int h : {1, 3, 4, 5, 7})
      for (int r : {0, 1, 2, 3, 4, 7, 12}) {
        TestImage image(w, h), expected(w, h);
        image.FillGradient();
        expected.FillGradient();
        PRDreamGlowEffect effect;
        effect.radius = r;
        effect.glowStrength = 0.75f;
        effect.Apply(image.buffer());
        ClearedGlow(expected.buffer(), r, 0.75f);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) ASSERT_EQ(image.At(x, y), expected.At(x, y)) << w << " " << h << " " << r;
      }
}

// Runs glow and tint together with a negative radius and with radii larger than the frame; the
// guard is checked here, not the pixel values.
TEST(DreamGlow, TinyFramesStayInside) {
  for (int w : {1, 2, 3, 5})
    for (int r : {-3, 0, 1, 7}) {
      TestImage image(w, w);
      image.FillGradient();
      PRDreamGlowEffect effect;
      effect.radius = r;
      effect.glowStrength = 1;
      effect.tint = 1;
      effect.Apply(image.buffer());
      EXPECT_TRUE(image.GuardIntact()) << w << " " << r;
    }
}

}  // namespace
}  // namespace effectlib::engine3d
