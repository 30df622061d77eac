/*
 * Checks the gradient against exact colour words computed by hand from tables of two to five
 * stops. The tests load stops, set flags or the legal range where needed, then query or edit.
 * Because edits build on one another within a test, the order of the lines matters. Failed calls
 * are checked as closely as successful ones.
 */
#include "mapfx/core/vesker/gradient.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CFxColorGradient BlackToWhite() {
  FxGradientStop s[2] = {{0.0f, 0xFF000000u}, {1.0f, 0xFFFFFFFFu}};
  CFxColorGradient g;
  EXPECT_EQ(g.SetStops(s, 2), 1);
  return g;
}

// Weights are out of 256 but stop at 255, so white comes out as 0xFE: 255 * 255 >> 8 = 254. Level
// 128 gives 255 * 128 >> 8 = 127. Alpha stays 0xFF since both ends are equal, and levels outside
// 0..255 act as the nearest end.
TEST(ColorGradient, InterpolatesWithTruncatedWeights) {
  CFxColorGradient g = BlackToWhite();
  struct Case { int level; uint32_t color; } cases[] = {
      {0, 0xFF000000u}, {255, 0xFFFEFEFEu}, {128, 0xFF7F7F7Fu}, {-5, 0xFF000000u}, {300, 0xFFFEFEFEu}};
  for (auto c : cases) EXPECT_EQ(g.GetColor(c.level), c.color) << c.level;
  EXPECT_EQ(g.GetRed(128), 0x7F);
  EXPECT_EQ(g.GetAlpha(128), 0xFF);
}

TEST(ColorGradient, LegalRangeLimitsColourNotAlpha) {
  FxGradientStop s[2] = {{0.0f, 0x80000000u}, {1.0f, 0x80FFFFFFu}};
  CFxColorGradient g;
  g.SetStops(s, 2);
  g.SetLegalRange(1);
  EXPECT_EQ(g.GetColor(0), 0x80101010u);
  // Interpolation reaches 254, limited to 238.
  EXPECT_EQ(g.GetColor(255), 0x80EEEEEEu);
}

TEST(ColorGradient, TooFewOrTooManyStopsGiveNoGradient) {
  CFxColorGradient g = BlackToWhite();
  std::vector<FxGradientStop> many(33, FxGradientStop{0.5f, 0xFFFFFFFFu});
  // One stop over the limit. The failed call also drops the black-to-white stops loaded before it,
  // so the queries that follow answer 0.
  EXPECT_EQ(g.SetStops(many.data(), 33), 0);
  EXPECT_EQ(g.GetColor(100), 0u);
  EXPECT_EQ(g.GetColorStopCount(), 0);
  EXPECT_EQ(g.SetStops(many.data(), 1), 0);
  EXPECT_EQ(g.GetColor(0), 0u);
  EXPECT_EQ(g.SetStops(nullptr, 2), 0);

  FxGradientStop three[3] = {{0, 0xFF000000u}, {0.5f, 0xFF00FF00u}, {1, 0xFFFFFFFFu}};
  g.SetStops(three, 3);
  // Three stops are enough for a plain gradient but not for opacity mode, which needs four.
  // Queries then answer 0, yet the stored stops can still be copied out.
  g.SetFlags(1);
  EXPECT_EQ(g.GetColor(10), 0u);
  EXPECT_EQ(g.GetColorStopCount(), 0);
  EXPECT_EQ(g.GetOpacityStopCount(), 0);
  FxGradientStop out[3];
  EXPECT_EQ(g.GetStops(out, 4), 0);
  EXPECT_EQ(g.GetStops(out, 3), 1);
}

TEST(ColorGradient, OpacityModeRampsAlphaSeparately) {
  // Colour stops 0, 1, 2 (black, grey, white); inner opacity stops at 0.25 (alpha 0) and 0.75 (alpha 255).
  FxGradientStop s[5] = {{0, 0xFF000000u}, {0.5f, 0x00808080u}, {1, 0x40FFFFFFu}, {0.25f, 0x00000000u},
                         {0.75f, 0xFF000000u}};
  CFxColorGradient g;
  g.SetStops(s, 5);
  // Only the low 16 bits of the flags are kept, so this equals 1, opacity mode.
  g.SetFlags(0x10001);
  EXPECT_EQ(g.GetColorStopCount(), 3);
  EXPECT_EQ(g.GetOpacityStopCount(), 4);
  EXPECT_EQ(g.GetOpacityStopPosition(0), 0.0f);
  EXPECT_EQ(g.GetOpacityStopPosition(1), 0.25f);
  EXPECT_EQ(g.GetOpacityStopPosition(3), 1.0f);
  EXPECT_EQ(g.GetOpacityStopValue(3), 0x40FFFFFFu);
  EXPECT_EQ(g.GetColor(0) >> 24, 0xFFu);  // a0
  // Level 255: t = 1 >= p2, w = 255 mixes a3 = 0x40 over a2 = 255: (64*255 + 255*1) >> 8 = 64.
  EXPECT_EQ(g.GetColor(255) >> 24, 64u);
  EXPECT_EQ(g.IsUniformOpacity(), 0);
  // With five stops, index 4 is past the four opacity stops but inside the array: accepted without
  // effect. Index 5 is outside and refused.
  EXPECT_EQ(g.SetOpacityStopValue(4, 0), 1);
  EXPECT_EQ(g.SetOpacityStopValue(5, 0), 0);
  // Just the alpha byte, 0x12, is taken; the carrier's colour bits stay 0. The colour setter below
  // does the reverse and keeps alpha 0x00.
  EXPECT_EQ(g.SetOpacityStopValue(2, 0x12345678u), 1);
  EXPECT_EQ(g.GetOpacityStopValue(2), 0x12000000u);
  EXPECT_EQ(g.SetColorStopColor(1, 0xAA112233u), 1);
  EXPECT_EQ(g.GetColorStopColor(1), 0x00112233u);
  // Entry 3 holds an inner opacity stop, so it isn't a colour stop.
  EXPECT_EQ(g.SetColorStopColor(3, 0), 0);
}

TEST(ColorGradient, MovesKeepInnerStopsApart) {
  FxGradientStop s[4] = {{0, 0xFF000000u}, {0.3f, 0xFF0000FFu}, {0.6f, 0xFF00FF00u}, {1, 0xFFFFFFFFu}};
  CFxColorGradient g;
  g.SetStops(s, 4);
  // The first and last stops are fixed; a refused move leaves the position as it was.
  EXPECT_EQ(g.MoveColorStop(0, 0.5f), 0);
  EXPECT_EQ(g.MoveColorStop(3, 0.5f), 0);
  EXPECT_EQ(g.GetColorStopPosition(0), 0.0f);
  EXPECT_EQ(g.MoveColorStop(1, 0.0f), 1);
  EXPECT_FLOAT_EQ(g.GetColorStopPosition(1), 1.0f / 32);
  // Moves right up to the outer stop at 1 and is held 1/32 short of it.
  EXPECT_EQ(g.MoveColorStop(2, 0.99f), 1);
  EXPECT_FLOAT_EQ(g.GetColorStopPosition(2), 1 - 1.0f / 32);
  // Neighbours 1/16 apart or closer: midway.
  FxGradientStop t[3] = {{0, 0}, {0.02f, 0}, {0.0625f, 0}};
  g.SetStops(t, 3);
  EXPECT_EQ(g.MoveColorStop(1, 0.0f), 1);
  EXPECT_FLOAT_EQ(g.GetColorStopPosition(1), 0.03125f);
  // Closer than 1/16: midway from either side, where 1/32 from a neighbour would cross the other.
  FxGradientStop u[3] = {{0.2f, 0}, {0.22f, 0}, {0.25f, 0}};
  // 0.2 trips the lower limit and 1.0 the upper one; both must end at 0.2 + 0.05 / 2 = 0.225. The
  // stops are reloaded so that both moves start alike.
  for (float x : {0.2f, 1.0f}) {
    g.SetStops(u, 3);
    EXPECT_EQ(g.MoveColorStop(1, x), 1);
    EXPECT_FLOAT_EQ(g.GetColorStopPosition(1), 0.225f) << x;
  }
}

TEST(ColorGradient, MovesOpacityStopsInOpacityModeOnly) {
  FxGradientStop s[4] = {{0, 0xFF000000u}, {1, 0xFFFFFFFFu}, {0.4f, 0}, {0.6f, 0}};
  CFxColorGradient g;
  g.SetStops(s, 4);
  // The flags are still 0 here, so there are no separate opacity stops to move.
  EXPECT_EQ(g.MoveOpacityStop(1, 0.1f), 0);
  g.SetFlags(1);
  // Opacity stop 3 is an outer one, pinned to 1.
  EXPECT_EQ(g.MoveOpacityStop(3, 0.1f), 0);
  EXPECT_EQ(g.MoveOpacityStop(1, 0.0f), 1);
  EXPECT_FLOAT_EQ(g.GetOpacityStopPosition(1), 1.0f / 32);
  EXPECT_EQ(g.MoveOpacityStop(1, 0.7f), 1);
  EXPECT_FLOAT_EQ(g.GetOpacityStopPosition(1), 0.6f - 1.0f / 32);
  // The first inner stop now sits at 0.56875, which leaves ample room, so the limit is 1 - 1/32.
  EXPECT_EQ(g.MoveOpacityStop(2, 1.0f), 1);
  EXPECT_FLOAT_EQ(g.GetOpacityStopPosition(2), 0.96875f);
}

}  // namespace
