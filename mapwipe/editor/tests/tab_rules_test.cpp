#include "mapwipe/editor/tab_rules.h"

#include <gtest/gtest.h>

#include <optional>

namespace mapwipe {
namespace {

TEST(WipeTabStart, SavedStateOrRegistryValues) {
  struct Case {
    int state;
    std::optional<uint32_t> tab2, wide;
    int left, right;
    bool selectLeft, selectRight;
    int dual;
  } const cases[] = {
      {0x031, 1, 1, 1, 2, true, true, 0},        // right 3 clamps to 2, Depth on the left; registry unused
      {0x121, {}, {}, 0, 2, false, true, 1},     // dual: the right shows Prefs, the left index is not taken
      {0x003, {}, {}, 3, 0, true, true, 0},
      {0x000, 2, 1, 0, 0, true, true, 0},        // a saved 0 is a state: the registry is not used
      {0x1F7, {}, {}, 0, 2, false, true, 1},     // only bits 4-5 and 0-1 count
      {-1, 7, {}, 0, 2, false, true, 0},         // "Tab2" 7 selects Prefs
      {-1, 0xFFFFFFFFu, 0, 0, 2, false, true, 0},  // as unsigned: beyond 2
      {-1, 1, 3, 0, 1, false, true, 1},          // WideUI bit 0
      {-1, {}, 2, 0, 0, false, false, 0},        // nothing read: right stays 0 and unselected
      {-7, {}, {}, 0, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const TabStart s = StartTabs(c.state, c.tab2, c.wide);
    EXPECT_EQ(s.right, c.right);
    EXPECT_EQ(s.selectRight, c.selectRight);
    EXPECT_EQ(s.selectLeft, c.selectLeft);
    if (c.selectLeft) {
      EXPECT_EQ(s.left, c.left);
    }
    EXPECT_EQ(s.dual, c.dual);
  }
}

// The two tab controls as the dialog drives them.
struct Controls {
  int leftCount = 4, left = 0, right = 0;
  void Apply(const fxdialogs::DualSwitch& s) {
    leftCount = s.leftTabs;
    left = s.leftSelect;
    if (s.rightSelect >= 0) right = s.rightSelect;
  }
};

TEST(WipeTabSelections, PrefsMovesRightAndTheLeftPageComesBack) {
  TabSelections t(StartTabs(-1, {}, {}));
  Controls c;
  c.Apply(t.Switch(0));
  t.LayOut(0, c.left, c.right);
  c.left = 3;  // Prefs chosen in the narrow layout
  auto shown = t.LayOut(0, c.left, c.right);
  EXPECT_EQ(shown.left, 3);
  EXPECT_EQ(t.GetTabState(), 0x003);

  c.Apply(t.Switch(1));
  EXPECT_EQ(c.leftCount, 1);
  EXPECT_EQ(c.left, 0);
  EXPECT_EQ(c.right, 2);  // Prefs on the right
  shown = t.LayOut(1, c.left, c.right);
  EXPECT_EQ(shown.left, 0);
  EXPECT_EQ(shown.right, 3);
  EXPECT_EQ(t.GetTabState(), 0x123);

  c.right = 1;  // PIP chosen on the right
  shown = t.LayOut(1, c.left, c.right);
  EXPECT_EQ(shown.right, 2);

  c.Apply(t.Switch(0));
  EXPECT_EQ(c.leftCount, 4);
  EXPECT_EQ(c.left, 3);  // the left's own page, not the right's
  shown = t.LayOut(0, c.left, c.right);
  EXPECT_EQ(shown.left, 3);
  EXPECT_EQ(shown.right, -1);
  EXPECT_EQ(t.GetTabState(), 0x013);
}

TEST(WipeTabSelections, EdgeOnTheLeftKeepsTheRightAndBadSelectionsChangeNothing) {
  TabSelections t(StartTabs(0x010, {}, {}));
  Controls c{4, 0, 1};
  c.Apply(t.Switch(1));
  EXPECT_EQ(c.right, 1);  // the left showed Edge: the right keeps PIP
  t.LayOut(1, c.left, c.right);
  EXPECT_EQ(t.right(), 1);
  t.LayOut(1, 0, -1);
  EXPECT_EQ(t.right(), 1);
  const auto shown = t.LayOut(0, 9, 0);
  EXPECT_EQ(shown.left, -1);
  EXPECT_EQ(t.left(), 0);
  EXPECT_EQ(t.laidOutDual(), 0);
}

TEST(WipeTabSelections, OnlySelectionsOfThePagesThereAreCount) {
  struct Case {
    int check, leftCurrent, rightCurrent;
    int left, right;  // kept selections after the pass, from left 2, right 1
    int shownLeft, shownRight;
  } const cases[] = {
      {0, 0, -1, 0, 1, 0, -1},  {0, 3, -1, 3, 1, 3, -1},  {0, 4, -1, 2, 1, -1, -1}, {0, -1, -1, 2, 1, -1, -1},
      {1, -1, 0, 2, 0, 0, 1},   {1, -1, 2, 2, 2, 0, 3},   {1, -1, 3, 2, 1, 0, 2},   {1, -1, -1, 2, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.check << " " << c.leftCurrent << " " << c.rightCurrent);
    TabSelections t(StartTabs(0x012, {}, {}));
    const auto shown = t.LayOut(c.check, c.leftCurrent, c.rightCurrent);
    EXPECT_EQ(t.left(), c.left);
    EXPECT_EQ(t.right(), c.right);
    EXPECT_EQ(shown.left, c.shownLeft);
    EXPECT_EQ(shown.right, c.shownRight);
    EXPECT_EQ(t.laidOutDual(), c.check);
  }
}

}  // namespace
}  // namespace mapwipe
