#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dxtplugins/ball/ball.h"
#include "platform/base/tests/test_frames.h"

namespace ball {
namespace {

using fx::test::View;
using fx::test::CodedFrame;

const tBALLPROPS kDefault = kBallPresets[0];

TEST(BallPlacement, ShrinkingAndMotionTable) {
  // 200 x 100, the default preset: N = 30, s = 0.2, K = 100, O = 50, G0 = 60,
  // g = 868.06, fall 10, landing at t0 = 0.10733.
  struct Case {
    const char* what;
    int32_t jumping;
    double p;
    double cx, cy, rx, rotation, k;
  } cases[] = {
      {"start", 10, 0.0, 100, 50, 111.80340, 0, 0},
      {"half shrunk", 10, 0.1, 100, 50, 70.90170, 0.39269908, 0.5},
      {"motion starts", 10, 0.2, 100, 50, 30, 1.57079633, 1},
      {"after the bounces", 10, 0.6, 160, 38.88567, 19.44284, 4.71238898, 1},
      {"in the second bounce", 40, 0.45, 137.5, 47.48853, 24.48390, 3.53429174, 1},
      {"jumping 0 rests on the ground", 0, 0.9, 205, 18.72142, 9.36071, 7.06858347, 1},
  };
  for (const Case& c : cases) {
    tBALLPROPS r = kDefault;
    r.jumping = c.jumping;
    const BallPlacement at = PlaceBall(r, 200, 100, c.p, 1.0);
    EXPECT_NEAR(at.cx, c.cx, 1e-4) << c.what;
    EXPECT_NEAR(at.cy, c.cy, 1e-4) << c.what;
    EXPECT_NEAR(at.rx, c.rx, 1e-4) << c.what;
    EXPECT_NEAR(at.ry, c.rx, 1e-4) << c.what;
    EXPECT_NEAR(at.rotation, c.rotation, 1e-6) << c.what;
    EXPECT_EQ(at.k, c.k) << c.what;
  }
}

TEST(BallPlacement, EdgeCases) {
  // startProgress 0: the motion at once, full bulge.
  tBALLPROPS r = kDefault;
  r.startProgress = 0;
  BallPlacement at = PlaceBall(r, 200, 100, 0.0, 1.0);
  EXPECT_EQ(at.k, 1);
  EXPECT_EQ(at.cx, 100);
  EXPECT_EQ(at.cy, 50);
  EXPECT_EQ(at.rx, 30);
  // Gravity 0 or negative: no landing, y = O + g Z^2, receding from the start.
  for (int32_t gravity : {0, -50}) {
    r = kDefault;
    r.gravity = gravity;
    at = PlaceBall(r, 200, 100, 0.6, 1.0);  // Z = 0.5
    const double g = gravity * 100 * 0.1736111111111111;
    const double keep = 1 - 0.5 * 0.8;
    EXPECT_NEAR(at.cy, (50 + g * 0.25) * keep, 1e-9) << gravity;
    EXPECT_NEAR(at.rx, 30 * keep, 1e-9) << gravity;
  }
  // A pixel aspect of 2: an ellipse round on screen, in both phases.
  at = PlaceBall(kDefault, 200, 100, 0.6, 2.0);
  EXPECT_NEAR(at.ry, 2 * at.rx, 1e-9);
  at = PlaceBall(kDefault, 200, 100, 0.1, 2.0);
  EXPECT_NEAR(at.ry, 2 * at.rx, 1e-9);
  for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    at = PlaceBall(kDefault, 200, 100, 0.6, bad);
    EXPECT_EQ(at.rx, PlaceBall(kDefault, 200, 100, 0.6, 1.0).rx) << bad;
  }
  // startProgress 100: the motion's first moment at P = 1.
  r = kDefault;
  r.startProgress = 100;
  at = PlaceBall(r, 200, 100, 1.0, 1.0);
  EXPECT_EQ(at.cx, 100);
  EXPECT_EQ(at.cy, 50);
  EXPECT_TRUE(std::isfinite(at.rx));
  // Extreme sanitised values stay finite.
  tBALLPROPS wild;
  std::memset(&wild, 0x7f, sizeof wild);
  for (double p : {0.0, 0.5, 1.0}) {
    at = PlaceBall(SanitizeBall(wild), 720, 576, p, 1.0);
    EXPECT_TRUE(std::isfinite(at.cx) && std::isfinite(at.cy) && std::isfinite(at.rx)) << p;
  }
}

TEST(BallRender, StartShowsTheOutgoingPictureAndEndTheIncoming) {
  const int w = 64, h = 48;
  const std::vector<uint32_t> a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
  std::vector<uint32_t> out(w * h, 0);
  // At 0 the ball covers the frame and maps each pixel to itself, or to a
  // neighbour where the truncation falls just short.
  RenderBallTransition(View(a, w, h), View(b, w, h), View(out, w, h), 0.0, 1.0, kDefault);
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      const uint32_t v = out[i * w + j];
      EXPECT_EQ(v >> 24, 0xA0u);
      EXPECT_LE(std::abs(static_cast<int>((v >> 12) & 0xFFF) - i), 1) << j << "," << i;
      EXPECT_LE(std::abs(static_cast<int>(v & 0xFFF) - j), 1) << j << "," << i;
    }
  // At 1 with perspective the ball is small; most of the frame is B.
  RenderBallTransition(View(a, w, h), View(b, w, h), View(out, w, h), 1.0, 1.0, kDefault);
  int from_b = 0;
  for (int i = 0; i < w * h; ++i) from_b += out[i] == b[i];
  EXPECT_GT(from_b, w * h * 9 / 10);
  // Reversed: the roles and the direction exchange.
  tBALLPROPS r = kDefault;
  r.reverse = 1;
  RenderBallTransition(View(a, w, h), View(b, w, h), View(out, w, h), 1.0, 1.0, r);
  for (uint32_t v : out) EXPECT_EQ(v >> 24, 0xB0u);
  RenderBallTransition(View(a, w, h), View(b, w, h), View(out, w, h), 0.0, 1.0, r);
  from_b = 0;
  for (int i = 0; i < w * h; ++i) from_b += out[i] == a[i];
  EXPECT_GT(from_b, w * h * 9 / 10);
}

TEST(BallRender, BallPixelsComeFromTheBallOnlyInsideTheEllipse) {
  const int w = 80, h = 60;
  const std::vector<uint32_t> a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
  std::vector<uint32_t> out(w * h);
  tBALLPROPS r = kDefault;
  r.startProgress = 0;
  r.perspective = 0;
  r.gravity = 0;
  r.wind = 0;
  RenderBallTransition(View(a, w, h), View(b, w, h), View(out, w, h), 0.5, 1.0, r);
  const BallPlacement at = PlaceBall(r, w, h, 0.5, 1.0);
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      const double e = (j - at.cx) * (j - at.cx) / (at.rx * at.rx) + (i - at.cy) * (i - at.cy) / (at.ry * at.ry);
      if (e > 1.0) {
        EXPECT_EQ(out[i * w + j], b[i * w + j]) << j << "," << i;
      }
    }
  // The centre pixel takes the source's centre.
  EXPECT_EQ(out[static_cast<int>(at.cy) * w + static_cast<int>(at.cx)], a[(h / 2) * w + w / 2]);
}

// The sphere against the loop over every pixel: every preset through the
// transition's progress, aspects, odd sizes, bottom-up frames, and
// placements at the edges of sense (huge, tiny, zero and NaN radii, off
// the frame).
TEST(BallRender, SphereEqualsThePlainLoop) {
  const int sizes[][2] = {{1, 1}, {37, 23}, {96, 54}};
  std::vector<BallPlacement> places;
  for (const auto& z : sizes)
    for (int k = 0; k < kBallPresetCount; ++k)
      for (double p : {0.0, 0.1, 0.35, 0.5, 0.8, 1.0})
        for (double aspect : {1.0, 0.9, 3.0}) places.push_back(PlaceBall(SanitizeBall(kBallPresets[k]), z[0], z[1], p, aspect));
  const double nan = std::nan("");
  const BallPlacement odd[] = {{10, 10, 1e7, 5, 0.3, 1},   {10, 10, 5, 1e7, 0.3, 1},  {10, 10, 1e-300, 5, 0, 1},
                               {10, 10, 0, 0, 0, 1},       {10, 10, nan, 5, 0, 1},    {nan, 10, 5, 5, 0, 1},
                               {-1e300, 10, 5, 5, 0, 1},   {1e300, 10, 5, 5, 0, 1},   {18, 11, 18.5, 11.5, 2, 0.5},
                               {-3.5, -2.5, 9, 9, -1, 1},  {40, 30, 3e5, 2, 0.1, 1}, {5, 5, 4, -3, 0, 1}};
  places.insert(places.end(), std::begin(odd), std::end(odd));
  for (const auto& z : sizes) {
    const int w = z[0], h = z[1];
    const std::vector<uint32_t> ball = CodedFrame(w, h, 0xA0), under = CodedFrame(w, h, 0xB0);
    for (const BallPlacement& at : places) {
      std::vector<uint32_t> got = under, want = under;
      RenderBallSphere(View(ball, w, h), View(got, w, h), at);
      reference::RenderBallSphere(View(ball, w, h), View(want, w, h), at);
      ASSERT_EQ(got, want) << w << " x " << h << " at " << at.cx << ", " << at.cy << " radii " << at.rx << ", "
                           << at.ry << " rotation " << at.rotation << " k " << at.k;
      // Bottom-up output and source: rows a negative step apart.
      std::vector<uint32_t> flipped = under;
      const ptrdiff_t last = static_cast<ptrdiff_t>(w) * (h - 1);
      const std::vector<uint32_t> ball_up = [&] {
        std::vector<uint32_t> f(ball.size());
        for (int y = 0; y < h; ++y) std::copy_n(&ball[y * w], w, &f[(h - 1 - y) * w]);
        return f;
      }();
      for (int y = 0; y < h; ++y) std::copy_n(&under[y * w], w, &flipped[(h - 1 - y) * w]);
      RenderBallSphere({ball_up.data() + last, -4 * w, w, h}, {flipped.data() + last, -4 * w, w, h}, at);
      for (int y = 0; y < h; ++y)
        ASSERT_TRUE(std::equal(&want[y * w], &want[y * w] + w, &flipped[(h - 1 - y) * w])) << "bottom-up row " << y;
    }
  }
}

TEST(BallRender, PitchesOneByOneAndCorruptRecords) {
  // Bottom-up output through a negative pitch gives the same picture.
  const int w = 33, h = 21;
  const std::vector<uint32_t> a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
  std::vector<uint32_t> down(w * h), up(w * h);
  RenderBallTransition(View(a, w, h), View(b, w, h), View(down, w, h), 0.3, 1.0, kDefault);
  RenderBallTransition(View(a, w, h), View(b, w, h), {up.data() + (h - 1) * w, -w * 4, w, h}, 0.3, 1.0, kDefault);
  for (int y = 0; y < h; ++y) EXPECT_EQ(0, std::memcmp(&down[y * w], &up[(h - 1 - y) * w], w * 4)) << y;
  // 1 x 1 frames at every stage.
  const uint32_t pa = 0x11223344, pb = 0x55667788;
  for (double p : {0.0, 0.1, 0.5, 1.0}) {
    uint32_t o = 0;
    RenderBallTransition({&pa, 4, 1, 1}, {&pb, 4, 1, 1}, {&o, 4, 1, 1}, p, 1.0, kDefault);
    EXPECT_TRUE(o == pa || o == pb) << p;
  }
  // Garbage records, once sanitised, render inside the frame.
  for (uint8_t fill : {0x00, 0x7f, 0x80, 0xff}) {
    tBALLPROPS junk;
    std::memset(&junk, fill, sizeof junk);
    const tBALLPROPS s = SanitizeBall(junk);
    EXPECT_GE(s.radius, 1);
    EXPECT_LE(s.angle, 720);
    for (double p : {0.0, 0.4, 1.0}) RenderBallTransition(View(a, w, h), View(b, w, h), View(down, w, h), p, 1.0, s);
  }
}

// Committed hashes of every preset's transition through its shrink and its
// motion (the frames of each preset hashed in turn), natively and under Wine.
TEST(BallRender, PresetHashes) {
  const uint64_t wants[kBallPresetCount] = {
      0x0097c4b331634291ull, 0x0d93f5dd02497ba9ull, 0xd8c0936aa35c6c6cull, 0xd84d6c24f2099cedull,
      0xbddb2863ae63dab4ull, 0xd0ca8aed456753d7ull, 0x1f941547d1cc14f4ull, 0x0f0b7d962ed9d102ull,
      0x8602ebf24f90d917ull, 0x3b7ad393b98b51efull, 0xbc7d0abafcec6920ull, 0x91123de050b5b86cull,
      0x32ed047db4cf9601ull, 0x2bbe281227172b65ull, 0xe2ef7e6ae4335bceull};
  const int w = 241, h = 135;
  const std::vector<uint32_t> a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
  for (int k = 0; k < kBallPresetCount; ++k) {
    uint64_t hash = 0;
    for (double p : {0.15, 0.4, 0.7}) {
      std::vector<uint32_t> out(static_cast<size_t>(w) * h);
      RenderBallTransition(View(a, w, h), View(b, w, h), View(out, w, h), p, 0.9, SanitizeBall(kBallPresets[k]));
      hash = hash * 31 + fx::test::RowsHash(View(out, w, h), 4);
    }
    EXPECT_EQ(hash, wants[k]) << "preset " << k;
  }
}

TEST(BallPresets, FifteenInTableOrder) {
  EXPECT_EQ(kBallPresetCount, 15);
  EXPECT_EQ(sizeof kBallPresets / sizeof kBallPresets[0], 15u);
  EXPECT_EQ(kBallPresets[14].ground, -50);
  EXPECT_EQ(kBallPresets[14].reverse, 1);
  EXPECT_EQ(kBallPresets[10].gravity, -5);
}

}  // namespace
}  // namespace ball
