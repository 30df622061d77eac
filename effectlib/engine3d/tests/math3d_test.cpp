/*
 * Pins down the conventions of the 3-D maths by small cases worked out by hand. Vectors and
 * matrices come first: rotation signs, the perspective divide and the order in which transforms
 * combine. The easing, snapping and swing functions follow, mostly at their limits, where a clamp
 * or a special case takes over.
 */
#include "effectlib/engine3d/math3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace effectlib::engine3d {
namespace {

constexpr double kPi = std::numbers::pi;

// A tolerance of 0 asks for exact equality.
void ExpectVec(const Vec3& v, double x, double y, double z, double tolerance = 1e-12) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

TEST(Vec3, NormalizeAndTriangleNormal) {
  // A length of 1e-7 counts as no direction, and the answer is the zero vector instead of a
  // blown-up one.
  Vec3 tiny{1e-7, 0, 0};
  ExpectVec(tiny.Normalize(), 0, 0, 0, 0);
  Vec3 v{3, 0, 4};
  ExpectVec(v.Normalize(), 0.6, 0, 0.8);
  ExpectVec(Vec3::TriangleNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0, 0, 1);
  // The points lie on one line, so the triangle has no area and no normal.
  ExpectVec(Vec3::TriangleNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), 0, 0, 0, 0);
  const Vec3 a{1, 2, 3}, b{0.5, -1, 2};
  ExpectVec(a.Add(b), 1.5, 1, 5);
  ExpectVec(a.Subtract(b), 0.5, 3, 1);
  ExpectVec(a.Scale(2), 2, 4, 6);
  ExpectVec(a, 1, 2, 3, 0);  // unchanged
}

TEST(Matrix4, RotationSignsAndTransformPoint) {
  Matrix4 r;
  Vec3 out;
  // A quarter turn about Z takes +x to -y, clockwise for a viewer looking along -z. The turns
  // below take +y to -z about X and +x to +z about Y.
  r.SetRotationZ(kPi / 2);
  r.TransformPoint(out, 1, 0, 0);
  ExpectVec(out, 0, -1, 0);
  r.SetRotationX(kPi / 2);
  r.TransformPoint(out, 0, 1, 0);
  ExpectVec(out, 0, 0, -1);
  r.SetRotationY(kPi / 2);
  r.TransformPoint(out, 1, 0, 0);
  ExpectVec(out, 0, 0, 1);

  // w = 1 - z / 6 divides; w = 1e-7 does not.
  Matrix4 view;
  view.m[3][2] = -1.0 / 6;
  // z = -6 gives w = 2, and z is halved along with x and y.
  view.TransformPoint(out, 1, 1, -6);
  ExpectVec(out, 0.5, 0.5, -3);
  Matrix4 flat;
  flat.m[3][3] = 1e-7;
  flat.TransformPoint(out, 2, 3, 4);
  ExpectVec(out, 2, 3, 4, 0);
  // With every entry 0, w is 0 as well; skipping the divide gives zeros rather than NaN.
  Matrix4 zero;
  zero.SetZero();
  zero.TransformPoint(out, 2, 3, 4);
  ExpectVec(out, 0, 0, 0, 0);
}

TEST(Matrix4, MultiplyAppliesThisFirstThenOther) {
  const Matrix4 rotation = Matrix4::RotationZ(kPi / 2);
  const Matrix4 translation = Matrix4::Translation(10, 0, 0);
  Matrix4 out;
  rotation.Multiply(out, translation);
  ExpectVec(out.TransformPoint({1, 0, 0}), 10, -1, 0);  // rotated to (0, -1), then moved
  // Now the point moves to (11, 0) first, and the turn carries it to (0, -11).
  translation.Multiply(out, rotation);
  ExpectVec(out.TransformPoint({1, 0, 0}), 0, -11, 0);
  rotation.Multiply(out, Matrix4());
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(out.m[r][c], rotation.m[r][c]);
}

TEST(EaseInOut, EdgeCases) {
  const struct {
    // In the lower band u = t / edge, and edge * u^exponent is weighted 1 - u against t weighted
    // u: t = 0.1 gives u = 0.4 and 0.024 + 0.04 = 0.064. The upper band takes u = (t - (1 - edge))
    // / edge, uses the root instead of the power and weights the curve by u.
    double t, exponent, edge, expected;
  } cases[] = {
      {0.3, 1.0, 0.25, 0.3},                     // exponent 1
      {0.1, 2, 0.25, 0.25 * 0.16 * 0.6 + 0.1 * 0.4},  // 0.064
      {1.5, 2, 0.25, 1},                         // clamped
      {-0.2, 2, 0, -0.2},                        // edge 0: not clamped
      {-0.2, 2, 0.25, 0},
      {0.25, 2, 0.25, 0.25},  // the band's end
      {0.5, 2, 0.25, 0.5},    // linear middle
      {0.75, 2, 0.25, 0.75},  // start of the upper band
      {0.875, 2, 0.25, (0.25 * std::sqrt(0.5) + 0.75) * 0.5 + 0.875 * 0.5},
      {0.6, 2, 0.9, (0.5 * std::sqrt(0.2) + 0.5) * 0.2 + 0.6 * 0.8},  // edge taken as 0.5
      {0.2, 0, 0.5, 0.5 * std::pow(0.4, 0.01) * 0.6 + 0.2 * 0.4},     // exponent raised to 0.01
  };
  for (const auto& c : cases) EXPECT_NEAR(EaseInOut(c.t, c.exponent, c.edge), c.expected, 1e-12) << c.t;
}

TEST(SnapNearInteger, EdgeCases) {
  const struct {
    // A few millionths from an integer is close enough to snap, yet -2.000001 stays as it is while
    // -0.000004 becomes 0.
    double v, expected;
  } cases[] = {{2.999995, 3}, {3.000004, 3}, {2.5, 2.5}, {-2.000001, -2.000001}, {0.000004, 0},
               {-0.000004, 0}, {0, 0},        {719.99999999, 720}, {1e12 + 0.5, 1e12 + 0.5}};
  for (const auto& c : cases) EXPECT_EQ(SnapNearInteger(c.v), c.expected) << c.v;
  EXPECT_EQ(SnapNearInteger(NAN), 0);
}

TEST(MakeSwingTransform, PushBackAtMidTransitionAndIdentityAtTheEnds) {
  // With both position values at 0.5 no turn is left, only the push back of 10 sin(pi t), which is
  // 10 at t = 0.5.
  const Matrix4 mid = MakeSwingTransform(0.5, 1, 0.5, 0.5);
  Matrix4 expected = Matrix4::Translation(0, 0, -10);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(mid.m[r][c], expected.m[r][c], 1e-12);
  const Matrix4 start = MakeSwingTransform(0, 0.7, 0.1, 0.9);
  const Matrix4 end = MakeSwingTransform(1, 0.7, 0.1, 0.9);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(start.m[r][c], r == c ? 1 : 0);
      // The start is exact because sin(0) is 0, but sin(pi) in doubles is a tiny non-zero number,
      // so the end needs a tolerance.
      EXPECT_NEAR(end.m[r][c], r == c ? 1 : 0, 1e-14);
    }
  // Rolled first, then turned: x = 1, y = 0.5 turns about Y and rolls about Z.
  const double a = std::sin(0.25 * kPi) * kPi * 0.6;
  // At t = 0.25 the turn is a = 1.333 radians, the roll 0.267 and the push back 7.07. The point
  // lies off all the axes, so a swapped order would show.
  const Matrix4 swing = MakeSwingTransform(0.25, 1, 1, 0.5);
  const Matrix4 manual = Matrix4::RotationZ(0.2 * a).Then(Matrix4::RotationY(a)).Then(
      Matrix4::Translation(0, 0, -10 * std::sin(0.25 * kPi)));
  const Vec3 p = swing.TransformPoint({0.3, -0.7, 0.2}), q = manual.TransformPoint({0.3, -0.7, 0.2});
  ExpectVec(p, q.x, q.y, q.z);
}

}  // namespace
}  // namespace effectlib::engine3d
