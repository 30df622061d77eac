/*
 * Checks three separate pieces of the colour picker: the palette with its use order, the placement
 * of the popup, and the binding of a chosen colour to packed or per-channel values. The palette
 * tests work on a plain object and follow its ranks from one call to the next, so their statements
 * depend on their order. The binding tests run a ControlCore against a SpyParent and compare the
 * messages it received as well as the bound variables.
 */
#include <gtest/gtest.h>

#include "mapfx/editor/controls/colour_palette.h"
#include "mapfx/editor/controls/tests/control_spy.h"

namespace fxeditor {
namespace {

using Sent = std::vector<SentMessage>;

// order[i] is the rank of slot i, with 1 the most recent. The start order is an arbitrary
// permutation, so a slot in the middle of the ranking can be chosen.
TEST(ColourPalette, ChoosingASlotRaisesItToTheFront) {
  ColourPalette p;
  p.order = {3, 9, 5, 1, 12, 7, 2, 20, 4, 6, 8, 10, 11, 13, 14, 15, 16, 17, 18, 19};
  const auto before = p.order;
  p.Choose(5);  // rank 7
  for (int i = 0; i < kPaletteSlots; ++i) {
    // Ranks below the old rank 7 move back by one and those above it stay: slot 0 goes from 3 to
    // 4, while slot 1 keeps 9.
    const int expected = i == 5 ? 1 : before[i] < 7 ? before[i] + 1 : before[i];
    EXPECT_EQ(p.order[i], expected) << i;
  }
  EXPECT_TRUE(p.OrderIsPermutation());
}

// A colour already in the palette only gets a new rank and the colours stay as they are. An
// unknown one overwrites the slot of rank 20, so each call here changes which slot the next one
// would replace.
TEST(ColourPalette, OtherReusesAKnownColourElseTheLeastRecentlyUsed) {
  ColourPalette p;
  EXPECT_EQ(p.Other(0x00FF00), 14);
  EXPECT_EQ(p.order[14], 1);
  EXPECT_EQ(p.colours, kDefaultPalette);
  EXPECT_EQ(p.Other(0x000000), 0);   // the first slot holding it
  p.colours[6] = 0x000080;           // a second slot with slot 1's colour
  EXPECT_EQ(p.Other(0x000080), 1);
  EXPECT_EQ(p.Other(0x123456), 10);  // slot 10 held rank 20
  EXPECT_EQ(p.colours[10], 0x123456u);
  EXPECT_EQ(p.order[10], 1);
  EXPECT_TRUE(p.OrderIsPermutation());
}

// Sizes are fixed: 20 colours of 4 bytes, 20 ranks of one byte and 16 custom colours of 4 bytes.
// Load judges each value by its size, but an order that is no permutation resets all three.
TEST(ColourPalette, PersistsAndResetsOnABadOrder) {
  ColourPalette p;
  p.colours[0] = 0x0A0B0C;
  p.custom[15] = 0x00FFEEDD;
  p.Choose(3);
  const auto ct = p.PaletteBytes(), mru = p.OrderBytes(), cc = p.CustomBytes();
  ASSERT_EQ(ct.size(), 80u);
  ASSERT_EQ(mru.size(), 20u);
  ASSERT_EQ(cc.size(), 64u);
  EXPECT_EQ(ct[0], 0x0C);  // little-endian COLORREF
  EXPECT_EQ(ct[2], 0x0A);

  ColourPalette q;
  q.Load(ct, mru, cc);
  EXPECT_EQ(q.colours, p.colours);
  EXPECT_EQ(q.order, p.order);
  EXPECT_EQ(q.custom, p.custom);

  ColourPalette partial;
  // 79 bytes is one short of a palette and 10 are too few for the custom colours, yet the complete
  // order beside them is still taken.
  partial.Load(std::vector<uint8_t>(79, 1), mru, std::vector<uint8_t>(10));  // short values are left alone
  EXPECT_EQ(partial.colours, kDefaultPalette);
  EXPECT_EQ(partial.order, p.order);

  ColourPalette broken;
  // With all ranks equal to 3 no slot has rank 20, so Other returns -1 and overwrites nothing.
  broken.order.fill(3);
  EXPECT_EQ(broken.Other(0x123456), -1);  // no least recently used slot
  EXPECT_EQ(broken.colours, kDefaultPalette);

  // Two slots with the same rank break the permutation. The colours and custom colours are of full
  // size here and are dropped all the same.
  auto duplicate = mru;
  duplicate[0] = duplicate[1];
  ColourPalette r;
  r.Load(ct, duplicate, cc);
  EXPECT_EQ(r.colours, kDefaultPalette);
  EXPECT_EQ(r.order, kDefaultUseOrder);
  EXPECT_EQ(r.custom[15], 0u);
}

TEST(ColourPopup, OpensAboveNearTheBottomAndShiftsLeftAtTheEdge) {
  struct Case {
    int left, top, bottom;
    bool upward;
    int x, y;
  } cases[] = {
      {100, 200, 220, false, 100, 220},  // below the button
      {100, 200, 220, true, 100, 100},   // above it
      {100, 700, 720, false, 100, 600},  // would leave the 768-pixel screen: above
      {980, 200, 220, false, 924, 220},  // shifted left by the overshoot
      {100, 648, 668, false, 100, 668},  // its bottom just on the screen's edge
  };
  // The popup is 100 x 100 on a 1024 x 768 screen. From bottom 720 it would reach 820, so it goes
  // to 700 - 100 = 600; from left 980 it overshoots by 56 and moves to 924. Ending exactly at 768
  // still counts as fitting.
  for (const Case& c : cases) {
    const PopupPlace p = PlaceColourPopup(c.left, c.top, c.bottom, 100, 100, 1024, 768, c.upward);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

TEST(ColourBinding, PackedGreenThenRedOnce) {
  uint32_t bound = 0x0000FF00;
  SpyParent parent;
  ControlCore core(&parent, nullptr);
  CFxColorPickerDef def;
  def.SetValue(&bound, 3);
  def.SetControlID(40);
  ColourBinding b(core, def);
  ASSERT_TRUE(b.UpdateValue());
  EXPECT_EQ(b.Colour(), 0x0000FF00u);
  // The second choice of the same colour finds the bound value equal, so one value change and one
  // commit are expected in total.
  b.OnColourChosen(0x000000FF);
  EXPECT_EQ(bound, 0x000000FFu);
  b.OnColourChosen(0x000000FF);
  EXPECT_EQ(parent.sent, (Sent{ValueChanged(40), Commit(40)}));
}

TEST(ColourBinding, ChannelsCompareEachByte) {
  int r = 0x10, g = 0x20, b = 0x30;
  SpyParent parent;
  ControlCore core(&parent, nullptr);
  CFxColorPickerDef def;
  def.value1 = &r, def.value2 = &g, def.value3 = &b;
  def.valueType = 4;
  ColourBinding binding(core, def);
  ASSERT_TRUE(binding.UpdateValue());
  EXPECT_EQ(binding.Colour(), 0x302010u);
  binding.OnColourChosen(0x304010);  // green alone differs
  EXPECT_EQ(g, 0x40);
  EXPECT_EQ(parent.sent.size(), 2u);
  // One missing channel pointer unbinds the whole colour: UpdateValue fails and the red channel
  // keeps 0x10, although its own pointer is still set.
  def.value3 = nullptr;
  ColourBinding partial(core, def);
  EXPECT_FALSE(partial.UpdateValue());
  partial.OnColourChosen(0x000001);  // unbound: only the notification
  EXPECT_EQ(r, 0x10);
  EXPECT_EQ(parent.sent.size(), 3u);
}

TEST(ColourBinding, ChannelsReadTheirLowBytes) {
  float r = 12.9f, g = 255.0f, bl = 200.5f;
  ControlCore core(nullptr, nullptr);
  CFxColorPickerDef def;
  def.value1 = &r, def.value2 = &g, def.value3 = &bl;
  def.valueType = 7;
  ColourBinding b(core, def);
  ASSERT_TRUE(b.UpdateValue());
  // Each float is cut to an integer before its byte is taken: 12.9 gives 0x0C and 200.5 gives 200,
  // or 0xC8. Red is the lowest byte.
  EXPECT_EQ(b.Colour(), 0xC8FF0Cu);
  b.OnColourChosen(0x00102030);
  EXPECT_EQ(r, 0x30);
  EXPECT_EQ(g, 0x20);
  EXPECT_EQ(bl, 0x10);
}

}  // namespace
}  // namespace fxeditor
