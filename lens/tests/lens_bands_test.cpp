// The lens drawn in bands of rows on several workers gives the bytes one
// worker gives.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "lens/render_lens.h"
#include "lens/tests/test_card.h"
#include "platform/bands/bands.h"

namespace fx::lens {
namespace {

struct Workers {
  explicit Workers(int n) : saved(fxbands::FxWorkerCount.load()) { fxbands::FxWorkerCount.store(n); }
  ~Workers() { fxbands::FxWorkerCount.store(saved); }
  int saved;
};

std::vector<uint8_t> Render(const tLENSPARAMS& b, int mode, int w, int h, int workers, int meshFlag = 1) {
  Workers hold(workers);
  return testing::RenderOverCard(b, mode, w, h, meshFlag).output;
}

// A random frame of odd size and a random centre, size and turn of case i.
template <class Uniform>
void PlaceRandomly(tLENSPARAMS& b, int& w, int& h, int i, Uniform& uni) {
  w = 9 + static_cast<int>(uni(0, 120));
  h = 8 + static_cast<int>(uni(0, 90));
  b.centerX = uni(-0.3, 1.3);
  b.centerY = uni(-0.3, 1.3);
  b.sizeX = uni(0.05, 1.5);
  b.sizeY = i % 3 ? uni(0.05, 1.5) : b.sizeX;
  b.rotation = uni(-400, 400);
}

// 4 workers (and 3, every fourth case) draw what 1 draws, and the source
// comes back unchanged.
void ExpectWorkersAgree(const tLENSPARAMS& b, int mode, int w, int h, int meshFlag, int i) {
  const std::vector<uint8_t> one = Render(b, mode, w, h, 1, meshFlag);
  EXPECT_EQ(Render(b, mode, w, h, 4, meshFlag), one)
      << "case " << i << " shape " << b.shapeId << " mode " << mode << " mesh " << meshFlag;
  if (i % 4 == 0) {
    EXPECT_EQ(Render(b, mode, w, h, 3, meshFlag), one) << "case " << i;
  }
  Workers hold(4);
  const testing::CardRender r = testing::RenderOverCard(b, mode, w, h, meshFlag);
  EXPECT_EQ(r.source, r.card) << "case " << i;
}

// Random lenses of every outline shape in every mode, centres inside and
// beyond the frame, turned and stretched, on frames of odd sizes: 4 and 3
// workers match 1 bit for bit, and the source comes back unchanged.
TEST(LensBands, WorkersGiveTheBytesOfOne) {
  const int kShapes[] = {kShapeEllipse, kShapeSquare, kShapeTorus, kShapeBorder,
                         kShapeDroplet, kShapeRose,   kShapeClam};
  std::mt19937 rng(34);
  auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  for (int i = 0; i < 84; ++i) {
    tLENSPARAMS b = DefaultLensParams();
    b.shapeId = kShapes[i % 7];
    const int mode = (i / 7) % 4;
    int w = 0, h = 0;
    PlaceRandomly(b, w, h, i, uni);
    b.curvature = uni(-50, 50);
    b.aberration = uni(0, 40);
    b.refraction = uni(-60, 60);
    b.roseDepth = uni(0, 1);
    b.clamOpening = uni(0, 1);
    b.vertexCount = 3 + i % 6;
    b.dropletTip = uni(-2, 2);
    b.cutAlpha = i % 5 == 0;
    b.highlightMode = i % 17;
    ExpectWorkersAgree(b, mode, w, h, 1, i);
  }
}

// Random solids of every kind in every mode, with and without the back
// faces, tilted, lit in each style, cut or laid over the card, centres inside
// and beyond the frame: 4 and 3 workers match 1 bit for bit, and the source
// comes back unchanged.
TEST(LensBands, SolidsOnWorkersGiveTheBytesOfOne) {
  const int kShapes[] = {kShapeCube, kShapePrism,         kShapePyramid, kShapeDiamond,
                         kShapeStar, kShapeHexoctahedron, kShapeResolit};
  std::mt19937 rng(342);
  auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  for (int i = 0; i < 112; ++i) {
    tLENSPARAMS b = DefaultLensParams();
    b.shapeId = kShapes[i % 7];
    const int mode = (i / 7) % 4;
    const int meshFlag = (i / 28) % 2;
    int w = 0, h = 0;
    PlaceRandomly(b, w, h, i, uni);
    b.tiltX = uni(-90, 90);
    b.tiltY = uni(-90, 90);
    b.curvature = uni(-50, 50);
    b.aberration = uni(0, 40);
    b.refraction = uni(-60, 60);
    b.solidHeight = uni(0.01, 1);
    b.solidBase = uni(0.01, 1);
    b.solidTwist = uni(-90, 90);
    b.peak1 = uni(-1, 1);
    b.peak2 = uni(-1, 1);
    b.bevel = uni(0.01, 1);
    b.vertexCount = 3 + i % 6;
    b.solidStyle = i % 5;
    b.lightDirection = uni(-180, 180);
    b.lightElevation = uni(0, 90);
    b.glassColor = static_cast<uint32_t>(rng()) & 0xFFFFFF;
    b.cutAlpha = i % 5 == 1;
    ExpectWorkersAgree(b, mode, w, h, meshFlag, i);
  }
}

// An HD frame at the default lens and at a large one, filtered.
TEST(LensBands, HdFrameMatchesOneWorker) {
  for (int id : {kShapeEllipse, kShapeRose, kShapeClam, kShapeDroplet, kShapeSquare, kShapeCube, kShapeResolit})
    for (double size : {0.5, 2.0}) {
      tLENSPARAMS b = DefaultLensParams();
      b.shapeId = id;
      b.sizeX = b.sizeY = size;
      b.rotation = 23;
      EXPECT_EQ(Render(b, 1, 480, 270, 4), Render(b, 1, 480, 270, 1)) << id << " " << size;
    }
}

}  // namespace
}  // namespace fx::lens
