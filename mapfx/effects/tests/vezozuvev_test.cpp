/*
 * Checks an effect that displaces and lights a picture, by comparing whole renders with each other
 * rather than with stored values. Several tests set up two effect objects that should agree or
 * differ, render the same card through both and compare the pictures. Where the source itself is
 * the expected result, stages are switched off or the trimmed edges are left out of the
 * comparison.
 */
#include "mapfx/effects/vezozuvev.h"

#include <gtest/gtest.h>

#include <vector>

#include "mapfx/effects/tests/effect_fixture.h"

namespace fxeffects::test {
namespace {

using E = CFxXY;

// Whether the pixels at least `margin` columns and `rows` rows inside the edges are equal.
bool InnerEqual(const Pixels& a, const Pixels& b, int margin, int rows) {
  // Margins of 0 compare the whole picture, and alpha counts as well as the colours.
  for (int y = rows; y < a.height - rows; ++y)
    for (int x = margin; x < a.width - margin; ++x)
      for (int c = 0; c < 4; ++c)
        if (a.At(x, y, c) != b.At(x, y, c)) return false;
  return true;
}

TEST(VezozUvev, DefaultsRunTheShineOnly) {
  const Pixels a = Card(64, 48, false);
  E e;
  const Pixels lit = Render(e, a);
  EXPECT_FALSE(InnerEqual(lit, a, 2, 2));
  // Depth and light 2 stay at 0: raising either changes the picture.
  E displaced;
  SetValue(displaced, E::kDepth, 40);
  EXPECT_NE(Render(displaced, a), lit);
  E second;
  SetValue(second, E::kLight2, 60);
  EXPECT_NE(Render(second, a), lit);
}

TEST(VezozUvev, AllStagesOffCopyTheTrimmedSource) {
  struct Case {
    int trim, fieldFlags, margin, rows;  // a trim beyond 4 is held to 4
  } cases[] = {{0, 3, 0, 0}, {2, 3, 2, 2}, {4, 3, 4, 4}, {9, 3, 4, 4}};
  for (bool deep : {false, true})
    for (const Case& c : cases) {
      E e;
      SetValue(e, E::kIntensity, 0);
      SetValue(e, E::kTrim, c.trim);
      SetValue(e, E::kCcir, 1);     // neither the colour limit
      SetValue(e, E::kCompare, 1);  // nor the split applies
      Pixels a = Card(40, 30, deep);
      a.Set(20, 15, 0, 0);  // below 16
      RenderOptions o;
      o.fieldFlags = c.fieldFlags;
      o.hostFlags = 1;
      const Pixels out = Render(e, a, o);
      EXPECT_TRUE(InnerEqual(out, a, c.margin, c.rows)) << c.trim << " deep " << deep;
      if (c.trim == 0) {
        EXPECT_EQ(out, a) << deep;
      } else {
        EXPECT_NE(out, a) << c.trim << " deep " << deep;
        // One ring further out must already differ, so the trim is exactly as wide as stated: a
        // setting of 9 has to stop at 4, neither earlier nor later.
        EXPECT_FALSE(InnerEqual(out, a, c.margin - 1, c.rows - 1)) << c.trim;
      }
    }
}

TEST(VezozUvev, LowerFieldFirstNegatesTheLightAngle) {
  const Pixels a = Card(48, 36, false);
  E lower, negated;
  RenderOptions o;
  o.lowerFieldFirst = 1;
  // The other effect keeps its default angle, so the match also ties that default to 225, up to
  // whole turns.
  SetValue(negated, E::kLight, -225);
  RenderOptions upper;
  EXPECT_EQ(Render(lower, a, o), Render(negated, a, upper));
  E plain;
  EXPECT_NE(Render(plain, a), Render(lower, a, o));
}

TEST(VezozUvev, InvertedLightTwoIsTheOppositeAngle) {
  const Pixels a = Card(48, 36, false);
  for (double angle : {225.0, 30.0}) {
    E inverted, turned;
    for (E* e : {&inverted, &turned}) {
      // With the first light at intensity 0, light 2 is what the two renders compare. The case 225
      // + 180 = 405 also takes the angle past a full turn.
      SetValue(*e, E::kIntensity, 0);
      SetValue(*e, E::kLight2, 70);
      SetValue(*e, E::kCombine, 1);
    }
    SetValue(inverted, E::kInvert2, 1);
    SetValue(inverted, E::kLight, angle);
    SetValue(turned, E::kLight, angle + 180);
    EXPECT_EQ(Render(inverted, a), Render(turned, a)) << angle;
  }
}

TEST(VezozUvev, AlphaMaskKeepsTransparentPixels) {
  for (bool deep : {false, true}) {
    Pixels a = Card(40, 30, deep);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 20; ++x) a.Set(x, y, 3, 0);  // left half transparent
    E masked, plain;
    for (E* e : {&masked, &plain}) {
      SetValue(*e, E::kLight2, 60);
      SetValue(*e, E::kDepth, 30);
    }
    SetValue(masked, E::kAlphaMask, 1);
    const Pixels out = Render(masked, a), all = Render(plain, a);
    int kept = 0, changedRight = 0;
    for (int y = 2; y < 28; ++y)
      for (int x = 2; x < 40 - 2; ++x) {
        bool same = true;
        for (int c = 0; c < 3; ++c) same = same && out.At(x, y, c) == a.At(x, y, c);
        // Columns 18 to 22 around the seam belong to neither count, since pixels there may draw on
        // both halves.
        if (x < 18) kept += same;
        if (x > 22) changedRight += !same;
      }
    // Columns 2 to 17 and rows 2 to 27 make 16 x 26 pixels, and each must keep its three colours.
    EXPECT_EQ(kept, 16 * 26) << deep;
    EXPECT_GT(changedRight, 0) << deep;
    EXPECT_NE(out, all) << deep;
  }
}

TEST(VezozUvev, EachCombinationItsOwnAndOthersKeepTheSource) {
  const Pixels a = Card(40, 30, false);
  std::vector<Pixels> outs;
  for (int mode : {0, 1, 2, 3, -1}) {
    E e;
    SetValue(e, E::kCombine, mode);
    // A trim would replace edge pixels, so it is off for the exact comparison with the source
    // under modes 3 and -1.
    SetValue(e, E::kTrim, 0);
    outs.push_back(Render(e, a));
  }
  EXPECT_NE(outs[0], outs[1]);
  EXPECT_NE(outs[0], outs[2]);
  EXPECT_NE(outs[1], outs[2]);
  EXPECT_EQ(outs[3], a);
  EXPECT_EQ(outs[4], a);
}

}  // namespace
}  // namespace fxeffects::test
