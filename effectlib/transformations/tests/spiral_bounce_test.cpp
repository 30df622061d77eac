#include "effectlib/transformations/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kelvoran {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;
constexpr double kPi = std::numbers::pi;

TEST(SpiralBounce, TileTimeAndBounce) {
  EXPECT_EQ(D3DSpiralJelly::TileTime(0.3, 0), 0.3);  // depth 0: the transition's own time
  EXPECT_EQ(D3DSpiralJelly::TileTime(0.1, 0.5), 0);
  EXPECT_NEAR(D3DSpiralJelly::TileTime(0.5, 0.5), 0.5, 1e-12);
  EXPECT_EQ(D3DSpiralJelly::TileTime(0.9, 0.5), 1);
  ImageBuffer a{}, b{};
  const QuadFace tile({Vec3{0, 0, 0}, Vec3{2, 0, 0}, Vec3{2, -2, 0}, Vec3{0, -2, 0}}, {}, {}, &a, &b, 0);
  struct Case {
    double u;
    int32_t rotation;
    Vec3 first;  // the first vertex after the bounce
    bool swapped;
  };
  const Case cases[] = {
      {0, 1, {0, 0, 0}, false},
      {1, 1, {0, 0, 0}, true},                  // landed: in place, the second picture
      {0.125, 0, {1, -1, -2.625}, true},        // sigma 1: shrunk to its centre, dipped 3 (1 - u)
      {0.1, 0, {std::sin(0.4 * kPi), -std::sin(0.4 * kPi), -2.7 * std::sin(0.4 * kPi)}, false},
      // sigma -1: full size, turned by -1 about Y through its centre, raised by 3 (1 - u)
      {0.375, 2, Matrix4::RotationY(-1).TransformPoint(Vec3{-1, 1, 0}).Add(Vec3{1, -1, 1.875}), true},
  };
  for (const Case& c : cases) {
    QuadFace t = tile;
    D3DSpiralJelly::Bounce(t, c.u, c.rotation);
    const Vec3 v = t.vertices()[0];
    EXPECT_NEAR(v.x, c.first.x, 1e-12) << c.u;
    EXPECT_NEAR(v.y, c.first.y, 1e-12) << c.u;
    EXPECT_NEAR(v.z, c.first.z, 1e-12) << c.u;
    EXPECT_EQ(t.texture1, c.swapped ? &b : &a) << c.u;
  }
}


// One tile, no depth or turn: at u = p = 0.2 (sigma = sin(4 pi u)) it has
// shrunk by sigma and dipped by 3 (1 - u) sigma, and shows the second
// picture over the first; seen from the eye at 6.
TEST(SpiralBounce, OneTileShrinksAndDips) {
  enum { kColumns, kRows, kCohesion, kDepth, kRotation, kReverse, kBackground };
  D3DSpiralJelly effect;
  ParamHost host(effect);
  for (int i : {kColumns, kRows, kDepth}) host.SetSlider(i, 0);
  host.Set(kRotation, ParamValue::Menu(0));
  host.Set(kBackground, ParamValue::Menu(0));
  Frames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.2));
  const double sigma = std::sin(4 * kPi * 0.2);
  testing::ExpectDrawnQuad(f, f.a, testing::Projected(testing::CardAt(1 - sigma, -3 * 0.8 * sigma), 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kelvoran
