#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "lens/quadrant_walk.h"

namespace fx::lens {
namespace {

// The walk of radius d from its start down to row minY, stepped.
std::vector<QuadrantWalkPoint> Walked(int d, int minY) {
  std::vector<QuadrantWalkPoint> points;
  QuadrantWalkPoint p{0, d, d - 1};
  for (; p.y >= minY; QuadrantStep(p)) points.push_back(p);
  return points;
}

void ExpectSame(const QuadrantWalkPoint& got, const QuadrantWalkPoint& want, int d, const char* what, long long at) {
  ASSERT_TRUE(got.x == want.x && got.y == want.y && got.e == want.e)
      << "d " << d << " " << what << " " << at << ": (" << got.x << ", " << got.y << ", " << got.e << ") for ("
      << want.x << ", " << want.y << ", " << want.e << ")";
}

// Every point the path computes equals the walked one: the first with
// x - y >= t and the first with y <= row, through both parts, the turn
// between them and the straight run below row 0.
void CheckPath(int d) {
  const std::vector<QuadrantWalkPoint> walked = Walked(d, -20);
  const QuadrantPath path(d);
  size_t i = 0;
  for (long long t = -d - 2; t <= walked.back().x - walked.back().y; ++t) {
    while (walked[i].x - walked[i].y < t) ++i;
    ExpectSame(path.FirstOnDiagonal(t), walked[i], d, "diagonal", t);
  }
  i = 0;
  for (long long row = d + 2; row >= -20; --row) {
    while (walked[i].y > row) ++i;
    ExpectSame(path.FirstAtRow(row), walked[i], d, "row", row);
  }
}

TEST(QuadrantPath, EveryPointOfEverySmallRadius) {
  for (int d = 0; d <= 1500; ++d) {
    CheckPath(d);
    if (HasFatalFailure()) return;
  }
  EXPECT_FALSE(QuadrantPath(15).Direct());
  EXPECT_TRUE(QuadrantPath(16).Direct());
}

TEST(QuadrantPath, LargeRadii) {
  // Up to the mask rings of an 8192-wide frame at the largest size; the
  // error term there no longer fits 32 bits far below row 0.
  for (int d : {4095, 4096, 65535, 65536, 99991, 1234567, 1999999}) {
    CheckPath(d);
    if (HasFatalFailure()) return;
  }
}

TEST(QuadrantPath, ErrorTermFarBelowRowZero) {
  // A Clam of three ribs walks down to -r / 2; there the error term of a
  // mask ring of an 8192-wide frame passes the 32-bit range.
  const int d = 200000;
  const QuadrantPath path(d);
  QuadrantWalkPoint p = path.FirstAtRow(0);
  while (p.y > -d / 2) QuadrantStep(p);
  ExpectSame(p, path.FirstAtRow(-d / 2), d, "row", -d / 2);
  EXPECT_LT(p.e, -(1LL << 32));
}

// Every point of a direct path at or above row 0 lies within the bounds of
// x^2 + y^2 for a box holding just that point (so within those of any box
// holding it): radii where the paths form, mask rings of the largest frames.
TEST(QuadrantRadiiBounds, HoldEveryPointOfADirectPath) {
  std::vector<int> radii;
  for (int d = 16; d <= 1500; ++d) radii.push_back(d);
  for (int d : {4095, 65536, 99991, 1234567, 1999999}) radii.push_back(d);
  for (int d : radii) {
    ASSERT_TRUE(QuadrantPath(d).Direct()) << d;
    for (const QuadrantWalkPoint& p : Walked(d, 0)) {
      double lo, hi;
      QuadrantRadiiBounds(d, p.x, p.y, p.x, p.y, lo, hi);
      const double r2 = static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y;
      ASSERT_TRUE(lo <= r2 && r2 <= hi) << "d " << d << " (" << p.x << ", " << p.y << ")";
    }
  }
}

TEST(QuadrantWalkClipped, KeepsEveryPointThatReachesTheTarget) {
  // The target: walk points inside a box. The clipped walk must visit, in
  // order, a part of the plain walk holding every point in the box; with
  // nothing ruled out it is the plain walk.
  std::mt19937 rng(7);
  for (int d : {0, 5, 15, 16, 17, 100, 731, 5000, 40000}) {
    std::vector<QuadrantWalkPoint> plain = Walked(d, 0);
    const QuadrantPath path(d);
    const QuadrantWalkPoint end = path.FirstAtRow(-1);
    std::vector<std::pair<int, int>> all;
    QuadrantWalkClipped(
        path, end, [&](int x, int y, uint32_t images) {
          EXPECT_EQ(images, 5u);
          all.emplace_back(x, y);
        },
        [](int, int, int, int) { return QuadrantReach{5u, false}; });
    ASSERT_EQ(all.size(), plain.size()) << d;
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(all[i], std::make_pair(plain[i].x, plain[i].y)) << d;
    for (int trial = 0; trial < 20; ++trial) {
      std::uniform_int_distribution<int> pick(-2, d + 2);
      int x0 = pick(rng), x1 = pick(rng), y0 = pick(rng), y1 = pick(rng);
      if (x0 > x1) std::swap(x0, x1);
      if (y0 > y1) std::swap(y0, y1);
      std::vector<std::pair<int, int>> seen;
      int boxes = 0;
      QuadrantWalkClipped(
          path, end, [&](int x, int y, uint32_t) { seen.emplace_back(x, y); },
          [&](int bx0, int by0, int bx1, int by1) {
            ++boxes;
            const bool out = bx1 < x0 || bx0 > x1 || by1 < y0 || by0 > y1;
            const bool in = bx0 >= x0 && bx1 <= x1 && by0 >= y0 && by1 <= y1;
            return QuadrantReach{out ? 0u : 1u, in};
          });
      size_t j = 0;
      for (const QuadrantWalkPoint& p : plain) {
        const bool inside = p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
        if (j < seen.size() && seen[j] == std::make_pair(p.x, p.y))
          ++j;
        else
          ASSERT_FALSE(inside) << d << ": (" << p.x << ", " << p.y << ") left out";
      }
      ASSERT_EQ(j, seen.size()) << d << ": a point not of the walk, or out of order";
      // Pieces far from the box are neither walked nor split far.
      if (d >= 5000 && x1 - x0 < d / 8 && y1 - y0 < d / 8) {
        EXPECT_LT(seen.size(), plain.size() / 4) << d;
        EXPECT_LT(boxes, seen.size() / 4 + 200) << d;
      }
    }
  }
}

}  // namespace
}  // namespace fx::lens
