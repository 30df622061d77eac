#include "effectlib/transformations/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "effectlib/engine3d/grid_mesh.h"
#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kelvoran {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;
constexpr double kPi = std::numbers::pi;

TEST(PageTurn, CurlAccumulatesFromTheHeldEdge) {
  ::effectlib::testing::TestImage tex(80, 80);
  const auto strips = [&](bool x) {
    return QuadMeshCreator()
        .CreateGrid(80, 80, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, x ? 40 : 1, x ? 1 : 40, &tex.buffer(),
                    &tex.buffer(), 3, false)
        .GetFaces();
  };
  struct Case {
    bool x_strips, last_held, backwards;
    double c;
    double free_turn;  // signed turn of the free end
  };
  const double beta = 0.5 * kPi / 39;
  const Case cases[] = {
      {true, false, false, 0.5, 40 * beta}, {true, false, true, 0.5, -40 * beta}, {true, true, false, 0.5, -40 * beta},
      {false, false, false, 0.5, 40 * beta}, {false, true, true, 0.5, 40 * beta},
      // Past half the first hinge takes the spare angle: 40 beta + pi/2 - beta at c = 1.
      {true, false, false, 1, 40 * kPi / 39 + kPi / 2 - kPi / 39},
  };
  for (const Case& c : cases) {
    std::vector<QuadFace> page = strips(c.x_strips);
    ASSERT_EQ(page.size(), 40u);
    D3DPageCurl::Curl(page, c.c, c.x_strips, c.last_held, c.backwards);
    const QuadFace& free_end = page[c.last_held ? 0 : 39];
    // The free strip's edge across the hinges, turned by the total angle.
    const Vec3 a = free_end.vertices()[0], b = free_end.vertices()[c.x_strips ? 1 : 3];
    const Vec3 along = b.Subtract(a);
    const double len = std::sqrt(along.Dot(along));
    const double across = c.x_strips ? along.x : -along.y;
    // Lifting towards the eye is positive for both.
    const double turned = std::atan2(along.z, across);
    EXPECT_NEAR(std::remainder(turned - c.free_turn, 2 * kPi), 0, 1e-9) << c.x_strips << c.last_held << c.backwards;
    EXPECT_GT(len, 0);
  }
  std::vector<QuadFace> one = strips(true);
  one.resize(1);
  const std::vector<Vec3> before = one[0].vertices();
  D3DPageCurl::Curl(one, 0.7, true, false, false);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(one[0].vertices()[k].z, before[k].z);
}

// At exactly 0 the page lies flat over B, cut into 40 strips whose shared
// edges and outer border must not blend in B: the frame is A, pixel for
// pixel, for every edge and curl direction and on frames too small to cut.
// Reversed, the same holds at 1 with the sources swapped.
TEST(PageTurn, AtRestThePageIsAExactly) {
  enum { kEdge, kBackwards, kReverse, kFog, kGlow };
  const int sizes[][2] = {{240, 135}, {17, 9}, {1, 1}, {2, 1}, {1, 3}};
  for (const auto& s : sizes)
    for (int edge = 0; edge < 4; ++edge)
      for (bool backwards : {false, true})
        for (bool reverse : {false, true}) {
          D3DPageCurl effect;
          ParamHost host(effect);
          host.Set(kEdge, ParamValue::Menu(edge));
          host.Set(kBackwards, ParamValue::Check(backwards));
          host.Set(kReverse, ParamValue::Check(reverse));
          Frames f(s[0], s[1]);
          ASSERT_TRUE(f.Render(effect, host, reverse ? 1 : 0));
          int differ = 0;
          for (int y = 0; y < s[1]; ++y)
            for (int x = 0; x < s[0]; ++x) differ += f.out.At(x, y) != (reverse ? f.b : f.a).At(x, y);
          EXPECT_EQ(differ, 0) << s[0] << "x" << s[1] << " edge " << edge << " " << backwards << reverse;
        }
}

// Half way the page's own strips still meet without a seam: along the
// middle row (Left edge) or column (Bottom edge) every pixel between the
// page's first and last is drawn from A, none from B or the canary.
TEST(PageTurn, NoSeamsBetweenTheCurlingStrips) {
  enum { kEdge, kBackwards, kReverse, kFog, kGlow };
  for (int edge : {0, 2}) {
    D3DPageCurl effect;
    ParamHost host(effect);
    host.Set(kEdge, ParamValue::Menu(edge));
    Frames f(240, 136);
    // A and B flat: B's colour cannot be mistaken for lit A.
    f.a.Fill(0xFF2050F0);
    f.b.Fill(0xFF00FF00);
    ASSERT_TRUE(f.Render(effect, host, 0.4));
    const bool along_x = edge == 0;
    const int n = along_x ? 240 : 136;
    const auto at = [&](int i) { return along_x ? f.out.At(i, 68) : f.out.At(120, i); };
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i)
      if (at(i) != 0xFF00FF00u) {
        if (first < 0) first = i;
        last = i;
      }
    ASSERT_GT(last - first, n / 3) << edge;
    for (int i = first + 1; i < last; ++i) {
      const uint32_t c = at(i);
      // Lit A: green stays 0x50 scaled, never B's 0xFF nor a blend towards it.
      EXPECT_LE((c >> 8) & 0xFF, 0x50u) << edge << " at " << i;
    }
  }
}

// The left edge held: at t = 0.25 each of the 40 strips (0.05 wide) turns by
// beta = t pi / 39 more than the one before it, strip k by (k + 1) beta, so
// the free edge lies at (-1 + sum 0.05 cos, sum 0.05 sin); the page slides
// left by 2 / width 5 t; seen from the eye at 5.
TEST(PageTurn, ThePageCurlsIntoAnArc) {
  enum { kEdge, kBackwards, kReverse, kFog, kGlow };
  D3DPageCurl effect;
  ParamHost host(effect);
  host.Set(kEdge, ParamValue::Menu(0));
  host.SetSlider(kFog, 0);
  Frames f(400, 300);
  const double t = 0.25, beta = t * kPi / 39, slide = 2.0 / 400 * 5 * t;
  ASSERT_TRUE(f.Render(effect, host, t));
  double x = -1, z = 0;
  for (int k = 0; k < 40; ++k) x += 0.05 * std::cos((k + 1) * beta), z += 0.05 * std::sin((k + 1) * beta);
  const double left = -1 - slide, right = x - slide;
  testing::ExpectDrawnQuad(f, f.b,
                           testing::Projected({{{left, 1, 0}, {right, 1, z}, {right, -1, z}, {left, -1, 0}}}, 5, 400, 300));
}

}  // namespace
}  // namespace effectlib::kelvoran
