/*
 * Pins the pixel boxes that the layout functions compute from a control's size, its flags and its
 * label or picture settings. Boxes are x, y, width, height relative to the control, and an empty
 * optional means that child is not moved. In the plain label layouts bit 0 of the flags swaps the
 * two sides and bit 1 stacks them in halves.
 */
#include <gtest/gtest.h>

#include "mapwipe/controls/layouts.h"

namespace mapwipe {
namespace {

TEST(OptionLayout, OneRowPlacesTheBoxBesideTheLabel) {
  // The box takes 16 of the 100 pixels, which leaves 84 for the label. Flag 1 puts the box on the
  // left, 0 on the right.
  const OptionLayout left = LayOutOption(100, 12, 1, true, false);
  EXPECT_EQ(left.check, (ChildBox{0, 0, 16, 16}));
  EXPECT_EQ(left.picture, (ChildBox{0, 0, 16, 16}));
  EXPECT_EQ(left.label, (ChildBox{16, 0, 84, 12}));
  const OptionLayout right = LayOutOption(100, 12, 0, true, false);
  EXPECT_EQ(right.label, (ChildBox{0, 0, 84, 12}));
  EXPECT_EQ(right.check, (ChildBox{84, 0, 16, 16}));
}

TEST(OptionLayout, NarrowTwoRowsAndPictures) {
  // 16 wide or less with a label: nothing moves, but pictures still park the box.
  const OptionLayout narrow = LayOutOption(16, 12, 1, true, false);
  EXPECT_FALSE(narrow.check || narrow.label || narrow.picture);
  // The box is parked at the control's lower right corner (16, 12), one pixel in size.
  const OptionLayout parked = LayOutOption(16, 12, 1, true, true);
  EXPECT_EQ(parked.check, (ChildBox{16, 12, 1, 1}));
  EXPECT_FALSE(parked.label);
  EXPECT_TRUE(parked.pictureShown);
  // Two rows, label on top: the box reaches below the control (h + 128).
  const OptionLayout rows = LayOutOption(60, 30, 2, true, false);
  EXPECT_EQ(rows.label, (ChildBox{0, 0, 60, 15}));
  EXPECT_EQ(rows.check, (ChildBox{0, 15, 60, 158}));
  const OptionLayout bare = LayOutOption(60, 30, 1, false, false);
  EXPECT_TRUE(bare.labelHidden);
  EXPECT_EQ(bare.check, (ChildBox{0, 0, 60, 30}));
}

TEST(MenuButton, CaptionIsRightAlignedOnlyOnceTheRectangleIsSet) {
  // 60 - 30 - 2 = 28: the text ends two pixels short of the right edge.
  EXPECT_EQ(MenuButtonCaptionX({0, 0, 60, 20}, 30), 28);
  EXPECT_EQ(MenuButtonCaptionX({0, 0, 0, 0}, 30), std::nullopt);
}

TEST(ComboLayout, LabelWidthRules) {
  // A label width of 0 splits the row evenly. The list height is the control's plus 128, so 12
  // gives 140, and it does not shrink when stacked.
  struct Case {
    int flags, labelWidth;
    ChildBox label, list;
  } cases[] = {
      {0, 0, {0, 0, 50, 12}, {50, 0, 50, 140}},    // 0: halves
      {0, 30, {0, 0, 30, 12}, {30, 0, 70, 140}},
      {1, 30, {70, 0, 30, 12}, {0, 0, 70, 140}},   // list left, label right
      {0, 100, {0, 0, 98, 12}, {98, 0, 2, 140}},   // at least the width: w - 2
      {2, 30, {0, 0, 100, 6}, {0, 6, 100, 140}},   // stacked, label on top
      {3, 30, {0, 6, 100, 6}, {0, 0, 100, 140}},
  };
  for (const Case& c : cases) {
    const ComboLayout l = LayOutCombo(100, 12, c.flags, true, c.labelWidth, 0, 0, 0);
    EXPECT_EQ(l.label, c.label) << c.flags << " " << c.labelWidth;
    EXPECT_EQ(l.list, c.list) << c.flags << " " << c.labelWidth;
  }
  const ComboLayout picture = LayOutCombo(100, 12, 0, true, 20, 77, 20, 10);
  EXPECT_TRUE(picture.labelHidden);
  EXPECT_EQ(picture.picture, (ChildBox{14, 0, 20, 10}));
  // The list starts where the picture ends, 14 + 20 = 34, and takes the remaining 66.
  EXPECT_EQ(picture.list, (ChildBox{34, 0, 66, 140}));
  EXPECT_EQ(picture.face, (ChildBox{35, 0, 96, 12}));
}

TEST(ButtonLayout, LabelAndSetButtonArrangements) {
  // Stacking halves the height of 20 for the label. With the label on top the button's height is
  // 20 + 128 = 148; with the label below it is just 20.
  struct Case {
    int w, flags;
    std::optional<ChildBox> label, set;
  } cases[] = {
      {100, 1, ChildBox{16, 0, 84, 20}, ChildBox{0, 0, 16, 16}},    // one row, button left
      {100, 0, ChildBox{0, 0, 84, 20}, ChildBox{84, 0, 16, 16}},    // one row, button right
      {16, 0, std::nullopt, std::nullopt},                          // too narrow: nothing moves
      {100, 2, ChildBox{0, 0, 100, 10}, ChildBox{0, 10, 100, 148}},  // stacked: the button reaches below
      {100, 3, ChildBox{0, 10, 100, 10}, ChildBox{0, 0, 100, 20}},
  };
  for (const Case& c : cases) {
    const ButtonLayout l = LayOutButton(c.w, 20, c.flags, true, 0, false);
    EXPECT_EQ(l.label, c.label) << c.w << " " << c.flags;
    EXPECT_EQ(l.set, c.set) << c.w << " " << c.flags;
  }
}

TEST(ButtonLayout, SetAndClearShareTheLowerHalf) {
  // With a clear button the label takes the upper half although bit 1 is not set. Each button is
  // 48 wide, two fifths of 120, so the last 24 pixels stay free.
  const ButtonLayout pair = LayOutButton(120, 30, 1, true, 77, false);
  EXPECT_EQ(pair.label, (ChildBox{0, 0, 120, 15}));
  EXPECT_EQ(pair.set, (ChildBox{0, 15, 48, 15}));
  EXPECT_EQ(pair.clear, (ChildBox{48, 15, 48, 15}));
  EXPECT_TRUE(pair.clearShown);
  // Without a label the bitmap fills the whole control and replaces the set button.
  const ButtonLayout bitmap = LayOutButton(40, 20, 1, false, 0, true);
  EXPECT_TRUE(bitmap.bitmapShown);
  EXPECT_FALSE(bitmap.setShown);
  EXPECT_EQ(bitmap.bitmap, (ChildBox{0, 0, 40, 20}));
}

}  // namespace
}  // namespace mapwipe
