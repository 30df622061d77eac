/*
 * Pins down the parameter block in three respects: its byte layout when stored, how two key blocks
 * blend, and how out-of-range values are brought back. The tests start mostly from
 * DefaultLensParams and change a few fields, so a changed default can fail several of them at
 * once. Where a whole block must match, memcmp is used, which compares padding and the exact bits
 * of each double as well as the field values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "lens/lens_params.h"
#include "platform/base/le.h"

namespace fx::lens {
namespace {

// The offsets are the stored format, so moving a field breaks blocks already saved. The gaps are
// alignment padding: the byte at 4 is followed by three so that the next int starts at 8, and the
// int at 72 by four so that the next double starts at a multiple of 8.
TEST(LensParams, DefaultBlockBytes) {
  uint8_t b[kLensParamsSize];
  LensParamsToBytes(DefaultLensParams(), b);
  EXPECT_EQ(le::I32(b + 0), 0);
  EXPECT_EQ(b[4], 0);
  EXPECT_EQ(le::I32(b + 8), 1);
  EXPECT_EQ(le::F64(b + 16), 0.5);
  EXPECT_EQ(le::F64(b + 56), 0.5);
  EXPECT_EQ(le::I32(b + 72), 5);
  EXPECT_EQ(le::F64(b + 88), 1000);
  EXPECT_EQ(le::F64(b + 112), 0.5);
  EXPECT_EQ(le::F64(b + 208), -10);
  EXPECT_EQ(le::F64(b + 216), -1);
  EXPECT_EQ(le::F64(b + 224), 20);
  EXPECT_EQ(le::U32(b + 232), 0x00808080u);
  EXPECT_EQ(le::F64(b + 240), 35);
  EXPECT_EQ(le::F64(b + 248), 75);
  EXPECT_EQ(le::U32(b + 280), 0x00FFFFFFu);
  EXPECT_EQ(le::I32(b + 284), 1);
  EXPECT_EQ(le::F64(b + 288), 45);
  EXPECT_EQ(le::F64(b + 304), 0.5);
  EXPECT_EQ(le::U32(b + 312), 0x00FFFFFFu);
  EXPECT_EQ(le::I32(b + 316), 2);
  for (int pad : {5, 6, 7, 12, 13, 14, 15, 76, 77, 78, 79, 236, 237, 238, 239}) EXPECT_EQ(b[pad], 0) << pad;
}

TEST(LensParams, BytesRoundTripExactly) {
  std::mt19937 rng(7);
  for (int n = 0; n < 20; ++n) {
    uint8_t in[kLensParamsSize], out[kLensParamsSize];
    // Random bytes put arbitrary values into padding and bit patterns such as NaN into doubles;
    // all must come back unchanged. The fixed seed makes a failure repeatable.
    for (uint8_t& v : in) v = static_cast<uint8_t>(rng());
    LensParamsToBytes(LensParamsFromBytes(in), out);
    EXPECT_EQ(std::memcmp(in, out, kLensParamsSize), 0);
  }
}

TEST(LensParams, PresetsAreTheDefaultBlockWithTheirShape) {
  // Shape ids have gaps, so a preset's position is not its id: position 12 holds id 20.
  const int32_t ids[kLensPresetCount] = {0, 1, 2, 3, 4, 5, 6, 8, 11, 15, 17, 18, 20, 21};
  const tLENSPARAMS* blocks = LensPresetBlocks();
  for (int i = 0; i < kLensPresetCount; ++i) {
    EXPECT_EQ(kLensPresets[i].stringId, kLensFirstPresetString + i);
    EXPECT_EQ(kLensPresets[i].shapeId, ids[i]);
    tLENSPARAMS expect = DefaultLensParams();
    expect.shapeId = ids[i];
    EXPECT_EQ(std::memcmp(&blocks[i], &expect, sizeof expect), 0) << i;
  }
  EXPECT_STREQ(kLensPresets[0].name, "(Default)");
  EXPECT_STREQ(kLensPresets[12].name, "Hexoctahedron");
}

tLENSPARAMS KeyB() {
  tLENSPARAMS b = DefaultLensParams();
  b.shapeId = 8;
  b.cutAlpha = 1;
  b.antialias = 0;
  b.highlightMode = 4;
  b.solidStyle = 1;
  b.vertexCount = 25;
  b.centerX = 0.9;
  b.reservedC = 4;
  b.glassColor = 0x00FFFFFF;
  b.lightColor = 0x00000000;
  b.reservedColor = 0x00102030;
  return b;
}

TEST(LensParams, InterpolationOutsideTheUnitRangeClamps) {
  const tLENSPARAMS a = DefaultLensParams(), b = KeyB();
  tLENSPARAMS out{};
  InterpolateProps(out, a, b, -0.5);
  EXPECT_EQ(std::memcmp(&out, &a, sizeof a), 0);
  InterpolateProps(out, a, b, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(std::memcmp(&out, &a, sizeof a), 0);
  InterpolateProps(out, a, b, 2);
  EXPECT_EQ(out.vertexCount, 25);
  EXPECT_EQ(out.glassColor, 0x00FFFFFFu);
  EXPECT_EQ(out.lightColor, 0u);
  EXPECT_EQ(out.reservedColor, 0x00102030u);
  // Spelled as the blend formula with t = 1, since a + (b - a) can differ from b in the last bit.
  EXPECT_EQ(out.centerX, a.centerX + (b.centerX - a.centerX) * 1);
  EXPECT_EQ(out.shapeId, 0);  // integers always from key A
}

TEST(LensParams, InterpolationFields) {
  tLENSPARAMS a = DefaultLensParams(), b = KeyB();
  a.shapeId = 1;
  tLENSPARAMS out;
  // The fill pattern makes any byte the call leaves alone recognisable afterwards.
  std::memset(&out, 0xAB, sizeof out);
  InterpolateProps(out, a, b, 0.9);
  EXPECT_EQ(out.shapeId, 1);
  EXPECT_EQ(out.cutAlpha, 0);
  EXPECT_EQ(out.antialias, 1);
  EXPECT_EQ(out.highlightMode, 1);
  EXPECT_EQ(out.solidStyle, 2);
  EXPECT_EQ(out.reservedC, 0 + 4 * 0.9);
  for (uint8_t v : out.pad5) EXPECT_EQ(v, 0xAB);  // padding is not written
  for (uint8_t v : out.pad236) EXPECT_EQ(v, 0xAB);

  struct Case { int32_t a, b; double t; int32_t want; };
  // The vertex count is the integer that does blend, and the fraction is dropped: 3 + 22 * 0.5 =
  // 14, while 5 + 0.99 stays 5.
  for (const Case& c : {Case{3, 25, 0.5, 14}, Case{25, 3, 0.5, 14}, Case{5, 6, 0.99, 5}}) {
    a.vertexCount = c.a;
    b.vertexCount = c.b;
    InterpolateProps(out, a, b, c.t);
    EXPECT_EQ(out.vertexCount, c.want) << c.a << " " << c.b;
  }
  // Colours blend channel by channel and truncate: 255 * 0.5 = 127.5 gives 0x7F. The top byte is
  // cleared even when both keys carry it.
  a.glassColor = 0;
  b.glassColor = 0x00FFFFFF;
  a.lightColor = 0xFF000000;  // a stray top byte
  b.lightColor = 0xFF000000;
  InterpolateProps(out, a, b, 0.5);
  EXPECT_EQ(out.glassColor, 0x007F7F7Fu);
  EXPECT_EQ(out.lightColor, 0u);
}

TEST(LensParams, SanitisedCopyKeepsThePageRanges) {
  tLENSPARAMS raw = DefaultLensParams();
  // Finite values go to the nearest limit, while NaN and infinities take the field's default. Ids
  // and modes such as 99 and 260 pass through unchanged, so code that uses them must cope with
  // unknown values.
  raw.sizeX = 1e300;
  raw.sizeY = std::numeric_limits<double>::quiet_NaN();
  raw.centerX = std::numeric_limits<double>::infinity();
  raw.refraction = -1e9;
  raw.aberration = -3;
  raw.lightElevation = 400;
  raw.vertexCount = -7;
  raw.ringWidth = 2;
  raw.cutAlpha = 200;
  raw.shapeId = 99;
  raw.antialias = 3;
  raw.highlightMode = 260;
  raw.reservedE = -std::numeric_limits<double>::infinity();
  const tLENSPARAMS before = raw;
  const tLENSPARAMS s = SanitizeLensParams(raw);
  EXPECT_EQ(std::memcmp(&raw, &before, sizeof raw), 0);
  EXPECT_EQ(s.sizeX, 7);
  EXPECT_EQ(s.sizeY, 7 / 3.0);  // the default 0.5 brought to a third of sizeX
  EXPECT_EQ(s.centerX, 0.5);
  EXPECT_EQ(s.refraction, -100);
  EXPECT_EQ(s.aberration, 0);
  EXPECT_EQ(s.lightElevation, 90);
  EXPECT_EQ(s.vertexCount, 3);
  EXPECT_EQ(s.ringWidth, 1);
  EXPECT_EQ(s.cutAlpha, 1);
  EXPECT_EQ(s.shapeId, 99);
  EXPECT_EQ(s.antialias, 3);
  EXPECT_EQ(s.highlightMode, 260);
  EXPECT_EQ(s.reservedE, 45);
  raw.vertexCount = 1000;
  raw.sizeX = 0.001;
  // sizeX is first raised to 0.01, then sizeY is cut to three times that.
  raw.sizeY = 0.5;
  EXPECT_EQ(SanitizeLensParams(raw).vertexCount, 25);
  EXPECT_EQ(SanitizeLensParams(raw).sizeX, 0.01);
  EXPECT_EQ(SanitizeLensParams(raw).sizeY, 0.01 * 3);
  const tLENSPARAMS d = DefaultLensParams();
  const tLENSPARAMS sd = SanitizeLensParams(d);
  EXPECT_EQ(std::memcmp(&d, &sd, sizeof d), 0);
}

}  // namespace
}  // namespace fx::lens
