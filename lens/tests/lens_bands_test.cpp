// The lens drawn in bands of rows on several workers gives the bytes one
// worker gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "lens/lens_frame.h"
#include "lens/outline_frame.h"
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

// Random lenses of the shapes whose rings the workers walk apart over the
// whole frame, their pixels then sampled each once (sizes up to many frames,
// turns, squeezes, centres beyond the frame) in every mode on tiny and odd
// frames, 4 and 3 workers against 1.
void ExpectRingsWalkedApartAgree(const std::vector<int>& shapes, unsigned seed, int cases) {
  const int kFrames[][2] = {{1, 1}, {2, 1}, {1, 3}, {17, 9}, {17, 33}, {33, 47}, {129, 65}, {61, 120}};
  const int n = static_cast<int>(shapes.size());
  std::mt19937 rng(seed);
  auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  for (int i = 0; i < cases; ++i) {
    tLENSPARAMS b = DefaultLensParams();
    b.shapeId = shapes[i % n];
    const int w = kFrames[i % 8][0], h = kFrames[i % 8][1];
    b.centerX = uni(-0.6, 1.6);
    b.centerY = uni(-0.6, 1.6);
    b.sizeX = i % 5 == 0 ? uni(2, 7) : uni(0.05, 1.5);
    b.sizeY = i % 3 ? uni(0.05, 1.5) : b.sizeX;
    b.rotation = uni(-400, 400);
    b.curvature = uni(-50, 50);
    b.aberration = uni(0, 40);
    b.refraction = uni(-60, 60);
    b.ringWidth = uni(0.05, 0.95);
    b.cutAlpha = i % 7 == 0;
    ExpectWorkersAgree(b, (i / n) % 4, w, h, 1, i);
  }
}

TEST(LensBands, RingsWalkedApartGiveTheBytesOfOne) {
  ExpectRingsWalkedApartAgree({kShapeEllipse, kShapeTorus}, 46, 48);
}

// The square and the border: turned rectangles, axis-aligned ones (whose
// sides run along rows and columns) and rotations by right angles.
TEST(LensBands, RectangleRingsWalkedApartGiveTheBytesOfOne) {
  ExpectRingsWalkedApartAgree({kShapeSquare, kShapeBorder}, 71, 48);
  for (double rotation : {0.0, 90.0, -180.0, 45.0})
    for (int shape : {kShapeSquare, kShapeBorder}) {
      tLENSPARAMS b = DefaultLensParams();
      b.shapeId = shape;
      b.rotation = rotation;
      b.sizeX = 0.7;
      b.sizeY = 0.4;
      b.centerX = 0.3;
      ExpectWorkersAgree(b, 1, 129, 65, 1, static_cast<int>(rotation));
    }
}

// A rim mask marked ring by ring on the workers, in passes (a ring list
// the second), holds the union a plain loop makes: 1 to 4 and 8 workers,
// boxes cut by the frame and by a band of rows, many rings and fewer than
// workers.
TEST(LensBands, RimMaskMarkedOnWorkersIsTheUnionOfItsRings) {
  const struct {
    int width, height, rowFirst, rowEnd;
    long long boxX, boxY, boxWidth, boxRows;
    int rings;
  } kCases[] = {{40, 30, 0, 30, -5, -3, 37, 29, 61}, {17, 9, 2, 7, 1, 0, 15, 9, 3},
                {129, 65, 0, 65, 30, 10, 80, 50, 200}, {9, 40, 0, 40, 0, 0, 9, 40, 1}};
  for (const auto& c : kCases)
    for (int workers : {1, 2, 3, 4, 8}) {
      Workers hold(workers);
      LensRenderState state;
      LensShapeArgs a;
      a.width = c.width;
      a.height = c.height;
      a.rowFirst = c.rowFirst;
      a.rowEnd = c.rowEnd;
      EdgeMaskBox box, plain;
      ASSERT_TRUE(box.Make(state, a, c.boxX, c.boxY, c.boxWidth, c.boxRows));
      ASSERT_TRUE(plain.Make(state, a, c.boxX, c.boxY, c.boxWidth, c.boxRows));
      ASSERT_FALSE(box.Empty());
      const int maskBytes = (box.X1() - box.X0()) / 8, maskRows = box.Y1() - box.Y0();
      // Ring i marks a spread of subsamples of its own over the whole box and beyond.
      auto mark = [&](int i, auto&& at) {
        for (int p = 0; p < 7; ++p) at(box.X0() - 2 + (i * 37 + p * 101) % (8 * maskBytes + 4), box.Y0() - 1 + (i * 13 + p * 29) % (maskRows + 2));
      };
      auto into = [&](uint8_t* mask) { return [&, mask](int x, int y) { box.MarkInto(mask, x, y); }; };
      ASSERT_TRUE(box.MarkRingsShared(c.rings, [&](int i, uint8_t* mask) { mark(i, into(mask)); }));
      ASSERT_TRUE(box.MarkRingListsShared(c.rings, [&](const int* ids, int n, uint8_t* mask) {
        for (int k = 0; k < n; ++k) mark(ids[k] + c.rings, into(mask));
        return true;
      }));
      // No rings mark nothing and succeed; a ring that fails fails the call.
      ASSERT_TRUE(box.MarkRingsShared(0, [&](int, uint8_t*) { ADD_FAILURE(); }));
      EXPECT_FALSE(box.MarkRingListsShared(c.rings, [&](const int* ids, int n, uint8_t*) {
        return std::find(ids, ids + n, c.rings - 1) == ids + n;
      }));
      for (int i = 0; i < 2 * c.rings; ++i) mark(i, [&](int x, int y) { plain.Mark(x, y); });
      const size_t bytes = static_cast<size_t>(maskBytes) * maskRows;
      EXPECT_EQ(std::vector<uint8_t>(box.MaskBits(), box.MaskBits() + bytes),
                std::vector<uint8_t>(plain.MaskBits(), plain.MaskBits() + bytes))
          << c.width << " x " << c.height << " workers " << workers;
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

// The surface steps around a render, in bands on 1 and 4 workers, give the
// bytes of the plain loops: random samples with alpha 0, 255 and between,
// odd widths, padded and bottom-up surfaces.
TEST(LensBands, SurfaceStepsMatchThePlainLoops) {
  std::mt19937 rng(80);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int i = 0; i < 40; ++i) {
    const int w = pick(1, 41), h = pick(1, 37), pitch = 4 * w + 4 * pick(0, 3);
    const bool bottomUp = i % 2 == 1;
    std::vector<uint8_t> surface(static_cast<size_t>(h) * pitch);
    for (uint8_t& b : surface) b = static_cast<uint8_t>(pick(0, 255));
    std::vector<uint8_t> drawn(static_cast<size_t>(w) * h * 4);
    for (size_t k = 0; k < drawn.size(); ++k) {
      const int kind = pick(0, 3);
      drawn[k] = static_cast<uint8_t>(k % 4 == 0 && kind < 2 ? kind * 255 : pick(0, 255));
    }
    auto view = [&](std::vector<uint8_t>& m) {
      uint8_t* first = bottomUp ? m.data() + static_cast<size_t>(h - 1) * pitch : m.data();
      return AsPixels(ByteView{first, bottomUp ? -pitch : pitch, w, h});
    };
    std::vector<uint8_t> plainSource(drawn.size(), 1), plainSurface = surface;
    FillLensSourcePlain(view(surface), plainSource.data());
    WriteLensOutputPlain(drawn.data(), view(plainSurface));
    for (int workers : {1, 4}) {
      Workers hold(workers);
      std::vector<uint8_t> source(drawn.size(), 1), written = surface;
      FillLensSource(view(surface), source.data());
      WriteLensOutput(drawn.data(), view(written));
      ASSERT_EQ(source, plainSource) << "case " << i << " workers " << workers;
      ASSERT_EQ(written, plainSurface) << "case " << i << " workers " << workers;
    }
  }
}

}  // namespace
}  // namespace fx::lens
