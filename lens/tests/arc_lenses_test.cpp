#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "lens/arc_lenses.h"
#include "lens/edge_coverage.h"
#include "lens/ellipse_lens.h"
#include "lens/quadrant_walk.h"
#include "lens/square_lens.h"
#include "lens/tests/test_card.h"
#include "platform/bands/bands.h"
#include "platform/imaging/tests/vector_paths.h"

namespace fx::lens {
namespace {

constexpr double kPi = std::numbers::pi;

// Offsets from (cx, cy) of the pixels the render changed.
std::vector<std::pair<int, int>> Changed(const tLENSPARAMS& b, int mode, int w, int h) {
  const testing::CardRender r = testing::RenderOverCard(b, mode, w, h);
  EXPECT_EQ(r.source, r.card);
  const int cx = static_cast<int>(w * b.centerX), cy = static_cast<int>(h * b.centerY);
  std::vector<std::pair<int, int>> p;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (std::memcmp(&r.output[(y * w + x) * 4], &r.card[(y * w + x) * 4], 4) != 0) p.emplace_back(x - cx, y - cy);
  return p;
}

tLENSPARAMS Shape(int id) {
  tLENSPARAMS b = DefaultLensParams();
  b.shapeId = id;
  return b;
}

TEST(ModulateRosePoint, DepthAndPetals) {
  // Depth 0 keeps the point; the factor is 1 at a petal tip, 1 - depth between.
  const struct {
    double petals, depth, theta, phase, factor;
  } cases[] = {
      {2, 0, 1.0, 0.3, 1},                      // no depth: a disc
      {2, 1, kPi / 8, 0, 1},                    // vertexCount 4: tips at pi/8 + k pi/2
      {2, 1, kPi / 8 + kPi / 2, 0, 1},          //
      {2, 1, kPi / 8 - 0.2 + kPi, 0.2, 1},      // the phase turns the tips back
      {2, 1, 3 * kPi / 8, 0, 0},                // depth 1: the rim reaches the centre
      {2, 0.5, 3 * kPi / 8, 0, 0.5},            //
      {2.5, 1, kPi / 10, 0, 1},                 // vertexCount 5: tips every 2 pi / 5
      {2.5, 1, kPi / 10 + 2 * kPi / 5, 0, 1},   //
      {2.5, 1, kPi / 10 + 8 * kPi / 5, 0, 1},   //
  };
  for (const auto& c : cases) {
    double x = 10 * std::cos(c.theta), y = 10 * std::sin(c.theta);
    ModulateRosePoint(c.petals, c.depth, x, y, c.phase);
    EXPECT_NEAR(std::hypot(x, y), 10 * c.factor, 1e-6) << c.petals << " " << c.theta;
  }
  double x = 0, y = 0;
  ModulateRosePoint(2.5, 1, x, y, 0.1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(RoseLens, OutlineFollowsThePetals) {
  // The preview outline of R = 40 pixels: depth 0 is a circle; depth 1 with
  // four petals reaches the centre between the tips.
  tLENSPARAMS b = Shape(kShapeRose);
  b.sizeX = b.sizeY = 0.8;
  b.roseDepth = 0;
  for (auto [x, y] : Changed(b, 2, 100, 100)) {
    EXPECT_GE(std::hypot(x, y), 36.5);
    EXPECT_LE(std::hypot(x, y), 40.5);
  }
  b.roseDepth = 1;
  b.vertexCount = 4;
  double nearest = 100;
  for (auto [x, y] : Changed(b, 2, 100, 100)) nearest = std::min(nearest, std::hypot(x, y));
  EXPECT_LT(nearest, 2);
  // xScale applies along the frame's x axis after the petals turn.
  b.roseDepth = 0;
  b.sizeX = 0.4;
  b.rotation = 30;
  int widest = 0, tallest = 0;
  for (auto [x, y] : Changed(b, 2, 100, 100)) {
    widest = std::max(widest, std::abs(x));
    tallest = std::max(tallest, std::abs(y));
  }
  EXPECT_NEAR(widest, 20, 1);
  EXPECT_NEAR(tallest, 40, 1);
}

TEST(ClamLens, SkewAndOpening) {
  // R = 80 half-pixels: a lens of radius 40 pixels.
  tLENSPARAMS b = Shape(kShapeClam);
  b.sizeX = b.sizeY = 0.8;
  b.clamSkew = -1;  // k = 0
  b.clamOpening = 0;
  for (auto [x, y] : Changed(b, 2, 100, 100)) {
    EXPECT_GE(std::hypot(x, y), 37.5);
    EXPECT_LE(std::hypot(x, y), 41.25);  // the walk drifts out beyond the first octant
  }
  // Opening 1 with k = 0: every point on one of the n rays at j x 2 pi / n
  // less the turn; with rotation 30 and three ribs the rays turn by -30
  // degrees, as the other shapes turn.
  b.clamOpening = 1;
  b.vertexCount = 3;
  b.rotation = 30;
  const auto rays = Changed(b, 2, 100, 100);
  ASSERT_FALSE(rays.empty());
  for (auto [x, y] : rays) {
    if (std::hypot(x, y) < 3) continue;
    double best = 10;
    for (int j = 0; j < 3; ++j) {
      const double t = j * 2 * kPi / 3 - 30 * kPi / 180;
      if (std::cos(t) * x + std::sin(t) * y < 0) continue;  // behind ray j
      best = std::min(best, std::fabs(-std::sin(t) * x + std::cos(t) * y));
    }
    EXPECT_LT(best, 1.5) << x << "," << y;
  }
}

TEST(DropletLens, HeadTailAndBend) {
  // rotation 0: head at the bottom, tail up. R = 100, L = 433 on a 400-wide
  // frame: the tail reaches about sqrt(432^2 - 333^2) = 275 pixels up.
  tLENSPARAMS b = Shape(kShapeDroplet);
  b.centerY = 0.7;
  int top = 0, bottom = 0;
  for (auto [x, y] : Changed(b, 2, 400, 500)) {
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  EXPECT_NEAR(top, -275, 3);
  EXPECT_NEAR(bottom, 100, 2);
  b.rotation = 180;
  top = 0;
  for (auto [x, y] : Changed(b, 2, 400, 500)) top = std::min(top, y);
  EXPECT_NEAR(top, -100, 2);
  // Stretch 0: a disc.
  b.dropletStretch = 0;
  b.rotation = 0;
  b.centerY = 0.5;
  for (auto [x, y] : Changed(b, 2, 400, 500)) {
    EXPECT_GE(std::hypot(x, y), 96.5) << x << "," << y;
    EXPECT_LE(std::hypot(x, y), 101.5) << x << "," << y;
  }
  // Tip 0 is symmetric about the drop's axis; a tip bends the tail sideways.
  b.dropletStretch = 1000;
  b.centerY = 0.7;
  auto lean = [&](double tip) {
    b.dropletTip = tip;
    long long sum = 0;
    for (auto [x, y] : Changed(b, 2, 400, 500))
      if (y < -150) sum += x;
    return sum;
  };
  EXPECT_NEAR(static_cast<double>(lean(0)), 0, 400);
  EXPECT_GT(std::abs(lean(0.8)), 20 * std::abs(lean(0)) + 2000);
  EXPECT_LT(lean(0.8) * lean(-0.8), 0);
}

// The shape's renderer on a test card, with every ring traced whole or with
// the pieces that miss the frame left out. Source and output after it.
std::vector<uint8_t> RenderShape(const tLENSPARAMS& block, int mode, int w, int h, bool whole, int firstRingStride = 2,
                                 bool outerFirst = false) {
  LensRenderState state;
  state.firstRingStride = firstRingStride;
  state.outerFirst = outerFirst;
  state.renderMode = RenderModeFor(mode);
  state.supersample = state.renderMode == LensModeFiltered;
  state.wholeRings = whole;
  BuildCoverageTable(state.coverageTable);
  std::vector<uint8_t> source = testing::TestCard(w, h), output(source.size(), 0x5A);
  const tLENSPARAMS safe = SanitizeLensParams(block);
  const LensShapeArgs args = MakeShapeArgs(safe, w, h, output.data(), source.data());
  switch (safe.shapeId) {
    case kShapeDroplet: RenderDropletLens(state, args); break;
    case kShapeRose: RenderRoseLens(state, args); break;
    case kShapeEllipse: RenderEllipseLens(state, args); break;
    case kShapeTorus: RenderTorusLens(state, args); break;
    case kShapeSquare: RenderSquareLens(state, args); break;
    case kShapeBorder: RenderBorderLens(state, args); break;
    default: RenderClamLens(state, args); break;
  }
  output.insert(output.end(), source.begin(), source.end());
  return output;
}

// Every flat shape drawn inner first, each pixel sampled once by the ring
// that wins it, gives the bytes of the rings drawn outer first: random
// lenses in every mode, cut or laid over the card, centres inside and beyond
// the frame, on 1 and 4 workers.
TEST(ArcLenses, RingsDrawnInnerFirstGiveTheBytesOfOuterFirst) {
  const int kShapes[] = {kShapeEllipse, kShapeSquare, kShapeTorus, kShapeBorder, kShapeDroplet, kShapeRose, kShapeClam};
  std::mt19937 random(45);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  for (int n = 0; n < 56; ++n) {
    tLENSPARAMS b = Shape(kShapes[n % 7]);
    b.sizeX = uniform(0.05, 3);
    b.sizeY = n % 3 ? b.sizeX : uniform(0.05, 3);
    b.centerX = uniform(-0.5, 1.5);
    b.centerY = uniform(-0.5, 1.5);
    b.rotation = uniform(-400, 400);
    b.curvature = uniform(-50, 50);
    b.aberration = uniform(0, 40);
    b.refraction = uniform(-60, 60);
    b.ringWidth = uniform(0.05, 0.95);
    b.roseDepth = uniform(0, 1);
    b.clamOpening = uniform(0, 1);
    b.dropletStretch = uniform(0, 2000);
    b.dropletTip = uniform(-1, 1);
    b.vertexCount = 3 + n % 9;
    b.cutAlpha = n % 5 == 0;
    const int w = 40 + n % 23, h = 30 + n % 17, mode = (n / 7) % 4;
    for (int workers : {1, 4}) {
      const int saved = fxbands::FxWorkerCount.load();
      fxbands::FxWorkerCount.store(workers);
      std::vector<uint8_t> drawn[2];
      for (int outerFirst = 0; outerFirst < 2; ++outerFirst)
        drawn[outerFirst] = RenderShape(b, mode, w, h, false, 2, outerFirst == 1);
      fxbands::FxWorkerCount.store(saved);
      ASSERT_EQ(drawn[0], drawn[1]) << "case " << n << " shape " << b.shapeId << " mode " << mode << " workers "
                                    << workers;
    }
  }
}

TEST(ArcLenses, LeftOutPiecesChangeNoByte) {
  // Lenses many times the frame, off centre, turned, squeezed, at the ends
  // of their shape ranges, on small odd frames in every mode; tiny frames.
  struct Case {
    int shape;
    double size, sizeY, cx, cy, rotation, a, b, c;  // shape inputs: see below
    int vertices;
  };
  // Droplet: a stretch, b tip. Rose: a depth. Clam: a skew, b opening.
  const Case cases[] = {
      {kShapeDroplet, 7, 7, 0.5, 0.5, 0, 1000, 0, 0, 5},
      {kShapeDroplet, 7, 7, 0.5, 0.5, 0, 2000, 1, 0, 5},
      {kShapeDroplet, 5, 2, -0.6, 1.3, 37, 1500, -0.7, 0, 5},
      {kShapeDroplet, 3, 6, 1.8, -0.4, 200, 0, 0.4, 0, 5},
      {kShapeDroplet, 2, 2, 0.2, 0.9, 95, 2000, -1, 0, 5},
      {kShapeRose, 7, 7, 0.5, 0.5, 0, 0.5, 0, 0, 5},
      {kShapeRose, 7, 7, 0.5, 0.5, 10, 1, 0, 0, 3},
      {kShapeRose, 6, 3, -0.7, 0.2, -63, 0.9, 0, 0, 25},
      {kShapeRose, 4, 7, 1.6, 1.9, 140, 0.3, 0, 0, 8},
      {kShapeRose, 2, 2, 0.5, 0.5, 45, 0, 0, 0, 4},
      {kShapeRose, 7, 7, 0.5, -0.3, 0, 0, 0, 0, 6},
      {kShapeRose, 7, 5, -0.4, 0.5, 0, 0.2, 0, 0, 6},
      {kShapeClam, 7, 7, 0.5, 0.5, 0, 0, 0.5, 0, 5},
      {kShapeClam, 7, 7, 0.5, 0.5, 20, 1, 1, 0, 3},
      {kShapeClam, 6, 2.5, 1.4, -0.3, 300, -1, 0, 0, 4},
      {kShapeClam, 3, 7, -0.2, 0.6, -17, 0.4, 0.8, 0, 25},
      {kShapeClam, 2, 2, 0.7, 0.1, 89, -0.5, 0.2, 0, 7},
  };
  const struct {
    int w, h;
  } frames[] = {{61, 37}, {36, 50}};
  for (const Case& c : cases)
    for (const auto& fr : frames)
      for (int mode : {1, 0, 2, 3}) {
        tLENSPARAMS b = Shape(c.shape);
        b.sizeX = c.size;
        b.sizeY = c.sizeY;
        b.centerX = c.cx;
        b.centerY = c.cy;
        b.rotation = c.rotation;
        b.vertexCount = c.vertices;
        b.dropletStretch = c.a;
        b.dropletTip = c.b;
        b.roseDepth = c.a;
        b.clamSkew = c.a;
        b.clamOpening = c.b;
        ASSERT_EQ(RenderShape(b, mode, fr.w, fr.h, false), RenderShape(b, mode, fr.w, fr.h, true))
            << "shape " << c.shape << " size " << c.size << " centre " << c.cx << "," << c.cy << " frame " << fr.w
            << "x" << fr.h << " mode " << mode;
      }
  for (int shape : {kShapeDroplet, kShapeRose, kShapeClam})
    for (auto [w, h] : {std::pair{1, 1}, {2, 1}, {1, 3}, {17, 9}})
      for (double size : {0.5, 7.0}) {
        tLENSPARAMS b = Shape(shape);
        b.sizeX = b.sizeY = size;
        EXPECT_EQ(RenderShape(b, 1, w, h, false), RenderShape(b, 1, w, h, true))
            << "shape " << shape << " frame " << w << "x" << h << " size " << size;
      }
}

// The rim masks of the ellipse, torus, square, border and the droplet's
// tail mark every second ring, then only the rings between that may still
// set a subsample: random sizes, squeezes, turns, ring widths, stretches,
// tips and centres, lenses within and many times the frame.
TEST(RimMasks, RingsLeftOutChangeNoByte) {
  const int shapes[] = {kShapeEllipse, kShapeTorus, kShapeSquare, kShapeBorder, kShapeDroplet};
  std::mt19937 rng(45);
  std::uniform_real_distribution<double> unit(0, 1);
  const struct {
    int w, h;
  } frames[] = {{160, 90}, {61, 37}, {1, 1}, {2, 1}, {1, 3}};
  for (int n = 0; n < 80; ++n)
    for (const auto& fr : frames) {
      tLENSPARAMS b = Shape(shapes[n % 5]);
      b.sizeX = n < 10 ? 0.5 : 0.05 + 7 * unit(rng) * unit(rng);
      b.sizeY = n < 10 ? 0.5 : b.sizeX * (1.0 / 3 + unit(rng) * 8 / 3);
      b.centerX = n < 5 ? 0.5 : unit(rng) * 1.6 - 0.3;
      b.centerY = n < 5 ? 0.5 : unit(rng) * 1.6 - 0.3;
      b.rotation = n < 10 ? 0 : unit(rng) * 720 - 360;
      b.ringWidth = unit(rng);
      b.dropletStretch = unit(rng) * 2000;
      b.dropletTip = n < 40 ? 0 : unit(rng) * 2 - 1;
      // Sparser first passes leave holes all over the mask, which the rings
      // between must fill.
      const std::vector<uint8_t> whole = RenderShape(b, 1, fr.w, fr.h, true);
      for (int stride : {2, 3, 7})
        ASSERT_EQ(RenderShape(b, 1, fr.w, fr.h, false, stride), whole)
            << "case " << n << " frame " << fr.w << "x" << fr.h << " first every " << stride;
    }
}

TEST(ArcLenses, LeftOutPiecesOfBentDropletsChangeNoByte) {
  // The tail's and the head's pieces are left out by boxes bent with the tip
  // and turned: random tips to both ends and past, stretches, squeezes, turns
  // and centres, on frames of a few rows and on a wider one.
  std::mt19937 random(44);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const struct {
    int w, h;
  } frames[] = {{61, 37}, {7, 5}, {96, 54}};
  for (int n = 0; n < 30; ++n) {
    tLENSPARAMS b = Shape(kShapeDroplet);
    b.sizeX = uniform(0.3, 7);
    b.sizeY = n % 3 ? b.sizeX : uniform(0.3, 7);
    b.centerX = uniform(-0.8, 1.8);
    b.centerY = uniform(-0.8, 1.8);
    b.rotation = n % 4 == 0 ? uniform(-900, 900) : uniform(-180, 180);
    b.dropletStretch = n % 5 == 0 ? 0 : uniform(0, 2000);
    b.dropletTip = n % 6 == 0 ? 0 : uniform(-3, 3);
    for (const auto& fr : frames)
      for (int mode : {1, 0, 3})
        ASSERT_EQ(RenderShape(b, mode, fr.w, fr.h, false), RenderShape(b, mode, fr.w, fr.h, true))
            << "size " << b.sizeX << "x" << b.sizeY << " centre " << b.centerX << "," << b.centerY << " rotation "
            << b.rotation << " stretch " << b.dropletStretch << " tip " << b.dropletTip << " frame " << fr.w << "x"
            << fr.h << " mode " << mode;
  }
}

TEST(ArcLenses, LeftOutPiecesOfTheDeepRoseAndOpenClamChangeNoByte) {
  // The rose at depth 1 and the clam at opening 1, where every ring of a large
  // lens crosses the frame: random sizes, squeezes, centres, turns (whole
  // turns and past), petal and vertex counts (odd and even), hinges.
  std::mt19937 random(36);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const struct {
    int w, h;
  } frames[] = {{61, 37}, {36, 50}, {7, 5}};
  for (int n = 0; n < 24; ++n) {
    tLENSPARAMS b = Shape(n % 2 ? kShapeClam : kShapeRose);
    b.sizeX = uniform(0.3, 7);
    b.sizeY = n % 3 ? b.sizeX : uniform(0.3, 7);
    b.centerX = uniform(-0.8, 1.8);
    b.centerY = uniform(-0.8, 1.8);
    b.rotation = n % 4 == 0 ? uniform(-900, 900) : uniform(-180, 180);
    b.vertexCount = 3 + static_cast<int>(random() % 23);
    b.roseDepth = 1;
    b.clamOpening = 1;
    b.clamSkew = n % 5 ? uniform(-1, 1) : 0;
    for (const auto& fr : frames)
      for (int mode : {1, 0, 2, 3})
        ASSERT_EQ(RenderShape(b, mode, fr.w, fr.h, false), RenderShape(b, mode, fr.w, fr.h, true))
            << "shape " << b.shapeId << " size " << b.sizeX << "x" << b.sizeY << " centre " << b.centerX << ","
            << b.centerY << " rotation " << b.rotation << " vertices " << b.vertexCount << " skew " << b.clamSkew
            << " frame " << fr.w << "x" << fr.h << " mode " << mode;
  }
  // A wider frame, where a ring's pieces cross many pixel pairs: squeezed
  // lenses, the fewest and most petals and vertices, hinges at their ends,
  // centres on and past the frame's edges, filtered and nearest.
  const int counts[] = {3, 4, 25, 24};
  const double hinges[] = {-1, 1, 0};
  for (int n = 0; n < 12; ++n) {
    tLENSPARAMS b = Shape(n % 2 ? kShapeClam : kShapeRose);
    b.sizeX = uniform(2, 7);
    b.sizeY = n % 3 == 1 ? b.sizeX : uniform(0.5, 7);
    b.centerX = n % 4 == 2 ? 0 : uniform(-0.5, 1.5);
    b.centerY = n % 4 == 3 ? 1 : uniform(-0.5, 1.5);
    b.rotation = uniform(-360, 360);
    b.vertexCount = counts[n % 4];
    b.roseDepth = 1;
    b.clamOpening = 1;
    b.clamSkew = hinges[n % 3];
    for (int mode : {1, 0})
      ASSERT_EQ(RenderShape(b, mode, 96, 54, false), RenderShape(b, mode, 96, 54, true))
          << "shape " << b.shapeId << " size " << b.sizeX << "x" << b.sizeY << " centre " << b.centerX << ","
          << b.centerY << " rotation " << b.rotation << " vertices " << b.vertexCount << " skew " << b.clamSkew
          << " mode " << mode;
  }
}

TEST(ArcLenses, RimMaskFromSettledBlocksChangesNoByte) {
  // The rose's and clam's rim masks on a frame wide enough that most plots of
  // a large lens land inside marks already made and far from their edges:
  // any depth or opening, few and many petals or vertices, hinges, squeezed,
  // turned, centres inside and past the frame.
  std::mt19937 random(3636);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const int counts[] = {3, 5, 6, 11, 24, 32};
  for (int n = 0; n < 14; ++n) {
    tLENSPARAMS b = Shape(n % 2 ? kShapeClam : kShapeRose);
    b.sizeX = uniform(1, 7);
    b.sizeY = n % 3 ? b.sizeX : uniform(1, 7);
    b.centerX = n % 4 == 1 ? uniform(-0.6, 1.6) : uniform(0.3, 0.7);
    b.centerY = n % 4 == 1 ? uniform(-0.6, 1.6) : uniform(0.3, 0.7);
    b.rotation = uniform(-400, 400);
    b.vertexCount = counts[n % 6];
    b.roseDepth = n % 4 < 2 ? 1 : uniform(0.2, 1);
    b.clamOpening = n % 4 < 2 ? 1 : uniform(0, 1);
    b.clamSkew = n % 5 == 0 ? 1 : uniform(-1, 1);
    ASSERT_EQ(RenderShape(b, 1, 160, 90, false), RenderShape(b, 1, 160, 90, true))
        << "shape " << b.shapeId << " size " << b.sizeX << "x" << b.sizeY << " centre " << b.centerX << ","
        << b.centerY << " rotation " << b.rotation << " vertices " << b.vertexCount << " depth " << b.roseDepth
        << " opening " << b.clamOpening << " skew " << b.clamSkew;
  }
}

// Every plot of a piece of a clam's ring lands in the rows and spans its
// culling bounds: random hinges, openings, sector counts, scales, turns and
// centres, rings near the hinge where the arcs bend most, pieces short and
// long, coordinates on both sides of 0 (where truncation meets from both).
TEST(ClamLens, BandsHoldEveryPlotOfTheirPiece) {
  std::mt19937 random(2812);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  long long pieces = 0;
  for (int n = 0; n < 400; ++n) {
    const int sectors = 3 + n % 23;
    const double delta = 6.283184f / sectors, r = n % 4 ? uniform(20, 3000) : uniform(16, 60);
    const double h = r * std::cos(delta), skew = n % 5 ? uniform(0, 1.2) : 1.2;
    const double opening = n % 3 ? uniform(0, 1) : 1, turn = uniform(-7, 7);
    const double xScale = n % 2 ? 1 : uniform(0.3, 1), yScale = n % 3 ? 1 : uniform(0.3, 1);
    const double cx = uniform(-40, 40), cy = uniform(-40, 40);
    const int q = static_cast<int>(r + 0.5);
    if (q <= h) continue;
    const QuadrantPath path(q);
    const QuadrantWalkPoint last = path.FirstAtRow(static_cast<long long>(std::ceil(h)) - 1);
    const long long t1 = static_cast<long long>(last.x) - last.y;
    for (int k = 0; k < 20; ++k) {
      const long long span = k % 2 ? 1 + random() % 24 : 1 + random() % 400;
      const long long ta = -q + static_cast<long long>(random() % static_cast<unsigned long long>(t1 + q + 1));
      const QuadrantWalkPoint a = path.FirstOnDiagonal(ta), b = path.FirstOnDiagonal(std::min(t1, ta + span));
      const int j = static_cast<int>(random() % sectors);
      const double c = std::cos(j * delta + turn), s = std::sin(j * delta + turn);
      const auto rows = ClamBandRows(h, skew, opening, xScale, yScale, cx, cy, c, s, q, a.x, b.y, b.x, a.y);
      if (rows.empty()) continue;
      ++pieces;
      for (QuadrantWalkPoint p = a; static_cast<long long>(p.x) - p.y < static_cast<long long>(b.x) - b.y;
           QuadrantStep(p)) {
        // The clam's plot of walk point (a, b), as it traces the point.
        const double pa = p.x, pb = p.y, d = std::sqrt((pb - h) * (pb - h) + pa * pa);
        const double A = (1 - ((pb - h) / d) * skew) * pa * 0.5;
        const double B = ((1 - (pa / d) * skew) * (pb * (1 - opening) - h) + h) * 0.5;
        const int x = static_cast<int>((A * c - B * s) * xScale + cx + 0.5);
        const int y = static_cast<int>((B * c + A * s) * yScale + cy + 0.5);
        const bool held = std::any_of(rows.begin(), rows.end(),
                                      [&](const std::array<long long, 3>& row) { return row[0] == y && row[1] <= x && x <= row[2]; });
        ASSERT_TRUE(held) << "case " << n << " q " << q << " piece " << a.x << "," << a.y << " .. " << b.x << ","
                          << b.y << " point " << p.x << "," << p.y << " plots " << x << "," << y;
      }
    }
  }
  EXPECT_GT(pieces, 2000);
}

// The rose's images of a point on every vector path against the plain loop:
// coordinates near whole numbers (where a slack decides), past 1e9, NaN,
// scales above and below 1, any subset of images.
TEST(RoseLens, PetalImagesOnEveryPathMatchThePlainLoop) {
  std::mt19937 random(55);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  fxi::testing::OnEveryPath([&] {
    for (int n = 0; n < 20000; ++n) {
      double sinC[8], cosC[8], sign[8];
      for (int i = 0; i < 8; ++i) {
        const double c = uniform(-20, 20);
        sinC[i] = std::sin(c);
        cosC[i] = std::cos(c);
        sign[i] = random() % 2 ? 1 : -1;
      }
      const double hu = n % 7 == 0 ? std::round(uniform(0, 4000)) : uniform(0.5, 4000);
      const double hv = n % 11 == 0 ? 3e9 : uniform(0.5, 4000);
      const double a = uniform(-3.2, 3.2);
      PetalImages p{{hu, -hu, hu, -hu, hv, -hv, hv, -hv},
                    {hv, hv, -hv, -hv, hu, hu, -hu, -hu},
                    n % 13 == 0 ? std::nan("") : std::cos(a), std::sin(a), uniform(0, 1),
                    n % 3 == 0 ? uniform(0, 0.6) : uniform(0, 1e-6), n % 5 == 0 ? uniform(0.3, 1) : 1,
                    n % 4 == 0 ? uniform(0.3, 1.2) : 1, sinC, cosC, sign};
      const uint32_t images = n % 2 ? 0xFF : static_cast<uint32_t>(random() % 256);
      int xs[8], ys[8], px[8], py[8];
      const bool fast = PlacePetalImages(p, images, xs, ys);
      ASSERT_EQ(fast, PlacePetalImagesPlain(p, images, px, py)) << n;
      if (!fast) continue;
      for (int i = 0; i < 8; ++i) {
        if (!(images >> i & 1)) continue;
        ASSERT_TRUE(xs[i] == px[i] && ys[i] == py[i]) << n << " image " << i;
      }
    }
  });
}

}  // namespace
}  // namespace fx::lens
