#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lens/edge_coverage.h"
#include "lens/render_lens.h"
#include "lens/square_lens.h"
#include "lens/tests/test_card.h"

namespace fx::lens {
namespace {

using Points = std::set<std::pair<int, int>>;

Points RingPoints(double cx, double cy, double turnDegrees, double halfSide, double xScale, double yScale) {
  const double t = turnDegrees * 3.141592 / 180;
  const SquareRing q = SquareRingCorners(cx, cy, std::cos(t), std::sin(t), halfSide, xScale, yScale);
  Points p;
  WalkSquareRing(q, -100000, -100000, 100000, 100000, [&](int x, int y) { p.insert({x, y}); });
  return p;
}

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
};
Box BoundsOf(const Points& p) {
  Box b;
  for (auto [x, y] : p) {
    b.x0 = std::min(b.x0, x);
    b.y0 = std::min(b.y0, y);
    b.x1 = std::max(b.x1, x);
    b.y1 = std::max(b.y1, y);
  }
  return b;
}

TEST(SquareRing, CornersAndSides) {
  // The outermost ring of R = 180 about (360, 200): the square of corners +-179.
  SquareRing q = SquareRingCorners(360, 200, 1, 0, 179, 1, 1);
  EXPECT_EQ(q.x[0], 181);
  EXPECT_EQ(q.y[0], 21);
  EXPECT_EQ(q.x[2], 539);
  EXPECT_EQ(q.y[2], 379);
  const Box b = BoundsOf(RingPoints(360, 200, 0, 179, 1, 1));
  EXPECT_EQ(b.x0, 181);
  EXPECT_EQ(b.x1, 540);  // the two-pixel-wide right side
  EXPECT_EQ(b.y0, 21);
  EXPECT_EQ(b.y1, 380);  // the two-pixel-wide bottom side
  // Turned by 45: a diamond with corners 179 x sqrt 2 from the centre along the axes.
  const double c = std::cos(45 * 3.141592 / 180), s = std::sin(45 * 3.141592 / 180);
  q = SquareRingCorners(360, 300, c, s, 179, 1, 1);
  const int far = static_cast<int>(179 * std::sqrt(2.0));
  EXPECT_NEAR(q.x[0], 360, 1);
  EXPECT_NEAR(q.y[0], 300 - far, 1);
  EXPECT_NEAR(q.x[1], 360 + far, 1);
  EXPECT_NEAR(q.y[1], 300, 1);
  // xScale 0.5: a rectangle twice as high as it is wide.
  q = SquareRingCorners(100, 100, 1, 0, 40, 0.5, 1);
  EXPECT_EQ(q.x[1] - q.x[0], 40);
  EXPECT_EQ(q.y[2] - q.y[1], 80);
  // Half-side 0: the centre pixel; corners truncate toward zero.
  EXPECT_EQ(RingPoints(10.6, 7.2, 30, 0, 1, 1), (Points{{10, 7}}));
  q = SquareRingCorners(5, 5, 1, 0, 5.7, 1, 1);
  EXPECT_EQ(q.x[0], 0);   // -0.7
  EXPECT_EQ(q.x[1], 10);  // 10.7
}

TEST(SquareRing, SkippedSidesChangeNothing) {
  // Only points inside the target count: culling a side must lose none.
  for (double turn : {0.0, 17.0, 45.0, 101.0})
    for (double half : {3.0, 30.5, 75.0}) {
      const double t = turn * 3.141592 / 180;
      const SquareRing q = SquareRingCorners(20, 15, std::cos(t), std::sin(t), half, 0.7, 1);
      Points all, cut;
      WalkSquareRing(q, -1000, -1000, 1000, 1000, [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < 40 && y < 30) all.insert({x, y});
      });
      WalkSquareRing(q, 0, 0, 40, 30, [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < 40 && y < 30) cut.insert({x, y});
      });
      EXPECT_EQ(all, cut) << turn << " " << half;
    }
}

// The mask marking sets the bits the ring walk plots, for rings upright and
// turned a quarter (whole rows and columns), slanted, of no size, off the
// mask, with corners at the int limits, on masks offset anywhere.
TEST(SquareRing, MaskMarkingSetsTheWalksBits) {
  std::mt19937 rng(36);
  std::uniform_real_distribution<double> unit(0, 1);
  const double turns[] = {0, 90, 180, 270, 3.141592 * 57.29578, 30, 45, 133};
  for (int n = 0; n < 400; ++n) {
    const int rowBytes = 1 + static_cast<int>(unit(rng) * 8), rows = 1 + static_cast<int>(unit(rng) * 70);
    const int offsetX = static_cast<int>(unit(rng) * 80) - 30, offsetY = static_cast<int>(unit(rng) * 80) - 30;
    const double t = turns[n % 8] * 3.141592 / 180;
    const double half = n % 13 == 0 ? 0 : unit(rng) * 60;
    SquareRing q = SquareRingCorners(offsetX + unit(rng) * 90 - 10, offsetY + unit(rng) * 90 - 10, std::cos(t),
                                     std::sin(t), half, 0.4 + 0.6 * unit(rng), n % 3 ? 1 : 0.5);
    if (n % 50 == 7) q = SquareRing{{INT_MIN, INT_MAX, INT_MAX, INT_MIN}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
    if (n % 50 == 9) q = SquareRing{{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {5, 5, 9, 9}};
    std::vector<uint8_t> walked(static_cast<size_t>(rowBytes) * rows, 0), marked(walked.size(), 0);
    WalkSquareRing(q, offsetX, offsetY, offsetX + rowBytes * 8LL, offsetY + rows, [&](int x, int y) {
      MarkCoverageSample(x - offsetX, y - offsetY, walked.data(), rowBytes, rows);
    });
    MarkSquareRing(q, offsetX, offsetY, marked.data(), rowBytes, rows);
    ASSERT_EQ(marked, walked) << "case " << n << " corners " << q.x[0] << "," << q.y[0] << " " << q.x[1] << ","
                              << q.y[1] << " " << q.x[2] << "," << q.y[2] << " " << q.x[3] << "," << q.y[3]
                              << " mask at " << offsetX << "," << offsetY;
  }
}

using Drawn = testing::CardRender;
Drawn DrawShape(const tLENSPARAMS& b, int mode, int w, int h) { return testing::RenderOverCard(b, mode, w, h); }
bool Same(const Drawn& d, int w, int x, int y) {
  return std::memcmp(&d.output[(y * w + x) * 4], &d.card[(y * w + x) * 4], 4) == 0;
}

TEST(SquareLens, FillsItsSquareAndNothingElse) {
  tLENSPARAMS b = DefaultLensParams();
  b.shapeId = kShapeSquare;
  b.sizeX = b.sizeY = 0.5;  // R = 20 pixels about (40, 30)
  const int w = 80, h = 60;
  const Drawn d = DrawShape(b, 0, w, h);
  EXPECT_EQ(d.source, d.card);
  for (auto [x, y] : {std::pair{40, 30}, {25, 15}, {55, 45}, {21, 30}}) EXPECT_FALSE(Same(d, w, x, y)) << x << "," << y;
  for (auto [x, y] : {std::pair{18, 30}, {62, 30}, {40, 8}, {40, 52}, {0, 0}}) EXPECT_TRUE(Same(d, w, x, y)) << x << "," << y;
}

TEST(BorderLens, BandBetweenItsEdges) {
  tLENSPARAMS b = DefaultLensParams();
  b.shapeId = kShapeBorder;
  b.sizeX = b.sizeY = 0.5;
  const int w = 80, h = 60;
  // ringWidth 0: no band, not even in the smoothed mode.
  b.ringWidth = 0;
  b.cutAlpha = 0;
  EXPECT_EQ(DrawShape(b, 1, w, h).output, testing::TestCard(w, h));
  // A band of 0.3 x 20 = 6 pixels: the middle shows the frame; with cutAlpha
  // the middle and the outside are transparent black.
  b.ringWidth = 0.3;
  const Drawn d = DrawShape(b, 1, w, h);
  EXPECT_TRUE(Same(d, w, 40, 30));
  EXPECT_FALSE(Same(d, w, 23, 30));
  b.cutAlpha = 1;
  const Drawn c = DrawShape(b, 1, w, h);
  EXPECT_EQ(c.source, c.card);
  for (auto [x, y] : {std::pair{40, 30}, {0, 0}, {10, 30}}) EXPECT_EQ(c.output[(y * w + x) * 4], 0) << x << "," << y;
  EXPECT_EQ(c.output[(30 * w + 23) * 4], 255);
  // ringWidth 1: the rectangle is glass but for the centre, which neither
  // the band (r > 0) nor the mask band (r' > 4 subsamples) reaches.
  b.ringWidth = 1;
  const Drawn full = DrawShape(b, 1, w, h);
  std::string alphas;
  for (int x = 36; x <= 44; ++x) alphas += full.output[(30 * w + x) * 4] == 255 ? '#' : (full.output[(30 * w + x) * 4] ? '+' : '.');
  EXPECT_EQ(alphas, "###+.####");
}

TEST(BorderLens, PreviewDrawsTheOuterEdgeAlone) {
  tLENSPARAMS b = DefaultLensParams();
  b.shapeId = kShapeBorder;
  b.sizeX = b.sizeY = 0.5;
  b.glassColor = 0x00030201;
  const int w = 80, h = 60;
  const Drawn d = DrawShape(b, 2, w, h);
  EXPECT_EQ(d.source, d.card);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (Same(d, w, x, y)) continue;
      const uint8_t* p = &d.output[(y * w + x) * 4];
      EXPECT_EQ(p[1] * 65536 + p[2] * 256 + p[3], 0x010203) << x << "," << y;
      const int m = std::max(std::abs(x - 40), std::abs(y - 30));
      EXPECT_GE(m, 17) << x << "," << y;
      EXPECT_LE(m, 20) << x << "," << y;
    }
}

}  // namespace
}  // namespace fx::lens
