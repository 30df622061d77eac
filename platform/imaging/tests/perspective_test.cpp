/*
 * Tests for fitting a source image onto a four-cornered quad and for drawing it there. Picture
 * supplies top-down or bottom-up images inside a guard border, FillPattern gives them repeatable
 * contents, and Warp chains the two steps under test: deriving the 3x3 coefficients from the quad,
 * then drawing with the fast or the reference routine. The first tests check hand-computed
 * positions, refusals and pixel values. The last two draw random quads and compare whole images,
 * fast against reference and row ranges against a single full draw, so they need identical
 * starting contents on both sides.
 */
#include "platform/imaging/perspective.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/base/crt_rand.h"
#include "platform/imaging/tests/vector_paths.h"

namespace fx::imaging {
namespace {

// A 4-byte image inside a guarded block, so that writes outside show up.
struct Picture {
  // The guard is a border of this many pixels on all four sides of the image.
  int width, height, guard;
  // Bytes from one row to the next in memory, guard included and positive even for a bottom-up
  // picture; Stride() gives the signed step. It must stay declared before block, whose size is
  // computed from it during construction.
  ptrdiff_t stride;
  std::vector<uint8_t> block;
  bool bottom_up;

  // A 2x2 picture with the default guard of 3 has a stride of (2 + 6) * 4 = 32 bytes and a block
  // of 8 * 32 = 256 bytes, all set to 0xA5 until something is drawn or filled.
  Picture(int w, int h, bool flip = false, int g = 3)
      : width(w), height(h), guard(g), stride(ptrdiff_t(w + 2 * g) * 4), block(size_t((h + 2 * g) * stride), 0xA5),
        bottom_up(flip) {}
  // Address of the pixel at x = 0, y = 0. For a bottom-up picture that is the last image row in
  // memory, and the negative Stride() then walks back towards the start of the block, so At()
  // works the same for both layouts.
  uint8_t* Row0() {
    uint8_t* top = block.data() + guard * stride + guard * 4;
    return bottom_up ? top + (height - 1) * stride : top;
  }
  ptrdiff_t Stride() const { return bottom_up ? -stride : stride; }
  uint8_t* At(int x, int y) { return Row0() + y * Stride() + x * 4; }
  void Fill(uint8_t v) {
    for (int y = 0; y < height; ++y) std::memset(At(0, y), v, size_t(width) * 4);
  }
  // Looks for any guard byte that is no longer 0xA5. A stray write of exactly 0xA5 would go
  // unnoticed.
  bool GuardsIntact() const {
    for (int y = 0; y < height + 2 * guard; ++y)
      for (int x = 0; x < width + 2 * guard; ++x) {
        // These are memory coordinates, not image ones. The image rectangle occupies the same
        // place for either row order, so bottom_up does not matter here.
        const bool inside = y >= guard && y < guard + height && x >= guard && x < guard + width;
        if (inside) continue;
        for (int k = 0; k < 4; ++k)
          if (block[size_t(y * stride + x * 4 + k)] != 0xA5) return false;
      }
    return true;
  }
};

// Bytes are written in image order through At(), so the same seed and size give the same pixels
// whether or not the picture is bottom-up.
void FillPattern(Picture& p, uint32_t seed) {
  CrtRand r(seed);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      for (int k = 0; k < 4; ++k) p.At(x, y)[k] = uint8_t(r.Next());
}

// Fits the whole of src to quad, whose corners go with the source's (0, 0), (width - 1, 0), (width
// - 1, height - 1) and (0, height - 1). False means that either the quad or the warp was refused.
// Bit i of hard_edges belongs to the edge from corner i to the next one, with edge 3 leading back
// to corner 0.
bool Warp(Picture& src, Picture& dst, const double quad[4][2], int interpolation, bool reference = false,
          unsigned hard_edges = 0, const uint8_t* const* tables = nullptr) {
  double c[3][3];
  if (!GetPerspectiveTransform(src.width, src.height, quad, c)) return false;
  return reference ? WarpPerspectiveReference_8u_C4R(src.Row0(), src.width, src.height, src.Stride(), dst.Row0(),
                                                     dst.width, dst.height, dst.Stride(), c, interpolation, tables,
                                                     hard_edges)
                   : WarpPerspective_8u_C4R(src.Row0(), src.width, src.height, src.Stride(), dst.Row0(), dst.width,
                                            dst.height, dst.Stride(), c, interpolation, tables, hard_edges);
}

TEST(PerspectiveTransform, MapsTheSourceCornersOntoTheQuad) {
  const double quad[4][2] = {{10.5, 3}, {90, 12}, {70, 64.25}, {4, 50}};
  double c[3][3];
  ASSERT_TRUE(GetPerspectiveTransform(33, 17, quad, c));
  // Corners are the centres of the outermost pixels, hence 33 - 1 = 32 and 17 - 1 = 16 rather than
  // the full width and height.
  const double xs[4] = {0, 32, 32, 0}, ys[4] = {0, 0, 16, 16};
  for (int i = 0; i < 4; ++i) {
    // The mapping is projective: both coordinates have to be divided by w before they can be
    // compared with the quad.
    const double w = c[2][0] * xs[i] + c[2][1] * ys[i] + c[2][2];
    EXPECT_NEAR((c[0][0] * xs[i] + c[0][1] * ys[i] + c[0][2]) / w, quad[i][0], 1e-9) << i;
    EXPECT_NEAR((c[1][0] * xs[i] + c[1][1] * ys[i] + c[1][2]) / w, quad[i][1], 1e-9) << i;
  }
}

TEST(PerspectiveTransform, RefusesDegenerateQuads) {
  const double good[4][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};
  const double collinear[4][2] = {{0, 0}, {5, 0}, {9, 0}, {0, 9}};
  const double bowtie[4][2] = {{0, 0}, {9, 9}, {9, 0}, {0, 9}};
  // The corner (2, 2) lies inside the triangle of the other three, as 2 + 2 < 9, so this quad is
  // simple but not convex.
  const double dart[4][2] = {{0, 0}, {9, 0}, {2, 2}, {0, 9}};
  const double point[4][2] = {{3, 3}, {3, 3}, {3, 3}, {3, 3}};
  // Comparisons with NaN are false, so a check that only rejects on a negative or zero value would
  // let this quad through.
  const double nan[4][2] = {{0, 0}, {9, 0}, {9, NAN}, {0, 9}};
  const double inf[4][2] = {{0, 0}, {INFINITY, 0}, {9, 9}, {0, 9}};
  double c[3][3];
  EXPECT_TRUE(GetPerspectiveTransform(10, 10, good, c));
  // A source one pixel wide or high has its corner centres coinciding in pairs, which leaves no
  // area to map from.
  EXPECT_FALSE(GetPerspectiveTransform(1, 10, good, c));
  EXPECT_FALSE(GetPerspectiveTransform(10, 1, good, c));
  for (auto* q : {collinear, bowtie, dart, point, nan, inf}) EXPECT_FALSE(GetPerspectiveTransform(10, 10, q, c));

  // Coefficients whose image of the source crosses the line at infinity.
  Picture src(10, 10), dst(20, 20);
  dst.Fill(7);
  const double crossing[3][3] = {{1, 0, 0}, {0, 1, 0}, {-0.2, 0, 1}};  // w = 0 at x = 5
  // The first two rows are equal, so the whole source lands on one line and the mapping has no
  // inverse.
  const double singular[3][3] = {{1, 1, 0}, {1, 1, 0}, {0, 0, 1}};
  for (auto* c2 : {crossing, singular})
    EXPECT_FALSE(WarpPerspective_8u_C4R(src.Row0(), 10, 10, src.Stride(), dst.Row0(), 20, 20, dst.Stride(), c2,
                                        kInterLinear));
  EXPECT_FALSE(WarpPerspective_8u_C4R(src.Row0(), 10, 10, src.Stride(), dst.Row0(), 20, 20, dst.Stride(), c, 3));
  EXPECT_FALSE(WarpPerspective_8u_C4R(nullptr, 10, 10, src.Stride(), dst.Row0(), 20, 20, dst.Stride(), c, 2));
  EXPECT_FALSE(WarpPerspective_8u_C4R(src.Row0(), 10, 10, src.Stride(), dst.Row0(), 0, 20, dst.Stride(), c, 2));
  // All the refused calls above shared this destination, so one look at the end shows whether any
  // of them drew before refusing.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(dst.At(x, y)[0], 7);
}

TEST(PerspectiveWarp, IdentityReproducesTheSourceInEveryMode) {
  // The source is bottom-up and the destination top-down, so a routine that mishandled a negative
  // stride would flip the image and fail here.
  Picture src(23, 11, true), dst(23, 11);
  FillPattern(src, 5);
  const double quad[4][2] = {{0, 0}, {22, 0}, {22, 10}, {0, 10}};
  for (int mode : {kInterNearest, kInterLinear, kInterCubic}) {
    dst.Fill(0);
    ASSERT_TRUE(Warp(src, dst, quad, mode));
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 23; ++x) ASSERT_EQ(0, std::memcmp(src.At(x, y), dst.At(x, y), 4)) << mode << " " << x;
  }
}

TEST(PerspectiveWarp, SmoothEdgesBlendByCoverage) {
  Picture src(8, 6), dst(8, 6);
  src.Fill(200);
  dst.Fill(40);
  // The quad runs through the centres of the border pixels, so each of those is half covered.
  const double quad[4][2] = {{0, 0}, {7, 0}, {7, 5}, {0, 5}};
  ASSERT_TRUE(Warp(src, dst, quad, kInterLinear | kSmoothEdge));
  EXPECT_EQ(dst.At(3, 3)[0], 200);                                   // interior
  // Coverage is in 256ths and rounded by adding 128: (25600 + 5120 + 128) >> 8 = 120.
  EXPECT_EQ(dst.At(0, 3)[1], (200 * 128 + 40 * 128 + 128) >> 8);     // on an edge: half
  // Two half-covering edges multiply to 64 of 256: (12800 + 7680 + 128) >> 8 = 80.
  EXPECT_EQ(dst.At(7, 5)[3], (200 * 64 + 40 * 192 + 128) >> 8);      // a corner: a quarter
  // The right and bottom edges hard (bits 1 and 2): their pixels are drawn
  // whole, the others still blend.
  dst.Fill(40);
  // Edge 1 runs from (7, 0) to (7, 5) and edge 2 from there to (0, 5). At (7, 0) the hard right
  // edge meets the smooth top one, which leaves only the top edge's half.
  ASSERT_TRUE(Warp(src, dst, quad, kInterLinear | kSmoothEdge, false, 2 | 4));
  EXPECT_EQ(dst.At(7, 3)[0], 200);
  EXPECT_EQ(dst.At(7, 5)[0], 200);
  EXPECT_EQ(dst.At(0, 3)[1], (200 * 128 + 40 * 128 + 128) >> 8);
  EXPECT_EQ(dst.At(7, 0)[2], (200 * 128 + 40 * 128 + 128) >> 8);  // the top edge's half
}

// Two quads side by side, sharing a slanted edge and a vertical one through
// pixel centres: with that edge smoothed on both the background shows
// through the seam; hard on both, no pixel between them keeps it.
TEST(PerspectiveWarp, HardSharedEdgesLeaveNoSeam) {
  Picture src(9, 9);
  src.Fill(200);
  const double shared[][2][2] = {{{10, 0}, {10, 19}}, {{7.3, 0}, {12.6, 19}}};
  for (const auto& e : shared) {
    const double left[4][2] = {{0, 0}, {e[0][0], e[0][1]}, {e[1][0], e[1][1]}, {0, 19}};
    const double right[4][2] = {{e[0][0], e[0][1]}, {23, 0}, {23, 19}, {e[1][0], e[1][1]}};
    for (bool hard : {false, true}) {
      Picture dst(24, 20);
      dst.Fill(40);
      // The left quad's right edge is edge 1, the right quad's left edge 3.
      ASSERT_TRUE(Warp(src, dst, left, kInterLinear | kSmoothEdge, false, hard ? 2 : 0));
      // On the vertical edge with both sides smooth, the left quad turns 40 into 120 and the right
      // one blends 200 half and half with that, giving 160. The background thus still shows
      // although both quads cover the pixel.
      ASSERT_TRUE(Warp(src, dst, right, kInterLinear | kSmoothEdge, false, hard ? 8 : 0));
      int seam = 0;
      // The outer edges at x = 0 and 23 and y = 0 and 19 stay smooth in both runs, so the border
      // pixels are left out of the count.
      for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 23; ++x) seam += dst.At(x, y)[0] != 200;
      if (hard)
        EXPECT_EQ(seam, 0) << e[0][0];
      else
        EXPECT_GT(seam, 10) << e[0][0];
    }
  }
}

TEST(PerspectiveWarp, ExactSamplesBetweenPixels) {
  // Source row 0, 100 doubled: destination x = 1 samples u = 0.5.
  Picture src(2, 2), dst(3, 3);
  // Both rows are equal, so the vertical position of a sample cannot change the result and only u
  // matters.
  for (int y = 0; y < 2; ++y) src.At(0, y)[0] = 0, src.At(1, y)[0] = 100;
  const double quad[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const struct {
    int mode;
    // At u = 0.5 nearest resolves the tie to the higher pixel, while linear and cubic weigh both
    // sides equally and give the mean of 0 and 100.
    int expected;
  } cases[] = {{kInterNearest, 100}, {kInterLinear, 50}, {kInterCubic, 50}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Warp(src, dst, quad, c.mode));
    EXPECT_EQ(dst.At(1, 1)[0], c.expected) << c.mode;
    EXPECT_EQ(dst.At(2, 0)[0], 100) << c.mode;
  }
}

TEST(PerspectiveWarp, LeavesPixelsOutsideTheQuadAndTheDestinationAlone) {
  Picture src(16, 16);
  FillPattern(src, 9);
  // A quad much larger than the destination, one partly off each side, one
  // entirely outside.
  const double quads[][4][2] = {
      {{-400, -300}, {500, -200}, {450, 600}, {-350, 500}},
      {{-10, 5}, {20, -8}, {35, 30}, {3, 18}},
      {{30, 30}, {60, 31}, {58, 60}, {31, 59}},
  };
  for (bool flip : {false, true})
    for (int smooth : {0, kSmoothEdge})
      for (const auto& q : quads) {
        Picture dst(24, 20, flip);
        dst.Fill(1);
        // The quad wholly outside must succeed too: having nothing to draw is not a refusal.
        ASSERT_TRUE(Warp(src, dst, q, kInterCubic | smooth));
        EXPECT_TRUE(dst.GuardsIntact());
      }
  // A triangle-like quad: every written pixel lies within half a pixel of it.
  Picture dst(24, 20);
  dst.Fill(1);
  const double q[4][2] = {{2, 2}, {20, 3}, {21, 17}, {3, 12}};
  ASSERT_TRUE(Warp(src, dst, q, kInterLinear | kSmoothEdge));
  double c[3][3];
  ASSERT_TRUE(GetPerspectiveTransform(16, 16, q, c));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) {
      if (std::memcmp(dst.At(x, y), "\1\1\1\1", 4) == 0) continue;
      // The test is against a box, not the slanted edges: the corners span x 2 to 21 and y 2 to
      // 17, with one pixel more allowed on the left and top.
      EXPECT_TRUE(x >= 1 && x <= 21 && y >= 1 && y <= 17) << x << "," << y;
    }
}

TEST(PerspectiveWarp, ChannelTablesReadAsAMappedSource) {
  Picture src(19, 13), mapped(19, 13);
  FillPattern(src, 21);
  uint8_t halve[256], invert[256];
  for (int i = 0; i < 256; ++i) halve[i] = uint8_t(i / 2), invert[i] = uint8_t(255 - i);
  // A null entry leaves its channel as stored.
  const uint8_t* const tables[4] = {halve, nullptr, invert, nullptr};
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 19; ++x) {
      uint8_t* p = src.At(x, y);
      uint8_t* q = mapped.At(x, y);
      // Mapping before sampling is the rule being pinned down. Linear halfway between 1 and 3
      // would give 2, halved to 1 if the table came afterwards, whereas the table first gives 0
      // and 1, whose mean is 0.5 before rounding.
      q[0] = halve[p[0]], q[1] = p[1], q[2] = invert[p[2]], q[3] = p[3];
    }
  const double quad[4][2] = {{1.5, 2}, {30, 0.5}, {27, 21}, {0, 17.25}};
  double c[3][3];
  ASSERT_TRUE(GetPerspectiveTransform(19, 13, quad, c));
  for (int mode : {kInterNearest, kInterLinear, kInterCubic | kSmoothEdge}) {
    Picture with(32, 24), without(32, 24);
    with.Fill(9);
    without.Fill(9);
    ASSERT_TRUE(WarpPerspective_8u_C4R(src.Row0(), 19, 13, src.Stride(), with.Row0(), 32, 24, with.Stride(), c, mode,
                                       tables));
    ASSERT_TRUE(WarpPerspective_8u_C4R(mapped.Row0(), 19, 13, mapped.Stride(), without.Row0(), 32, 24,
                                       without.Stride(), c, mode));
    // Comparing whole blocks works because both pictures have the same size, guard and row order,
    // and it covers the guard bytes as well.
    EXPECT_EQ(with.block, without.block) << mode;
  }
}

TEST(PerspectiveWarp, FastLoopMatchesTheReferenceBitForBit) {
  fxi::testing::OnEveryPath([] {
    // Seeded inside the lambda, so each run of it goes through the same sequence of trials.
    CrtRand r(77);
    // Gives hundredths from -range/4 up to just under 3/4 of range. Called with dw * 2 for dw = 20
    // that is -10 to 29.99, so corners fall on both sides of the destination as well as in it.
    auto coord = [&](int range) { return (r.Next() % (range * 100)) / 100.0 - range / 4.0; };
    uint8_t levels[256], invert[256];
    for (int i = 0; i < 256; ++i) levels[i] = uint8_t(i * 5 / 8), invert[i] = uint8_t(255 - i);
    const uint8_t* const tables[4] = {levels, invert, levels, nullptr};
    int drawn = 0;
    for (int trial = 0; trial < 300; ++trial) {
      const int sw = 2 + r.Next() % 30, sh = 2 + r.Next() % 30;
      const int dw = 1 + r.Next() % 50, dh = 1 + r.Next() % 40;
      Picture src(sw, sh, trial % 2 == 0), fast(dw, dh, trial % 3 == 0), ref(dw, dh);
      FillPattern(src, trial);
      FillPattern(fast, trial + 1000);
      // Copied pixel by pixel because fast may be bottom-up while ref is not. Blended edges mix in
      // the old destination, so both must start out equal.
      for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) std::memcpy(ref.At(x, y), fast.At(x, y), 4);
      double q[4][2];
      for (auto& p : q) p[0] = coord(dw * 2), p[1] = coord(dh * 2);
      const int modes[] = {kInterNearest, kInterLinear, kInterCubic};
      // The remainders by 3 and 4 run through all six pairings of interpolation and edge smoothing
      // every 12 trials.
      const int interpolation = modes[trial % 3] | (trial % 4 < 2 ? kSmoothEdge : 0);
      const unsigned hard = trial % 5 == 0 ? 0 : r.Next() % 16;
      // Some trials read the source through channel tables (one channel as stored).
      const uint8_t* const* t = trial % 7 < 3 ? tables : nullptr;
      const bool a = Warp(src, fast, q, interpolation, false, hard, t);
      const bool b = Warp(src, ref, q, interpolation, true, hard, t);
      // The two routines must agree on what they refuse as well; the pixels are compared after a
      // refusal too.
      ASSERT_EQ(a, b);
      drawn += a;
      for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) ASSERT_EQ(0, std::memcmp(ref.At(x, y), fast.At(x, y), 4)) << trial;
      EXPECT_TRUE(fast.GuardsIntact());
    }
    // Keeps the test from passing on refusals alone.
    EXPECT_GT(drawn, 50);  // random quads are often not convex
  });
}

// A prepared warp drawn in ranges of rows, the ranges in any order, gives
// every row the bytes of the whole warp and writes nothing else; it is
// refused where the whole warp is.
TEST(PerspectiveWarp, RowRangesDrawWhatTheWholeWarpDraws) {
  fxi::testing::OnEveryPath([] {
    CrtRand r(91);
    auto coord = [&](int range) { return (r.Next() % (range * 100)) / 100.0 - range / 4.0; };
    uint8_t levels[256];
    for (int i = 0; i < 256; ++i) levels[i] = uint8_t(i * 3 / 4);
    const uint8_t* const tables[4] = {levels, levels, nullptr, levels};
    int drawn = 0;
    for (int trial = 0; trial < 200; ++trial) {
      const int sw = 2 + r.Next() % 30, sh = 2 + r.Next() % 30;
      const int dw = 1 + r.Next() % 50, dh = 1 + r.Next() % 40;
      // The whole and ranges pictures are drawn on, while before keeps the starting pixels for the
      // check of untouched rows.
      Picture src(sw, sh, trial % 2 == 0), whole(dw, dh, trial % 3 == 0), ranges(dw, dh, trial % 3 == 1), before(dw, dh);
      FillPattern(src, trial);
      FillPattern(whole, trial + 1000);
      for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
          std::memcpy(ranges.At(x, y), whole.At(x, y), 4);
          std::memcpy(before.At(x, y), whole.At(x, y), 4);
        }
      double q[4][2];
      for (auto& p : q) p[0] = coord(dw * 2), p[1] = coord(dh * 2);
      const int modes[] = {kInterNearest, kInterLinear, kInterCubic};
      const int interpolation = modes[trial % 3] | (trial % 4 < 2 ? kSmoothEdge : 0);
      const unsigned hard = r.Next() % 16;
      const uint8_t* const* t = trial % 5 < 2 ? tables : nullptr;
      double c[3][3];
      // Prepare takes the coefficients, so a quad that yields none leaves nothing to compare.
      if (!GetPerspectiveTransform(sw, sh, q, c)) continue;
      PerspectiveWarp warp;
      const bool a = WarpPerspective_8u_C4R(src.Row0(), sw, sh, src.Stride(), whole.Row0(), dw, dh, whole.Stride(), c,
                                            interpolation, t, hard);
      ASSERT_EQ(warp.Prepare(src.Row0(), sw, sh, src.Stride(), c, interpolation, t, hard), a) << trial;
      drawn += a;
      // Cuts at random rows, some beyond the destination; drawn last range first.
      std::vector<int> cuts = {-3, dh + 2};
      // Random cuts lie between -2 and dh + 1, so -3 and dh + 2 remain the outermost after sorting
      // and the ranges together span the destination. Equal cuts make an empty range.
      for (int k = 0; k < 3; ++k) cuts.push_back(int(r.Next() % (dh + 4)) - 2);
      std::sort(cuts.begin(), cuts.end());
      // With cuts -3, 2, 2, 7, 12 the ranges start at 7, 2, 2 and -3. Neighbours share a cut, so a
      // row drawn by both would have its smooth edges blended twice and differ from the whole
      // warp. After a refused Prepare these calls must leave ranges equal to whole.
      for (size_t k = cuts.size() - 1; k > 0; --k)
        warp.DrawRows(ranges.Row0(), dw, dh, ranges.Stride(), cuts[k - 1], cuts[k]);
      // This call and the next come before the comparison, so that pixels changed by either would
      // show up there.
      warp.DrawRows(nullptr, dw, dh, ranges.Stride(), 0, dh);  // nothing to draw on
      PerspectiveWarp().DrawRows(ranges.Row0(), dw, dh, ranges.Stride(), 0, dh);  // never prepared
      int first = 0, end = 0;
      warp.Rows(dh, first, end);
      for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
          ASSERT_EQ(0, std::memcmp(whole.At(x, y), ranges.At(x, y), 4)) << trial << " " << x << "," << y;
          // Rows reports a half-open range. Rows outside it must still hold their starting pixels
          // in the whole warp; a range wider than what was drawn also passes.
          if (y < first || y >= end) {
            ASSERT_EQ(0, std::memcmp(before.At(x, y), whole.At(x, y), 4)) << trial;
          }
        }
      EXPECT_TRUE(ranges.GuardsIntact());
    }
    EXPECT_GT(drawn, 40);
  });
}

}  // namespace
}  // namespace fx::imaging
