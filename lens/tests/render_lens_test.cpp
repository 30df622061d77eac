/*
 * Renders lenses over a generated test card and checks the bytes that come back. A render through
 * Draw yields three buffers: the card as made, the source as the renderer left it and the output,
 * so a test can tell what was drawn and whether the source came back unchanged. Outputs are
 * compared with the card, with another render or with committed hashes. Other tests run the frame
 * procedure on a caller's surface or check how a parameter block becomes shape arguments. The
 * module's lens state outlives each test, so a test that switches the sampler has to switch it
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "lens/lens_frame.h"
#include "lens/lens_kernels.h"
#include "lens/render_lens.h"
#include "lens/tests/test_card.h"
#include "platform/imaging/simd.h"

namespace fx::lens {
namespace {

using Render = testing::CardRender;
// Leaves the mesh flag and the output's initial fill at their defaults; tests that vary those call
// RenderOverCard themselves.
Render Draw(const tLENSPARAMS& b, int mode, int w, int h) { return testing::RenderOverCard(b, mode, w, h); }

// Rows are packed without padding and a pixel is four bytes, alpha first. In a 64-wide frame (32,
// 24) starts at byte (24 x 64 + 32) x 4 = 6272.
const uint8_t* Px(const std::vector<uint8_t>& v, int w, int x, int y) { return &v[(static_cast<size_t>(y) * w + x) * 4]; }

TEST(RenderLens, IdsWithoutAShapeCopyTheSource) {
  for (int id : {7, 9, 10, 12, 13, 14, 16, 19, 22, -1, 1000, std::numeric_limits<int>::min()}) {
    tLENSPARAMS b = DefaultLensParams();
    b.shapeId = id;
    // With a drawn shape this would zero the pixels outside the lens, so an output equal to the
    // card shows that the cut is not applied either.
    b.cutAlpha = 1;
    const Render r = Draw(b, 1, 17, 9);
    EXPECT_EQ(r.output, r.card) << id;
    EXPECT_EQ(r.source, r.card) << id;
  }
}

TEST(RenderLens, EllipseChangesTheLensAndNothingElse) {
  const int w = 64, h = 48;
  const Render r = Draw(DefaultLensParams(), 1, w, h);
  EXPECT_EQ(r.source, r.card);  // given back unchanged
  // Lens radius 16 pixels about (32, 24): corners keep the frame, the centre is glass.
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {5, 24}, {58, 24}})
    EXPECT_EQ(std::memcmp(Px(r.output, w, x, y), Px(r.card, w, x, y), 4), 0) << x << "," << y;
  EXPECT_NE(std::memcmp(Px(r.output, w, 32, 24), Px(r.card, w, 32, 24), 4), 0);
  // Steps from alpha byte to alpha byte: without cutAlpha the whole frame is opaque, inside the
  // lens and out.
  for (size_t i = 0; i < r.output.size(); i += 4) EXPECT_EQ(r.output[i], 255);

  tLENSPARAMS cut = DefaultLensParams();
  cut.cutAlpha = 1;
  const Render c = Draw(cut, 1, w, h);
  // Outside a cut lens all four bytes are zero, not alpha alone, so no colour is left under the
  // transparent pixels.
  for (auto [x, y] : {std::pair{0, 0}, {63, 47}, {5, 24}, {58, 24}})
    EXPECT_EQ(std::memcmp(Px(c.output, w, x, y), "\0\0\0\0", 4), 0) << x << "," << y;
  EXPECT_EQ(Px(c.output, w, 32, 24)[0], 255);
  EXPECT_EQ(c.source, c.card);
}

TEST(RenderLens, ModesOfTheDispatcher) {
  EXPECT_EQ(RenderModeFor(0), LensModeNearest);
  EXPECT_EQ(RenderModeFor(2), LensModeSilhouette);
  EXPECT_EQ(RenderModeFor(3), LensModeTintOnly);
  // Any value other than 0, 2 and 3 falls back to the filtered mode, negative and very large ones
  // included.
  for (int m : {1, 4, 5, -1, 1 << 30}) EXPECT_EQ(RenderModeFor(m), LensModeFiltered);
  const tLENSPARAMS b = DefaultLensParams();
  const Render one = Draw(b, 1, 40, 30), five = Draw(b, 5, 40, 30), zero = Draw(b, 0, 40, 30);
  EXPECT_EQ(one.output, five.output);
  EXPECT_NE(one.output, zero.output);
  // Nearest mode draws no rim smoothing: the pixel just outside the mask rim
  // keeps the refracted glass there, the filtered mode blends it back.
  int differing = 0;
  // Counts bytes, not pixels, so one changed pixel can add up to four.
  for (size_t i = 0; i < one.output.size(); ++i) differing += one.output[i] != zero.output[i];
  EXPECT_GT(differing, 0);
}

TEST(RenderLens, PreviewDrawsTheOutlineInTheGlassColour) {
  const int w = 64, h = 48;
  tLENSPARAMS b = DefaultLensParams();
  // Red, green and blue are all 1, so the check below holds whatever order the colour's channels
  // are packed in.
  b.glassColor = 0x00010101;
  const Render r = Draw(b, 2, w, h);
  EXPECT_EQ(r.source, r.card);
  EXPECT_EQ(std::memcmp(Px(r.output, w, 32, 24), Px(r.card, w, 32, 24), 4), 0);  // inside: not drawn
  int outline = 0, other = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = Px(r.output, w, x, y);
      // Pixels still equal to the card count as not drawn; the rest must be exactly the glass
      // colour and lie near the rim.
      if (std::memcmp(p, Px(r.card, w, x, y), 4) == 0) continue;
      (p[1] == 1 && p[2] == 1 && p[3] == 1 ? outline : other)++;
      // Distance from the lens centre. The rim has radius 16, so the accepted band runs from 2
      // pixels inside it to 1.5 outside.
      const double d = std::hypot(x - 32, y - 24);
      EXPECT_GT(d, 14) << x << "," << y;
      EXPECT_LT(d, 17.5) << x << "," << y;
    }
  // A circle of radius 16 is about 100 pixels round, so 60 leaves room for the stepping of the
  // outline but not for large gaps in it.
  EXPECT_GT(outline, 60);
  EXPECT_EQ(other, 0);
}

TEST(RenderLens, WholeTurnsDrawAlike) {
  tLENSPARAMS b = DefaultLensParams();
  // Flattens the lens. A round one could look the same at 40 degrees as at 0, and the last check
  // needs the turn to show.
  b.sizeY = 0.25;
  auto at = [&](double rotation) {
    b.rotation = rotation;
    return Draw(b, 1, 48, 36).output;
  };
  EXPECT_EQ(at(720), at(0));
  // 400 is one whole turn plus 40. The bytes must match exactly, so the angle has to be reduced
  // before rounding can make the two differ.
  EXPECT_EQ(at(400), at(40));
  EXPECT_NE(at(40), at(0));
}

// Every shape id with a renderer.
constexpr int kDrawnShapes[] = {kShapeEllipse, kShapeSquare, kShapeTorus, kShapeBorder, kShapeDroplet,
                                kShapeRose,    kShapeClam,   kShapeCube,  kShapePrism,  kShapePyramid,
                                kShapeDiamond, kShapeStar,   kShapeHexoctahedron, kShapeResolit};

TEST(RenderLens, TinyFramesAndLenses) {
  for (int shape : kDrawnShapes)
    for (int mode : {0, 1, 2, 3}) {
      tLENSPARAMS b = DefaultLensParams();
      b.shapeId = shape;
      const Render r = Draw(b, mode, 1, 1);
      EXPECT_EQ(r.source, r.card);
      if (mode != 2) {
        EXPECT_EQ(r.output[0], 255);
      }
    }
  // A lens below one pixel is one ring of radius 0: the centre pixel alone.
  tLENSPARAMS b = DefaultLensParams();
  b.sizeX = b.sizeY = 0.01;
  // No shine, and mode 0 without rim smoothing, so nothing but the ring itself can change a pixel.
  b.shine = 0;
  const int w = 50, h = 20;
  const Render r = Draw(b, 0, w, h);
  int changed = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (std::memcmp(Px(r.output, w, x, y), Px(r.card, w, x, y), 4) != 0) {
        ++changed;
        // The middle of the 50 x 20 frame, (50 / 2, 20 / 2).
        EXPECT_EQ(x, 25);
        EXPECT_EQ(y, 10);
      }
  EXPECT_EQ(changed, 1);
}

TEST(RenderLens, CorruptBlocksRenderSafely) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  std::vector<tLENSPARAMS> blocks;
  tLENSPARAMS big = DefaultLensParams();
  big.sizeX = big.sizeY = 7;
  blocks.push_back(big);
  // The second block is the same oversized lens with its centre several frames away; the first
  // keeps the default centre.
  big.centerX = -3;
  big.centerY = 4;
  blocks.push_back(big);
  // Not-a-number, infinite and out-of-range values together in one block, so each has to be dealt
  // with on its own path.
  tLENSPARAMS odd = DefaultLensParams();
  odd.sizeX = nan;
  odd.centerY = inf;
  odd.rotation = -inf;
  odd.refraction = 1e308;
  odd.vertexCount = -5;
  odd.highlightMode = 260;
  odd.lightColor = 0xFFFFFFFF;
  odd.antialias = -7;
  blocks.push_back(odd);
  for (tLENSPARAMS b : blocks)
    for (int id = -1; id <= 22; ++id) {
      b.shapeId = id;
      // The block's own antialias value serves as the mode, so the third block also renders with
      // mode -7.
      const Render r = Draw(b, b.antialias, 40, 30);
      EXPECT_EQ(r.source, r.card) << id;
    }
  // Tests capacity, not size: the state must give the memory of its source copy back after a
  // render, and merely clearing the vector would keep it allocated.
  EXPECT_EQ(ModuleLensState().sourceCopy.capacity(), 0u);
}

// The page's extremes on small frames, centres inside and beyond the frame:
// nothing is written outside the buffers (the sanitizers watch) and the
// source comes back unchanged.
TEST(RenderLens, ExtremesStayInTheFrame) {
  struct Case {
    double size, ring, stretch, tip, depth, skew, opening;
    int vertices;
  };
  // The rows pair opposite ends: ring width 1 and 0, depth 1 and 0, skew 1 and -1, 25 vertices and
  // 3. The last row holds values in between.
  const Case cases[] = {
      {7, 1, 3000, 2, 1, 1, 1, 25}, {7, 0, 0, -2, 0, -1, 0, 3}, {0.01, 0.5, 1000, 0.3, 0.5, 0, 0.5, 5},
      {2.5, 0.05, 5, -0.7, 0.9, 0.4, 0.95, 4},
  };
  const std::pair<int, int> frames[] = {{1, 1}, {2, 1}, {1, 3}, {7, 5}, {33, 19}};
  for (int shape : kDrawnShapes)
    for (const Case& c : cases)
      for (auto [w, h] : frames)
        for (double cx : {0.5, -0.9, 1.7})
          for (int mode : {0, 1, 2}) {
            tLENSPARAMS b = DefaultLensParams();
            b.shapeId = shape;
            b.sizeX = c.size;
            b.sizeY = c.size * 0.6;
            b.rotation = 33;
            b.centerX = cx;
            // Mirrors the centre, so centres beyond the frame leave it on both axes: -0.9 goes
            // with 1.9 and 1.7 with -0.7.
            b.centerY = 1 - cx;
            b.ringWidth = c.ring;
            b.dropletStretch = c.stretch;
            b.dropletTip = c.tip;
            b.roseDepth = c.depth;
            b.clamSkew = c.skew;
            b.clamOpening = c.opening;
            b.vertexCount = c.vertices;
            b.cutAlpha = mode == 1;
            for (int meshFlag : {1, 0}) {
              const Render r = testing::RenderOverCard(b, mode, w, h, meshFlag);
              // Stops at the first mismatch; the loops make 5040 renders, and one fault could
              // otherwise fail thousands of times.
              ASSERT_EQ(r.source, r.card) << shape << " " << w << "x" << h;
            }
          }
}

// Every pixel of the output is written, whatever the shape, mode and frame:
// none keeps what the output held in two renders over two fills.
TEST(RenderLens, TheWholeOutputIsWritten) {
  const std::pair<int, int> frames[] = {{1, 1}, {2, 1}, {1, 3}, {17, 9}};
  for (int shape : kDrawnShapes)
    for (auto [w, h] : frames)
      for (double cx : {0.5, -0.9})
        for (int mode : {0, 1, 2, 3})
          for (int meshFlag : {1, 0}) {
            tLENSPARAMS b = DefaultLensParams();
            b.shapeId = shape;
            b.centerX = cx;
            b.cutAlpha = mode == 1;
            // Two fills are needed because a lens may rightly draw 0x77. Such a pixel is 0x77 in
            // both renders, while an unwritten one is 0x77 in the first and 0x88 in the second.
            const auto one = testing::RenderOverCard(b, mode, w, h, meshFlag, 0x77);
            const auto two = testing::RenderOverCard(b, mode, w, h, meshFlag, 0x88);
            int unwritten = 0;
            for (size_t i = 0; i < one.output.size(); i += 4)
              unwritten += std::memcmp(&one.output[i], "\x77\x77\x77\x77", 4) == 0 &&
                           std::memcmp(&two.output[i], "\x88\x88\x88\x88", 4) == 0;
            EXPECT_EQ(unwritten, 0) << shape << " " << w << "x" << h << " mode " << mode << " mesh " << meshFlag;
          }
}

TEST(RenderLens, ALensFarOutsideIsNotDrawn) {
  tLENSPARAMS b = DefaultLensParams();
  b.centerX = -3;  // 3 widths left; R is 2 x 0.5 x width in half-pixels
  const Render r = Draw(b, 1, 30, 20);
  EXPECT_EQ(r.output, r.card);
}

TEST(ShapeArgs, FromTheBlock) {
  tLENSPARAMS b = DefaultLensParams();
  b.sizeX = 0.4;
  b.sizeY = 0.5;
  // Null buffers do here, as the test looks only at the numbers derived from the block and the
  // frame size.
  const LensShapeArgs a = MakeShapeArgs(b, 720, 576, nullptr, nullptr);
  std::swap(b.sizeX, b.sizeY);
  const LensShapeArgs c = MakeShapeArgs(b, 720, 576, nullptr, nullptr);
  // Swapping the two sizes keeps the scale and flips the sign of the aspect: 0.4 by 0.5 gives 300,
  // 0.5 by 0.4 gives -300.
  EXPECT_EQ(a.scale, c.scale);
  EXPECT_DOUBLE_EQ(a.aspect, 300);
  EXPECT_DOUBLE_EQ(c.aspect, -300);
  EXPECT_EQ(a.centerX, 360);
  EXPECT_EQ(a.centerY, 288);
  // In bytes, four to a pixel: 2880 for this width.
  EXPECT_EQ(a.stride, 720 * 4);
  EXPECT_EQ(a.refraction, 10);
  EXPECT_EQ(a.curvature, -10);
  EXPECT_EQ(a.aberration, 30);
  EXPECT_EQ(a.shine, 97.5);
  EXPECT_EQ(a.ringWidth, 500);
  // The angle is passed on in radians: -35 degrees is about -0.611.
  EXPECT_DOUBLE_EQ(a.lightDirection, -35 * std::numbers::pi / 180);
  EXPECT_EQ(a.petalCount, 2.5);
  EXPECT_EQ(a.clamHinge, 600);
  // Negative and positive zero compare equal, so this accepts either sign.
  EXPECT_EQ(a.rotation, -0.0);
  b.rotation = 30;
  // The block's angle is negated for the shape. The droplet below gets a further half turn, -30 +
  // 180 = 150, and the clam keeps the sign as given.
  EXPECT_EQ(MakeShapeArgs(b, 8, 8, nullptr, nullptr).rotation, -30);
  b.shapeId = kShapeDroplet;
  b.dropletTip = 5.0;
  EXPECT_EQ(MakeShapeArgs(b, 8, 8, nullptr, nullptr).rotation, 150);
  // The tip is limited at both ends: 5 stops at 2000 and -5 at -2000.
  EXPECT_EQ(MakeShapeArgs(b, 8, 8, nullptr, nullptr).dropletTip, 2000);
  b.dropletTip = -5.0;
  EXPECT_EQ(MakeShapeArgs(b, 8, 8, nullptr, nullptr).dropletTip, -2000);
  b.shapeId = kShapeClam;
  EXPECT_EQ(MakeShapeArgs(b, 8, 8, nullptr, nullptr).rotation, 30);
}

TEST(ShapeArgs, HighlightFigureKinds) {
  // Indexed by highlight mode, 0 to 16. Modes outside give -1; 260 is tried because cut to eight
  // bits it would be 4 and pass for a valid mode.
  const int want[17] = {0, 1, 2, 3, 4, 1, 2, 0, 0, 4, 4, 4, 4, 0, 1, 2, 3};
  for (int m = 0; m <= 16; ++m) EXPECT_EQ(HighlightFigureKind(m), want[m]) << m;
  for (int m : {-1, 17, 260}) EXPECT_EQ(HighlightFigureKind(m), -1) << m;
}

// The frame procedure on a plain surface of premultiplied samples (blue,
// green, red, alpha in memory).
TEST(LensFrame, SourceIsOpaqueAndWriteBackPremultiplies) {
  const int w = 3, h = 2;
  std::vector<uint8_t> surface(w * h * 4);
  // The values run from 0 to 207, so no alpha byte starts at 255 and the check below can only pass
  // if alpha was written.
  for (size_t i = 0; i < surface.size(); ++i) surface[i] = static_cast<uint8_t>(i * 9);
  const auto before = surface;
  tLENSPARAMS b = DefaultLensParams();
  // An id without a shape copies its source, which leaves just the conversion from and to the
  // surface to be seen.
  b.shapeId = 7;
  ASSERT_EQ(RenderLensFrame(fx::AsPixels(fx::ByteView{surface.data(), w * 4, w, h}), b), S_OK);
  for (size_t i = 0; i < surface.size(); i += 4) {
    EXPECT_EQ(surface[i], before[i]);
    EXPECT_EQ(surface[i + 1], before[i + 1]);
    EXPECT_EQ(surface[i + 2], before[i + 2]);
    EXPECT_EQ(surface[i + 3], 255);
  }
  const uint8_t edge[4] = {128, 200, 60, 255};  // alpha, red, green, blue
  uint8_t out[4];
  // Turns the order round as well, from alpha first to blue first, so red 200 ends up in out[2].
  WriteLensOutput(edge, fx::AsPixels(fx::ByteView{out, 4, 1, 1}));
  EXPECT_EQ(out[2], 100);  // 200 x 128 / 255, truncated
  EXPECT_EQ(out[1], 30);
  EXPECT_EQ(out[0], 128);
  EXPECT_EQ(out[3], 128);
}

TEST(LensFrame, BottomUpSurfacesAndOneByOne) {
  const int w = 40, h = 30;
  std::vector<uint8_t> topDown(w * h * 4), bottomUp(w * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        const uint8_t v = static_cast<uint8_t>(x * 5 + y * 3 + c * 50);
        topDown[(y * w + x) * 4 + c] = v;
        bottomUp[((h - 1 - y) * w + x) * 4 + c] = v;
      }
  const tLENSPARAMS b = DefaultLensParams();
  ASSERT_EQ(RenderLensFrame(fx::AsPixels(fx::ByteView{topDown.data(), w * 4, w, h}), b), S_OK);
  // A bottom-up surface is given by its top row, the last one in memory, and a negative stride:
  // here offset 29 x 160 = 4640 and stride -160.
  ASSERT_EQ(RenderLensFrame(fx::AsPixels(fx::ByteView{bottomUp.data() + (h - 1) * w * 4, -w * 4, w, h}), b), S_OK);
  for (int y = 0; y < h; ++y)
    EXPECT_EQ(std::memcmp(&topDown[y * w * 4], &bottomUp[(h - 1 - y) * w * 4], w * 4), 0) << y;
  uint8_t one[4] = {10, 20, 30, 40};
  EXPECT_EQ(RenderLensFrame(fx::AsPixels(fx::ByteView{one, 4, 1, 1}), b), S_OK);
  EXPECT_EQ(one[3], 255);
  // Two different numbers, so a swap of width and height would show.
  StoreLastFrameSize(720, 576);
  int lw, lh;
  LoadLastFrameSize(lw, lh);
  EXPECT_EQ(lw, 720);
  EXPECT_EQ(lh, 576);
}

}  // namespace
}  // namespace fx::lens

namespace fx::lens {
namespace {

// Folds in the bytes in order, each by xor and then a multiplication that wraps at 64 bits. The
// committed hashes depend on these exact constants, so changing either one invalidates them all.
uint64_t Fnv1a(const std::vector<uint8_t>& v) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : v) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Both builds draw the same bytes: the committed hashes hold natively and in
// the Windows build.
TEST(RenderLens, SameBytesInEveryBuild) {
  tLENSPARAMS b = DefaultLensParams();
  b.sizeY = 0.35;
  b.rotation = 25;
  const uint64_t ellipse = Fnv1a(Draw(b, 1, 96, 72).output);
  b.shapeId = kShapeTorus;
  b.highlightMode = 9;
  const uint64_t torus = Fnv1a(Draw(b, 1, 96, 72).output);
  EXPECT_EQ(ellipse, 0x6e11dc45cb470e9bull);
  EXPECT_EQ(torus, 0xda16b3afe3b865f7ull);
  // The other shapes, each with its own inputs away from the defaults.
  const struct {
    int shape;
    uint64_t hash;
  } shapes[] = {
      {kShapeSquare, 0x10cd645e542b4036ull}, {kShapeBorder, 0xa504fe079c46b492ull}, {kShapeDroplet, 0x240ef9d3e013e0b7ull},
      {kShapeRose, 0x11a69de9e3013190ull}, {kShapeClam, 0x0d69d0d40214227dull}, {kShapeCube, 0xba3949d80b719ffaull},
      {kShapePrism, 0xca9968313a6e4678ull}, {kShapePyramid, 0x32cb4d7cf868388dull}, {kShapeDiamond, 0x9e98d13eca888db7ull}, {kShapeStar, 0xcc643cb072f96748ull}, {kShapeHexoctahedron, 0xfab161c2f69ba337ull},
      {kShapeResolit, 0x75d1459088eb6b0bull},
  };
  for (const auto& s : shapes) {
    b.shapeId = s.shape;
    b.ringWidth = 0.4;
    b.dropletStretch = 600;
    b.dropletTip = 0.6;
    b.roseDepth = 0.7;
    b.vertexCount = 7;
    b.clamSkew = 0.3;
    b.clamOpening = 0.4;
    b.highlightMode = 1;
    b.tiltX = 0.5;
    b.tiltY = -0.3;
    EXPECT_EQ(Fnv1a(Draw(b, 1, 96, 72).output), s.hash) << s.shape;
  }
}

}  // namespace
}  // namespace fx::lens

namespace fx::lens {
namespace {

// A solid drawn into the frame it reads (output and source one buffer)
// keeps the bytes it always gave, in every build.
TEST(RenderLens, SolidsDrawnInPlace) {
  // The first row has the cube's hash from SameBytesInEveryBuild, where output and source are
  // separate buffers.
  const struct {
    int shape, meshFlag, cut;
    uint64_t hash;
  } cases[] = {
      {kShapeCube, 1, 0, 0xba3949d80b719ffaull}, {kShapeCube, 1, 1, 0xf7891585a5cf96f7ull},
      {kShapeCube, 0, 0, 0xa3e9a18bf06dc12aull}, {kShapeCube, 0, 1, 0xf7891585a5cf96f7ull},
      {kShapeStar, 1, 0, 0x18578c1d5d07c781ull}, {kShapeStar, 1, 1, 0xf7891585a5cf96f7ull},
      {kShapeStar, 0, 0, 0x75955b6936f8fe4bull}, {kShapeStar, 0, 1, 0xf7891585a5cf96f7ull},
  };
  for (const auto& c : cases) {
    tLENSPARAMS b = DefaultLensParams();
    b.shapeId = c.shape;
    b.sizeY = 0.35;
    b.rotation = 25;
    b.tiltX = 0.5;
    b.tiltY = -0.3;
    b.cutAlpha = static_cast<uint8_t>(c.cut);
    std::vector<uint8_t> frame = testing::TestCard(96, 72);
    // Called directly because RenderOverCard keeps output and source apart; here one pointer
    // serves as both.
    RenderLens(1, c.meshFlag, b, frame.data(), frame.data(), 96, 72);
    EXPECT_EQ(Fnv1a(frame), c.hash) << c.shape << " mesh " << c.meshFlag << " cut " << c.cut;
  }
}

}  // namespace
}  // namespace fx::lens

namespace fx::lens {
namespace {

// Every shape, antialiased and nearest, tilted and turned, over an odd-sized
// frame: the plain sampler, the SSE2 pairs and the 256-bit lanes (where the
// processor has them) draw the same bytes.
TEST(RenderLens, EverySamplerPathDrawsAlike) {
  const int shapes[] = {kShapeEllipse, kShapeSquare, kShapeTorus, kShapeBorder, kShapeDroplet,
                        kShapeRose, kShapeClam, kShapeCube, kShapePrism, kShapePyramid,
                        kShapeDiamond, kShapeStar, kShapeHexoctahedron, kShapeResolit};
  const struct {
    double tiltX, tiltY, rotation, sizeY;
  } poses[] = {{0, 0, 0, 0.5}, {0.5, -0.3, 25, 0.35}, {-0.8, 0.6, 290, 0.7}};
  // A reference to the module's own state, so plainSampler set here takes effect inside Draw.
  LensRenderState& state = ModuleLensState();
  for (int shape : shapes)
    for (const auto& pose : poses)
      for (int mode : {1, 0}) {
        tLENSPARAMS b = DefaultLensParams();
        b.shapeId = shape;
        b.tiltX = pose.tiltX;
        b.tiltY = pose.tiltY;
        b.rotation = pose.rotation;
        b.sizeY = pose.sizeY;
        state.plainSampler = true;
        // The plain sampler gives the reference. A width of 101 is odd, so rows cannot divide
        // evenly into pairs or wider lanes.
        const Render plain = Draw(b, mode, 101, 67);
        state.plainSampler = false;
        for (bool wide : {false, true}) {
          fxi::AllowWideVectors(wide);
          // EXPECT rather than ASSERT, so a mismatch does not return early and skip the reset at
          // the end of the test.
          EXPECT_EQ(Draw(b, mode, 101, 67).output, plain.output)
              << "shape " << shape << " rotation " << pose.rotation << " mode " << mode << " wide " << wide;
        }
      }
  // The switch is process-wide; left off, it would affect the tests that run afterwards.
  fxi::AllowWideVectors(true);
}

}  // namespace
}  // namespace fx::lens
