/*
 * Checks an effect that draws a border of chosen width along each edge of the frame, tints it and
 * can fade its alpha. Widths are stored as menu indexes, not pixels: index 5 means 6 pixels. Two
 * helpers tell whether a column or row differs from the source, and the tests probe just inside
 * and just outside the expected border. The rest covers the command that links the edges, colour
 * keys, and the level limit and split preview.
 */
#include "mapfx/effects/dizarozir.h"

#include <gtest/gtest.h>

#include "mapfx/core/params/keycurve.h"
#include "mapfx/effects/tests/effect_fixture.h"
#include "platform/base/le.h"

namespace fxeffects::test {
namespace {

using E = CFxJQ;

// Rows and columns where `out` differs from `a` (x < width for rows, y < height for columns).
bool ColumnChanged(const Pixels& a, const Pixels& out, int x, int y0, int y1) {
  // Looks at the three colour samples only, so a change in alpha goes unseen. y1 is excluded.
  // Callers choose the span so that borders on the top and bottom edges stay out of it.
  int changed = 0;
  for (int y = y0; y < y1; ++y)
    for (int c = 0; c < 3; ++c) changed += a.At(x, y, c) != out.At(x, y, c);
  return changed > 0;
}
bool RowChanged(const Pixels& a, const Pixels& out, int y, int x0, int x1) {
  int changed = 0;
  for (int x = x0; x < x1; ++x)
    for (int c = 0; c < 3; ++c) changed += a.At(x, y, c) != out.At(x, y, c);
  return changed > 0;
}

TEST(DizaRozir, AllWidthsZeroCopySourceA) {
  for (bool deep : {false, true}) {
    E e;
    // The full tint amount is set to show that it has no effect while there is no border to carry
    // it.
    SetValue(e, E::kAmount, 100);
    const Pixels a = Card(40, 30, deep);
    EXPECT_EQ(Render(e, a), a) << deep;
  }
}

TEST(DizaRozir, LinkedEdgesTakeTheLeftWidth) {
  E e;
  SetValue(e, E::kLink, 1);
  SetValue(e, E::kLeft, 5);  // 6 pixels; the other menus still say 0
  const Pixels a = Card(64, 48, false);
  const Pixels out = Render(e, a);
  // With 6 pixels on a width of 64, columns 0 to 5 and 58 to 63 belong to the border, and 6 and 57
  // are the first free ones. The rows work the same way: 48 - 6 = 42.
  for (int x : {0, 5, 58, 63}) EXPECT_TRUE(ColumnChanged(a, out, x, 6, 42)) << x;
  for (int x : {6, 57}) EXPECT_FALSE(ColumnChanged(a, out, x, 6, 42)) << x;
  for (int y : {0, 5, 42, 47}) EXPECT_TRUE(RowChanged(a, out, y, 6, 58)) << y;
  for (int y : {6, 41}) EXPECT_FALSE(RowChanged(a, out, y, 6, 58)) << y;

  // One field of 24 rows: 6 columns but 3 rows, top and bottom.
  RenderOptions field;
  // Field rows lie twice as far apart, so 6 / 2 = 3 rows are covered: 0 to 2 at the top and 21 to
  // 23 at the bottom. Columns are not halved.
  field.fieldFlags = 1;
  Pixels half = Render(e, a, field);
  EXPECT_TRUE(RowChanged(a, half, 2, 6, 58));
  EXPECT_FALSE(RowChanged(a, half, 3, 6, 58));
  EXPECT_TRUE(RowChanged(a, half, 21, 6, 58));
  EXPECT_FALSE(RowChanged(a, half, 20, 6, 58));
  EXPECT_TRUE(ColumnChanged(a, half, 5, 3, 21));
  EXPECT_FALSE(ColumnChanged(a, half, 6, 3, 21));
}

TEST(DizaRozir, EachEdgeByItself) {
  const Pixels a = Card(64, 48, false);
  // Relies on the four edge parameters having consecutive ids from kLeft to kBottom.
  for (int edge = E::kLeft; edge <= E::kBottom; ++edge) {
    E e;
    SetValue(e, edge, 5);  // 6 pixels
    const Pixels out = Render(e, a);
    // Columns 2 and 61 lie inside a 6 pixel border. The spans start and end 8 pixels from the
    // edges, so a border on a neighbouring edge cannot reach them.
    EXPECT_EQ(ColumnChanged(a, out, 2, 8, 40), edge == E::kLeft) << edge;
    EXPECT_EQ(ColumnChanged(a, out, 61, 8, 40), edge == E::kRight) << edge;
    EXPECT_EQ(RowChanged(a, out, 2, 8, 56), edge == E::kTop) << edge;
    EXPECT_EQ(RowChanged(a, out, 45, 8, 56), edge == E::kBottom) << edge;
  }
}

TEST(DizaRozir, StoredIndexesAreHeldToTheTable) {
  const Pixels a = Card(150, 150, false);
  E wide, widest, negative;
  SetValue(wide, E::kLeft, 13);
  SetValue(widest, E::kLeft, 1000);
  SetValue(negative, E::kLeft, -7);
  // An index above the table acts as 13 and a negative one as 0, which is no border.
  EXPECT_EQ(Render(widest, a), Render(wide, a));
  EXPECT_EQ(Render(negative, a), a);
  const Pixels out = Render(wide, a);  // 64 pixels, held to the border limit of 63
  EXPECT_TRUE(ColumnChanged(a, out, 62, 0, 150));
  EXPECT_FALSE(ColumnChanged(a, out, 63, 63, 87));
}

TEST(DizaRozir, LinkCommandsCopyOneEdgeIntoTheOthers) {
  E e;
  SetValue(e, E::kLeft, 7);
  SetValue(e, E::kRight, 3);
  // The command counts as handled even when the link is off, so the return value does not tell
  // whether anything was copied.
  EXPECT_EQ(e.OnControlCommand(5), 1);  // link off: nothing copied
  EXPECT_EQ(GetInt(e, E::kTop), 0);
  SetValue(e, E::kLink, 1);
  EXPECT_EQ(e.OnControlCommand(5), 1);  // the link box: the left width at once
  for (int id : {2, 3, 4}) EXPECT_EQ(GetInt(e, id), 7) << id;
  SetValue(e, E::kRight, 2);
  // Command 3 takes the right width as its source, so the others change from 7 to 2.
  EXPECT_EQ(e.OnControlCommand(3), 1);
  for (int id : {1, 2, 4}) EXPECT_EQ(GetInt(e, id), 2) << id;
  EXPECT_EQ(e.OnControlCommand(6), 0);
  EXPECT_EQ(e.OnControlCommand(0), 0);
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(e.HandlesParamChange(id), 1);
  EXPECT_EQ(e.HandlesParamChange(6), 0);
}

TEST(DizaRozir, ColourInTheChoosersOrderTintsRed) {
  E e;
  SetValue(e, E::kLeft, 4);
  SetValue(e, E::kAmount, 100);
  // The chooser keeps red in the lowest byte while the frame stores blue first. Without the swap
  // the tint would show up in channel 0.
  SetValue(e, E::kColour, 0x000000FF);  // red in the low byte
  const Pixels a = Card(40, 30, false);
  const Pixels out = Render(e, a);
  for (int y = 0; y < 30; ++y) {
    EXPECT_GE(out.At(0, y, 2), 254) << y;  // channel 2 is red in the frame
    EXPECT_EQ(out.At(0, y, 0), 0) << y;
    EXPECT_EQ(out.At(0, y, 3), 255);
  }
}

TEST(DizaRozir, LowerClipsFadeAlphaWithoutTint) {
  for (bool deep : {false, true}) {
    // Both effects share width and colour, so their colour samples must agree and any difference
    // in alpha comes from the fade alone.
    E faded, plain;  // plain: neither tint nor fade
    for (E* e : {&faded, &plain}) {
      SetValue(*e, E::kLeft, 6);
      SetValue(*e, E::kColour, 0x00FFFFFF);
    }
    SetValue(faded, E::kLower, 1);
    SetValue(faded, E::kAmount, 100);
    const Pixels a = Card(48, 32, deep);
    const Pixels out = Render(faded, a), reference = Render(plain, a);
    for (int y = 0; y < 32; ++y) {
      // The outer edge is transparent (16-bit alpha keeps 1/256 of itself, below one 8-bit step).
      EXPECT_EQ(out.At(0, y, 3) >> (deep ? 8 : 0), 0) << y;
      EXPECT_EQ(out.At(30, y, 3), deep ? 65535 : 255);
      for (int c = 0; c < 3; ++c) EXPECT_EQ(out.At(0, y, c), reference.At(0, y, c)) << y;
    }
    // Column 7 is still within the border, so its alpha has to lie above that of the outer edge.
    EXPECT_GT(out.At(7, 10, 3), out.At(0, 10, 3));  // the ramp toward the inside
  }
}

TEST(DizaRozir, ColourKeysInterpolateByteWise) {
  E e;
  const uint8_t black[4] = {0, 0, 0, 0}, white[4] = {0xFF, 0xFF, 0xFF, 0};
  uint8_t out[4] = {1, 1, 1, 1};
  // A straight segment eases 0.5 to 0.5: l = 128, (255 x 128) >> 8 = 127.
  ASSERT_NEAR(EvalKeyCurveValue(0.5, 0, kFxInterpStraight, 1, kFxInterpStraight), 0.5, 1e-9);
  EXPECT_EQ(e.InterpolateSpecial(7, 0.5, black, kFxInterpStraight, white, kFxInterpStraight, out), 1);
  EXPECT_EQ(fx::le::U32(out), 0x007F7F7Fu);
  // The weight has to reach 256 at the end: 255 x 256 >> 8 = 255, whereas a weight of 255 would
  // stop at 254.
  EXPECT_EQ(e.InterpolateSpecial(7, 1.0, black, kFxInterpStraight, white, kFxInterpStraight, out), 1);
  EXPECT_EQ(fx::le::U32(out), 0x00FFFFFFu);  // l = 256
  uint8_t untouched[4] = {9, 9, 9, 9};
  // Another parameter id or a missing key value returns 0 and leaves the output bytes alone.
  EXPECT_EQ(e.InterpolateSpecial(8, 0.5, black, 0, white, 0, untouched), 0);
  EXPECT_EQ(e.InterpolateSpecial(7, 0.5, nullptr, 0, white, 0, untouched), 0);
  EXPECT_EQ(untouched[0], 9);
  // Through the key machinery.
  SetValue(e, E::kColour, 0);
  // Only the end key is added by hand. The halfway value 7F shows that the static 0 set before it
  // serves as the start.
  AddKey(e, E::kColour, 1.0, 0x00FFFFFF);
  uint8_t v[4];
  ASSERT_TRUE(e.GetParamValue(E::kColour, 0.5, v));
  EXPECT_EQ(fx::le::U32(v), 0x007F7F7Fu);
}

TEST(DizaRozir, CommonTailLimitsColoursAndSplitsThePreview) {
  E e;
  SetValue(e, 11, 1);  // "CCIR Levels"
  Pixels a = Card(20, 10, false);
  // Puts one sample below 16, one above 240 and one odd alpha value into the card, so both limits
  // and the exemption of alpha are checked at known places.
  a.Set(3, 3, 0, 2);
  a.Set(4, 4, 2, 253);
  a.Set(5, 5, 3, 7);
  const Pixels limited = Render(e, a);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      for (int c = 0; c < 3; ++c) {
        EXPECT_GE(limited.At(x, y, c), 16);
        EXPECT_LE(limited.At(x, y, c), 240);
      }
  EXPECT_EQ(limited.At(3, 3, 0), 16);
  EXPECT_EQ(limited.At(4, 4, 2), 240);
  EXPECT_EQ(limited.At(5, 5, 3), 7);  // alpha as it was

  SetValue(e, 11, 0);
  SetValue(e, 12, 1);  // "Output": the left half shows source A only with host flags set
  RenderOptions host;
  host.hostFlags = 0x100;
  SetValue(e, E::kLeft, 9);
  // The same settings are rendered twice and only the host flags differ. Column 19 lies in the
  // right half and must match, while column 0 must show the source instead of the border.
  const Pixels bordered = Render(e, a), split = Render(e, a, host);
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(split.At(19, y, 1), bordered.At(19, y, 1));
    for (int c = 0; c < 4; ++c) EXPECT_LE(std::abs(split.At(0, y, c) - a.At(0, y, c)), 1) << y;  // (A + 255 B) >> 8
  }
}

}  // namespace
}  // namespace fxeffects::test
