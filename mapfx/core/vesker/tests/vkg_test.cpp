/*
 * Checks gradient files from bytes to pixels: header and length checks, decoding with range
 * limits, single shapes and area operations, and finally whole rasterised maps. Most tests start
 * from the built-in description, overwrite chosen fields by byte offset through Desc, rasterise a
 * small map and compare samples with values worked out by hand. Expected bytes are value times 255
 * with the fraction cut off. Two fixed hashes and a threaded run guard the exact output, so a
 * deliberate change to the arithmetic also needs new hash constants.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "mapfx/core/vesker/tests/vkg_fixtures.h"
#include "mapfx/core/vesker/vkg_raster.h"
#include "platform/base/crt_rand.h"
#include "platform/picture/picture.h"

namespace {

using namespace vkgtest;

// Rows are packed with the step equal to the width, so a sample is at y * w + x. The 0xCD fill
// makes a pixel the rasteriser skipped differ from one it set to 0.
std::vector<uint8_t> Raster8(const Desc& d, int w, int h, double aspect = 1.0) {
  std::vector<uint8_t> m(static_cast<size_t>(w) * h, 0xCD);
  VkgRasterize8(w, h, w, &d.d, m.data(), aspect);
  return m;
}

TEST(VkgFormat, HeadersAndLengths) {
  Desc d;
  VkgDescription out;
  struct Case {
    std::string name;
    std::vector<uint8_t> file;
    int code;
  };
  std::vector<Case> cases;
  cases.push_back({"c2", d.File(), 0});
  cases.push_back({"c1", d.File(kVkgHeaderC1), 0});
  // The header text is compared with regard to case, so the same words in lower case are refused.
  cases.push_back({"lower case", d.File("vkg gradient generator c2.0"), 3});
  cases.push_back({"prefix only", d.File("VKG Gradient"), 3});
  auto junk = d.File();
  // Only the text up to the NUL counts; what fills the rest of the 32 header bytes must not
  // matter.
  for (size_t i = sizeof kVkgHeaderC2; i < kVkgHeaderSize; ++i) junk[i] = static_cast<uint8_t>(0xA0 + i);
  cases.push_back({"bytes after the NUL", junk, 0});
  auto noNul = d.File();
  // With no terminator inside the header field, a reader that relied on finding one would run on
  // into the description.
  std::memset(noNul.data(), 'V', kVkgHeaderSize);
  cases.push_back({"no NUL in 32 bytes", noNul, 3});
  auto shortFile = d.File();
  // One byte below the full 4440 is already too short.
  shortFile.resize(kVkgFileSize - 1);
  cases.push_back({"4439 bytes", shortFile, 3});
  auto partial = d.File();
  partial.resize(kVkgHeaderSize + 4000);
  cases.push_back({"4000 description bytes", partial, 3});
  auto header = d.File();
  header.resize(20);
  cases.push_back({"short header", header, 3});
  auto longFile = d.File();
  // Bytes past the full size are ignored, so a longer file still reads with code 0.
  longFile.resize(5000, 0x77);
  cases.push_back({"5000 bytes", longFile, 0});
  for (const auto& c : cases) {
    EXPECT_EQ(VkgReadFile(c.file.data(), c.file.size(), &out), c.code) << c.name;
    if (c.code == 0) {
      // The output is compared only on success; for a refused file nothing is expected of it.
      EXPECT_EQ(std::memcmp(out.bytes, d.d.bytes, kVkgDescriptionSize), 0) << c.name;
    }
  }
  EXPECT_EQ(VkgReadFile(nullptr, 0, &out), 3);
}

TEST(VkgFormat, BuiltInDecodesAsDescribed) {
  const uint8_t* f = VkgBuiltInFile();
  EXPECT_STREQ(reinterpret_cast<const char*>(f), kVkgHeaderC2);
  // Reads a little-endian double 8 bytes into the description, which pins the byte layout
  // separately from the decoder.
  EXPECT_EQ(fx::le::F64(f + kVkgHeaderSize + 8), 1.0);
  VkgDescription d;
  ASSERT_EQ(VkgReadFile(f, kVkgFileSize, &d), 0);
  VkgTree t;
  VkgDecode(d, &t);
  for (int i = 0; i < 7; ++i) {
    const VkgNodeHeader& h = t.node[i].header;
    EXPECT_EQ(h.columns, 1);
    EXPECT_EQ(h.rows, 1);
    EXPECT_EQ(h.fit, 1);
    EXPECT_EQ(h.arrangement, 0);
    EXPECT_EQ(h.grain.amount, 0);
    // The first leaf is the one node with a power other than 1, which matters when working out the
    // rendered values below.
    EXPECT_EQ(h.power, i == kA1 ? 0.8 : 1.0);
  }
  const VkgShape& a1 = t.node[kA1].shape;
  EXPECT_EQ(a1.type, 0);
  EXPECT_EQ(a1.wrap, 1);
  EXPECT_EQ(a1.freq[0], 3.0);
  EXPECT_EQ(a1.freq[1], 6.0);
  EXPECT_EQ(a1.frameAspect, 1);
  EXPECT_EQ(t.node[kB2].shape.frameAspect, 0);
  EXPECT_EQ(t.node[kRoot].branch.foldScale, 1.0);
}

TEST(VkgFormat, OutOfRangeFieldsAreBroughtInRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  Desc d;
  // Finite values go to the nearest limit, as amount 7 to 1 and width -1 to 0, while NaN and
  // infinity become 0 instead of the upper limit.
  d.Tiles(kA1, -5, 1 << 30, 1).F(kA1, 24, nan).Power(kA1, inf).Grain(kA1, 7, -1, nan, 2, inf, 9);
  // The type at offset 408 is set first because it decides how the following fields are read:
  // sides for type 3, sizeRef for type 0.
  d.I(kA2, 408, 3).I(kA2, 452, 40).I(kB1, 408, 0).I(kB1, 448, 9);
  VkgTree t;
  VkgDecode(d.d, &t);
  const VkgNodeHeader& h = t.node[kA1].header;
  EXPECT_EQ(h.columns, 0);
  EXPECT_EQ(h.rows, kVkgMaxTiles);
  EXPECT_EQ(h.tileRange, 0);
  EXPECT_EQ(h.power, 0);
  EXPECT_EQ(h.grain.amount, 1);
  EXPECT_EQ(h.grain.width, 0);
  EXPECT_EQ(h.grain.height, 0);
  EXPECT_EQ(h.grain.contrast, 1);
  EXPECT_EQ(h.grain.relief, 0);
  EXPECT_EQ(t.node[kA2].shape.sides, 32);
  // An unknown choice such as 9 falls back to 0 and is not limited to the largest known one,
  // unlike the side count, where 40 becomes 32.
  EXPECT_EQ(t.node[kB1].shape.sizeRef, 0);
}

TEST(VkgRaster, BuiltInAt320x240) {
  Desc d;
  auto m = Raster8(d, 320, 240);
  auto at = [&](int x, int y) { return m[y * 320 + x]; };
  // Both sizes are even, so the centre lies between four pixels, and all four must agree.
  for (int y : {119, 120})
    for (int x : {159, 160}) EXPECT_EQ(at(x, y), 2);
  EXPECT_EQ(at(0, 0), 253);
  EXPECT_EQ(at(319, 0), 253);
  EXPECT_EQ(at(0, 239), 253);
  EXPECT_EQ(at(319, 239), 253);
  EXPECT_EQ(at(0, 120), 192);
  EXPECT_EQ(at(160, 0), 192);
  // 12 bits: same shape, bytes beyond the width untouched.
  std::vector<uint16_t> w(328 * 240, 0xBEEF);
  VkgRasterize12(320, 240, 328, &d.d, w.data(), 1.0);
  // Scaling back from 0..4095 to 0..255 with integer division must give the same corner value as
  // the 8-bit map.
  EXPECT_EQ(w[0] * 255 / 4095, 253);
  EXPECT_EQ(w[320], 0xBEEF);
}

TEST(VkgRaster, RefusesBadArguments) {
  Desc d;
  // The buffer has room for just 4 x 4 samples, so a call that wrongly went ahead with a larger
  // size would also write past it.
  std::vector<uint8_t> m(16, 0xCD);
  VkgRasterize8(4, 4, 4, nullptr, m.data(), 1);
  // A row step of 3 is shorter than the width of 4, so rows would overlap.
  VkgRasterize8(4, 4, 3, &d.d, m.data(), 1);
  VkgRasterize8(0, 4, 4, &d.d, m.data(), 1);
  // A side of 40000 is over the size limit, even though the map is a single row.
  VkgRasterize8(40000, 1, 40000, &d.d, m.data(), 1);
  VkgRasterize8(4, 4, 4, &d.d, nullptr, 1);
  for (uint8_t v : m) EXPECT_EQ(v, 0xCD);
}

TEST(VkgRaster, ColumnAndRowRampsAndParityOffsets) {
  struct Case {
    int m, c, r;
    double t;
    std::vector<int> bands;  // value of each tile column (or row) for a flat 0.5 tile
    bool byRow;
  } cases[] = {
      {1, 4, 1, 0.0, {223, 159, 95, 31}, false},
      {2, 4, 1, 0.0, {31, 95, 159, 223}, false},
      {4, 1, 4, 0.0, {31, 95, 159, 223}, true},
      {3, 1, 4, 0.0, {223, 159, 95, 31}, true},
      {7, 2, 1, 0.0, {63, 191}, false},
      {8, 2, 1, 0.0, {191, 63}, false},
      {7, 2, 1, 1.0, {127, 127}, false},  // T = 1: plain repetition
      {0, 4, 1, 0.0, {127, 127, 127, 127}, false},
      {35, 4, 1, 0.0, {127, 0, 0, 0}, false},  // unknown mode: only the first tile
  };
  for (const auto& c : cases) {
    Desc d;
    // A flat tile isolates the arrangement: with T = 0 each of four tiles is squeezed into its own
    // quarter of the range. For mode 1 the first band is (3 + 0.5) / 4 = 0.875, times 255 = 223.
    d.Flat(kA1, 0.5).Tiles(kA1, c.c, c.r, 1).Arrange(kA1, c.m, c.t);
    auto m = Raster8(d, 16, 16);
    for (size_t i = 0; i < c.bands.size(); ++i) {
      // Samples are taken one pixel inside each band, for four columns at x = 1, 5, 9 and 13, to
      // stay off the tile edges.
      const int x = c.byRow ? 5 : static_cast<int>(i) * 16 / static_cast<int>(c.bands.size()) + 1;
      const int y = c.byRow ? static_cast<int>(i) * 4 + 1 : 5;
      EXPECT_EQ(m[y * 16 + x], c.bands[i]) << "M " << c.m << " band " << i;
    }
  }
}

// A linear ramp along x in the leaf: t = (cx - x) / W + 0.5.
Desc RampLeaf() {
  // The first pixel is the brightest. For W = 10 the centre is 4.5, so x = 0 gives 0.95 and x = 9
  // gives 0.05.
  Desc d;
  d.I(kA1, 408, 2).I(kA1, 448, 1).F(kA1, 456, 1).F(kA1, 464, 0.5).I(kA1, 472, 0).F(kA1, 480, 1).F(kA1, 488, 0)
      .Power(kA1, 1.0);
  return d;
}

TEST(VkgRaster, TileGridsFittedAndRepeated) {
  // C = 3 over 100: tiles of 33 and a fourth column one pixel wide.
  Desc d = RampLeaf();
  d.Tiles(kA1, 3, 1, 0);
  auto m = Raster8(d, 100, 4);
  // Pixels 33 and 66 start the second and third tile; pixel 99 starts the narrow fourth one.
  EXPECT_EQ(m[0], m[33]);
  EXPECT_EQ(m[0], m[66]);
  EXPECT_EQ(m[0], m[99]);
  // Pixels 32 and 98 are the last ones of the first and third tile.
  EXPECT_EQ(m[32], m[98]);
  EXPECT_NE(m[0], m[32]);
  // Fitted: tiles 34 wide, exactly three columns by 16.16 stepping.
  d.Tiles(kA1, 3, 1, 1);
  auto f = Raster8(d, 100, 4);
  // The last pixel of a 34-wide tile: (16.5 - 33) / 34 + 0.5 = 0.0147, times 255 = 3.75, cut to 3.
  EXPECT_EQ(f[33], static_cast<int>(255 * ((16.5 - 33) / 34 + 0.5)));
  EXPECT_EQ(f[34], f[0]);
  // The third column starts at 67 and not at 68, because columns advance by a third of the width,
  // which is less than the tile width of 34.
  EXPECT_EQ(f[67], f[0]);
  // C = 200 over 100: tiles of 2.
  d.Tiles(kA1, 200, 1, 0);
  auto t = Raster8(d, 100, 4);
  for (int x = 2; x < 100; x += 2) EXPECT_EQ(t[x], t[0]) << x;
  // Flips of class 1 mirror odd tile columns.
  Desc flip = RampLeaf();
  flip.Tiles(kA1, 2, 1, 1).I(kA1, 80, 1);
  auto r = Raster8(flip, 20, 2);
  // Columns are 10 wide, so the mirrored second one runs backwards from pixel 9: pixel 10 equals
  // 9, pixel 19 equals 0.
  for (int x = 0; x < 10; ++x) EXPECT_EQ(r[10 + x], r[9 - x]) << x;
  // No columns: nothing drawn (the cleared work map gives 0).
  Desc none;
  none.Tiles(kA1, 0, 1, 1);
  for (uint8_t v : Raster8(none, 8, 8)) EXPECT_EQ(v, 0);
}

TEST(VkgRaster, MixingChildren) {
  struct Case {
    int mode;
    double x;
    int value;
  } cases[] = {
      {2, 0.5, 102},   // 0.5 x 0.8
      {2, 0.25, 114},  // halfway between 0.5 and 0.4
      {2, 0.75, 153},  // halfway between 0.4 and 0.8
      {0, 0.25, 146},  // 0.25 x 0.8 + 0.75 x 0.5
      {1, 0.5, 76},    // |0.5 - 0.8|
      {3, 0.5, 204},
      {4, 0.5, 127},
      {2, 0.001, 127},  // first child only
      {2, 0.999, 204},  // second child only
  };
  for (const auto& c : cases) {
    Desc d;
    // The two groups keep their built-in settings and have to pass their first leaf through
    // unchanged for the expected numbers to hold. Example for mode 2 at 0.25: (0.5 + 0.4) / 2 =
    // 0.45, times 255 = 114.75, cut to 114.
    d.Flat(kA1, 0.5).Flat(kB1, 0.8).Mix(kRoot, c.mode, c.x);
    EXPECT_EQ(Raster8(d, 4, 4)[5], c.value) << c.mode << " " << c.x;
  }
}

TEST(VkgRaster, NormaliseFoldAndPower) {
  std::vector<double> v = {0.2, 0.5, 0.8, 0.35};
  VkgArea a{v.data(), 4, 1, 4};
  // The smallest value goes to 0 and the largest to 1: 0.5 becomes (0.5 - 0.2) / 0.6 = 0.5.
  VkgNormalize(a);
  EXPECT_DOUBLE_EQ(v[0], 0);
  EXPECT_NEAR(v[2], 1, 1e-15);
  EXPECT_DOUBLE_EQ(v[1], 0.5);
  std::vector<double> full = {0, 1, 0.5};
  VkgNormalize(VkgArea{full.data(), 3, 1, 3});
  // A map that already spans 0 to 1 must come back bit for bit, hence the exact comparison.
  EXPECT_EQ(full, (std::vector<double>{0, 1, 0.5}));

  std::vector<double> f = {0, 0.25, 0.5, 0.75, 1};
  // Values are scaled, then reflected at 1 instead of wrapping: 0.75 x 2 = 1.5 comes back as 0.5,
  // and 1 x 2 = 2 as 0.
  VkgFold(VkgArea{f.data(), 5, 1, 5}, 2, 0);
  EXPECT_EQ(f, (std::vector<double>{0, 0.5, 1, 0.5, 0}));
  std::vector<double> same = {0.3, 0.7};
  VkgFold(VkgArea{same.data(), 2, 1, 2}, 1.004, 3.001);  // within the skip band
  EXPECT_EQ(same, (std::vector<double>{0.3, 0.7}));
  std::vector<double> neg = {0.5, 1.0};
  VkgFold(VkgArea{neg.data(), 2, 1, 2}, -1, -1);  // -1.5 and -2: mirrored
  // The sign is dropped before folding, so -1.5 behaves like 1.5 and gives 0.5, and -2 gives 0.
  EXPECT_EQ(neg, (std::vector<double>{0.5, 0}));

  // A power on the node: flat 0.25 squared.
  Desc d;
  d.Flat(kA1, 0.25).Power(kA1, 2.0);
  // 0.0625 x 255 = 15.9, cut to 15.
  EXPECT_EQ(Raster8(d, 2, 2)[0], static_cast<int>(0.0625 * 255));
}

TEST(VkgShapes, LinearRadialAngularPolygon) {
  const int W = 40, H = 30;
  std::vector<double> buf(W * H);
  VkgArea a{buf.data(), W, H, W};
  VkgShape s{};
  s.type = 2;
  s.sizeRef = 1;
  s.k = 1;
  s.multiplier = 1;
  s.offset = 0.5;
  s.exponent = 1;
  VkgRenderShape(a, s, 1.0);
  // Pixel centres are measured from 19.5, so the ends stay half a pixel short of 1 and 0: 19.5 /
  // 40 + 0.5 = 0.9875.
  EXPECT_NEAR(a.at(0, 7), 1 - 0.5 / W, 1e-15);
  EXPECT_NEAR(a.at(W - 1, 7), 0.5 / W, 1e-15);

  // Radial, frame aspect, wrap: 0 near the centre, close to 1 at the corners.
  s = VkgShape{};
  s.type = 0;
  s.k = 1;
  s.multiplier = 1;
  s.wrap = 1;
  s.exponent = 1;
  s.frameAspect = 1;
  std::vector<double> big(320 * 240);
  VkgArea r{big.data(), 320, 240, 320};
  VkgRenderShape(r, s, 1.0);
  EXPECT_LT(r.at(160, 120), 0.01);
  EXPECT_NEAR(r.at(0, 0), 0.993, 0.001);
  // Saw-tooth rings: multiplier 3, wrap 0, three jumps along the diagonal.
  s.wrap = 0;
  s.multiplier = 3;
  VkgRenderShape(r, s, 1.0);
  int jumps = 0;
  // The walk follows the 4:3 diagonal of the frame, four columns for every three rows, and counts
  // drops of more than 0.5 between neighbours.
  for (int i = 1; i < 120; ++i)
    if (r.at(160 + i * 4 / 3, 120 + i) < r.at(160 + (i - 1) * 4 / 3, 120 + i - 1) - 0.5) ++jumps;
  // The corner value above is about 0.993, and three times that is 2.98, so the third ring is not
  // completed inside the map.
  EXPECT_EQ(jumps, 2);  // inside the corner: rings at 1/3 and 2/3

  // Angular, multiplier 0.5: 0 to just under 1 once around.
  s = VkgShape{};
  s.type = 1;
  s.k = 1;
  s.multiplier = 0.5;
  s.exponent = 1;
  VkgRenderShape(a, s, 1.0);
  for (double v : buf) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 1);
  }

  // Polygon: 40 sides decode as 32; 4 sides give a diamond symmetric about the centre.
  s = VkgShape{};
  // The shape is filled in directly here, past the decoder and its limits, so the fields must
  // already be in range.
  s.type = 3;
  s.k = 1;
  s.sides = 4;
  s.multiplier = 1;
  s.wrap = 1;
  // With an odd side of 41 the centre falls exactly on pixel 20, which allows a test for 0 there.
  std::vector<double> sq(41 * 41);
  VkgArea p{sq.data(), 41, 41, 41};
  VkgRenderShape(p, s, 1.0);
  EXPECT_NEAR(p.at(20, 20), 0, 1e-12);
  EXPECT_NEAR(p.at(0, 20), p.at(20, 0), 1e-9);
  EXPECT_NEAR(p.at(40, 20), p.at(20, 40), 1e-9);

  // Unknown type: the area is left as it was.
  std::fill(buf.begin(), buf.end(), 0.125);
  s.type = 4;
  VkgRenderShape(a, s, 1.0);
  EXPECT_EQ(buf[17], 0.125);
}

TEST(VkgGrain, AmountsAndDeterminism) {
  std::vector<double> v(6 * 4, 0.5);
  VkgArea a{v.data(), 6, 4, 6};
  VkgGrain g{};
  // An amount this small counts as no grain, and the samples must stay exactly as they were.
  g.amount = 0.004;
  VkgAddGrain(a, g, 1);
  for (double x : v) EXPECT_EQ(x, 0.5);
  g.amount = 1;
  VkgAddGrain(a, g, 1);
  // At amount 1 nothing of the old 0.5 remains, so the samples are the bare generator sequence
  // from seed 1234 in row order, scaled by 1/32767. The test fails if the seed, the number of
  // draws or their order changes.
  fx::CrtRand r(1234);
  for (double x : v) EXPECT_DOUBLE_EQ(x, r.Next() * (1.0 / 32767));

  // Contrast, zoom and relief: the same map twice.
  Desc d;
  d.Grain(kA1, 0.7, 0.3, 0.2, 0.4, 0.6, 2);
  auto m1 = Raster8(d, 64, 48), m2 = Raster8(d, 64, 48);
  EXPECT_EQ(m1, m2);
  Desc plain;
  // Guards against the equality above holding just because the grain had no effect.
  EXPECT_NE(m1, Raster8(plain, 64, 48));
}

// FNV-1a over the rasterised bytes: the same bits natively and under Wine.
uint64_t Fnv(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  // The byte is mixed in before the multiplication, and the unsigned product wraps modulo 2^64, so
  // the result depends on the order of the bytes.
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Every shape, waves, tiling, mixing and every grain step.
Desc Showcase() {
  Desc d;
  // Leaf offsets below are written as 416 plus the place inside the shape block. The same place
  // can hold different fields by type: 416 + 80 takes a double for the radial and linear leaves
  // but an integer for the polygon.
  d.Mix(kRoot, 2, 0.4).Mix(kGroupA, 0, 0.5).Mix(kGroupB, 3, 0.6).I(kGroupB, 440, 1).F(kGroupA, 424, 1.5);
  d.F(kA1, 416 + 80, 20).I(kA1, 416 + 128, 2);  // radial with triangle waves
  d.I(kA2, 408, 1).F(kA2, 416 + 72, 0.7).F(kA2, 416 + 104, 10).I(kA2, 416 + 128, 3);
  d.I(kB1, 408, 2).F(kB1, 416 + 64, 2.2).F(kB1, 416 + 72, 0.3).F(kB1, 416 + 80, 5).I(kB1, 416 + 128, 4);
  d.I(kB2, 408, 3).I(kB2, 416 + 36, 5).F(kB2, 416 + 64, 0.2).F(kB2, 416 + 72, 0.1).I(kB2, 416 + 80, 1);
  // This leaf uses repeated tiles and the next one fitted tiles, so the fixed hashes cover both
  // ways of laying out a grid.
  d.Tiles(kB2, 3, 2, 0).Arrange(kB2, 14, 0.3).I(kB2, 72, 1).I(kB2, 100, 1);
  d.Tiles(kA2, 2, 3, 1).Arrange(kA2, 1, 0.5);
  d.Grain(kGroupB, 0.3, 0.4, 0.6, 0.3, 0.5, 1).Grain(kA1, 0.2, 0, 0, 0, 0, 0).Power(kRoot, 1.3);
  return d;
}

// Any change in a single sample of the showcase map alters these values, including a rounding
// difference that cannot be seen.
constexpr uint64_t kShowcaseHash8 = 2044512995168567630ull;
constexpr uint64_t kShowcaseHash12 = 17312216272480095041ull;

TEST(VkgRaster, ShowcaseBytesAreFixed) {
  Desc d = Showcase();
  auto m = Raster8(d, 97, 61, 1.2);
  // The step of 104 leaves 7 samples of padding per row. They start at 0 and are hashed too, so
  // writing beyond the width of 97 would change the 12-bit hash.
  std::vector<uint16_t> w(104 * 61);
  VkgRasterize12(97, 61, 104, &d.d, w.data(), 1.2);
  const uint64_t h8 = Fnv(m.data(), m.size());
  // The 16-bit samples are hashed as bytes in memory order, so the constant assumes a
  // little-endian machine.
  const uint64_t h12 = Fnv(reinterpret_cast<const uint8_t*>(w.data()), w.size() * 2);
  EXPECT_EQ(h8, kShowcaseHash8) << std::hex << h8;
  EXPECT_EQ(h12, kShowcaseHash12) << std::hex << h12;
}

TEST(VkgRaster, ThreadsGetTheSameGrain) {
  Desc d = Showcase();
  const auto expect = Raster8(d, 80, 60);
  std::vector<std::vector<uint8_t>> got(4);
  std::vector<std::thread> threads;
  // Each thread writes to its own element of got, which was sized beforehand so that the
  // references stay valid. Generator state shared between the threads would mix their draws and
  // change the bytes.
  for (auto& g : got) threads.emplace_back([&d, &g] { g = Raster8(d, 80, 60); });
  for (auto& t : threads) t.join();
  for (const auto& g : got) EXPECT_EQ(g, expect);
}

TEST(VkgRaster, HostileDescriptionsDrawSafely) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The fixed seed makes the random descriptions repeat, so a failing round can be reproduced.
  fx::CrtRand r(99);
  for (int round = 0; round < 40; ++round) {
    Desc d;
    for (auto& b : d.d.bytes) b = static_cast<uint8_t>(r.Next());
    // Random bytes rarely form a NaN, so it is put in by hand for a power and a mix.
    if (round % 3 == 0) d.F(kA1, 136, nan).F(kRoot, 416, nan).F(kA1, 416, 0);
    // These rounds are even and the loop below alters odd ones only, so the extreme tile counts
    // are kept.
    if (round % 4 == 0) d.Tiles(kRoot, 0x7FFFFFFF, -3, 1).Tiles(kGroupA, 7, 5, round & 1);
    for (int n = 0; n < 7; ++n)
      if (round % 2) d.I(n, 64, 1 + r.Next() % 5).I(n, 68, 1 + r.Next() % 5).I(n, 104, r.Next() % 40);
    // Every fifth round also passes an aspect of 0. The pixel values are not predictable, so only
    // the finished call and the buffer size are looked at.
    auto m = Raster8(d, 23, 17, round % 5 == 0 ? 0.0 : 1.0);
    EXPECT_EQ(m.size(), 23u * 17u);
  }
}

}  // namespace

namespace {

// Writes a few rasterised gradients as gray PNGs into the working folder (the
// build folder under ctest) to be looked at.
TEST(VkgRaster, SavesPicturesToLookAt) {
  Desc tiled = RampLeaf();
  tiled.Tiles(kA1, 4, 3, 1).Arrange(kA1, 11, 0.4).I(kA1, 80, 1).I(kA1, 92, 1);
  Desc poly;
  poly.I(kA1, 408, 3).I(kA1, 452, 6).F(kA1, 456, 3).F(kA1, 480, 0.3).Power(kA1, 1.0);
  const struct {
    const char* name;
    Desc d;
  } pictures[] = {{"vkg_builtin.png", Desc{}}, {"vkg_showcase.png", Showcase()}, {"vkg_tiled.png", tiled},
                  {"vkg_polygon.png", poly}};
  const int w = 320, h = 240;
  for (const auto& p : pictures) {
    auto m = Raster8(p.d, w, h);
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < m.size(); ++i) {
      // Equal blue, green and red give gray; the fourth byte makes the pixel opaque.
      bgra[4 * i] = bgra[4 * i + 1] = bgra[4 * i + 2] = m[i];
      bgra[4 * i + 3] = 255;
    }
    EXPECT_TRUE(fx::picture::WritePng(p.name, bgra.data(), w, h, w * 4)) << p.name;
  }
}

}  // namespace
