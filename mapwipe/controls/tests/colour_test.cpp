#include <gtest/gtest.h>

#include "mapfx/editor/controls/colour_palette.h"
#include "mapfx/editor/controls/tests/control_spy.h"
#include "mapwipe/controls/colour.h"

namespace mapwipe {
namespace {

using fxeditor::Commit;
using fxeditor::SentMessage;
using fxeditor::SpyParent;
using fxeditor::ValueChanged;
using Sent = std::vector<SentMessage>;

// The wipe's edge gradient: five stops, linked end stops, no opacity mode.
struct EdgeGradient {
  EdgeGradient() {
    for (int i = 0; i < 5; ++i) stops[i] = {i * 0.25f, 0xFF000000u | (0x10u * (i + 1))};
    def.SetValue(stops, 5);
    def.SetFlags(kGradientLinkedEnds);
    def.SetControlID(40);
  }
  uint32_t Rgb(int i) const { return stops[i].color & 0xFFFFFF; }
  FxGradientStop stops[5];
  CFxColorGradientPickerDef def;
  SpyParent parent;
  ControlBase core{&parent, nullptr};
};

TEST(GradientPicker, ThreeMarkersAndLinkedEndStops) {
  struct Case {
    int stop;
    bool alt;
    std::vector<int> coloured;
  } cases[] = {{1, false, {0, 1}}, {3, false, {3, 4}}, {2, false, {2}}, {2, true, {0, 1, 2, 3, 4}}};
  for (const Case& c : cases) {
    EdgeGradient g;
    GradientPickerModel picker(g.core, g.def);
    EXPECT_EQ(picker.ColourMarkerCount(), 3);
    ASSERT_TRUE(picker.SelectColourStop(c.stop));
    picker.OnColourChosen(0x123456, c.alt);
    for (int i = 0; i < 5; ++i) {
      const bool expect = std::find(c.coloured.begin(), c.coloured.end(), i) != c.coloured.end();
      EXPECT_EQ(g.Rgb(i) == 0x123456, expect) << "stop " << c.stop << " alt " << c.alt << " i " << i;
      EXPECT_EQ(g.stops[i].color >> 24, 0xFFu);  // the opacity stays
    }
    EXPECT_EQ(g.parent.sent, (Sent{ValueChanged(40), Commit(40)}));
  }
}

TEST(GradientPicker, SameColourAndMissingStopsChangeNothing) {
  EdgeGradient g;
  GradientPickerModel picker(g.core, g.def);
  EXPECT_FALSE(picker.SelectColourStop(5));
  EXPECT_EQ(picker.CurrentColorStop(), 2);
  picker.OnColourChosen(g.Rgb(2), false);
  EXPECT_TRUE(g.parent.sent.empty());
  // A count outside 2..32 gives an empty gradient: nothing to select, nothing written.
  CFxColorGradientPickerDef bad = g.def;
  bad.SetValue(g.stops, 40);
  GradientPickerModel empty(g.core, bad);
  EXPECT_EQ(empty.ColourMarkerCount(), 0);
  EXPECT_FALSE(empty.SelectColourStop(0));
}

TEST(GradientPicker, OpacityFieldHoldsItsNumber) {
  struct Case {
    const char* text;
    int alpha;
  } cases[] = {{"300", 255}, {"abc", 0}, {"", 0}, {"-5", 0}, {"12.9", 12}, {"255", 255}};
  for (const Case& c : cases) EXPECT_EQ(ParseOpacity(c.text), c.alpha) << c.text;

  EdgeGradient g;
  GradientPickerModel picker(g.core, g.def);
  picker.OnOpacityTyped("300");  // already 255: nothing to write
  EXPECT_TRUE(g.parent.sent.empty());
  EXPECT_EQ(picker.OnOpacityKillFocus("40"), "40");
  EXPECT_EQ(g.stops[2].color >> 24, 40u);
  EXPECT_EQ(g.stops[1].color >> 24, 255u);
  EXPECT_EQ(g.parent.sent, (Sent{ValueChanged(40), Commit(40)}));
}

TEST(ColourPicker, SameColourSendsNothingAndRecordsNoUndo) {
  uint32_t value = 0x00FF00;
  CFxColorPickerDef def;
  def.SetValue(&value, 3);
  def.SetControlID(26);
  SpyParent parent;
  ControlBase core(&parent, nullptr);
  fxeditor::ColourBinding binding(core, def);
  binding.UpdateValue();
  binding.OnColourChosen(0x00FF00);
  EXPECT_TRUE(parent.sent.empty());
  binding.OnColourChosen(0x0000FF);
  EXPECT_EQ(value, 0x0000FFu);
  EXPECT_EQ(parent.sent, (Sent{ValueChanged(26), Commit(26)}));
}

TEST(ColourButton, CtrlClickPicksAndARightClickRestores) {
  ColourPick pick;
  pick.SetColour(0x112233);
  EXPECT_FALSE(pick.OnButtonClick(false));  // a plain click opens the popup
  EXPECT_FALSE(pick.Picking());
  EXPECT_TRUE(pick.OnButtonClick(true));
  pick.OnMove(0xFF445566);
  EXPECT_EQ(pick.Colour(), 0x445566u);
  pick.OnRightClick();
  EXPECT_FALSE(pick.Picking());
  EXPECT_EQ(pick.Colour(), 0x112233u);
  pick.Start();
  pick.OnMove(0x778899);
  EXPECT_TRUE(pick.OnLeftClick());
  EXPECT_EQ(pick.Colour(), 0x778899u);
  EXPECT_FALSE(pick.OnLeftClick());  // no pick running
}

TEST(GradientPicker, BarComposesOverACheckerboardInOpacityMode) {
  FxGradientStop stops[6] = {{0, 0x000000FF}, {1, 0x000000FF}, {0.3f, 0}, {0.6f, 0}};
  for (FxGradientStop& s : stops) s.color &= 0x00FFFFFF;  // transparent red everywhere
  CFxColorGradientPickerDef def;
  def.SetValue(stops, 4);
  def.SetFlags(kGradientOpacityMode);
  SpyParent parent;
  ControlBase core(&parent, nullptr);
  GradientPickerModel picker(core, def);
  std::array<uint32_t, 128 * 4> bar{};
  picker.FillBar(bar);
  // alpha 0: h = 1, so (back * 255 + red) / 256.
  EXPECT_EQ(bar[0], 0xFFFEFEu);      // row 0, column 0: white back
  EXPECT_EQ(bar[4], 0x000000u);      // column 4: black back, red 255 / 256 = 0
  EXPECT_EQ(bar[128], 0x000000u);    // row 1 flips the checker
}

// Opacity mode: four colour stops, then the two inner opacity stops.
struct OpacityGradient {
  OpacityGradient() {
    const uint32_t alphas[6] = {255, 255, 255, 255, 100, 50};
    for (int i = 0; i < 6; ++i) stops[i] = {i < 4 ? i / 3.0f : 0.3f + 0.3f * (i - 4), alphas[i] << 24 | (i * 0x30u)};
    def.SetValue(stops, 6);
    def.SetFlags(kGradientOpacityMode | kShowColourLock | kShowOpacityLock);
    def.SetControlID(41);
  }
  FxGradientStop stops[6];
  CFxColorGradientPickerDef def;
  SpyParent parent;
  ControlBase core{&parent, nullptr};
};

TEST(GradientPicker, OpacityStopsSliderAndLocks) {
  OpacityGradient g;
  GradientPickerModel picker(g.core, g.def);
  EXPECT_TRUE(picker.SelectColourStop(0));
  EXPECT_FALSE(picker.SelectColourStop(4));   // four colour stops
  EXPECT_FALSE(picker.SelectOpacityStop(4));  // four opacity points
  ASSERT_TRUE(picker.SelectOpacityStop(1));   // the first inner opacity stop
  EXPECT_EQ(picker.ShownOpacity(), 100);
  EXPECT_EQ(picker.OnOpacitySlider(70, false, 5), "70");
  EXPECT_EQ(g.stops[4].color >> 24, 70u);
  EXPECT_EQ(g.parent.Count(fxeditor::kMsgCommit), 0);  // tracking: no undo step yet
  picker.OnOpacitySlider(80, true, 8);                  // Alt: both inner stops
  EXPECT_EQ(g.stops[4].color >> 24, 80u);
  EXPECT_EQ(g.stops[5].color >> 24, 80u);
  EXPECT_EQ(g.stops[0].color >> 24, 255u);
  EXPECT_EQ(g.parent.Count(fxeditor::kMsgCommit), 1);
  // The opacity lock gives every opacity point the current one's.
  picker.SetOpacityLock(true);
  for (int i : {0, 3, 4, 5}) EXPECT_EQ(g.stops[i].color >> 24, 80u) << i;
  EXPECT_EQ(g.parent.Count(fxeditor::kMsgCommit), 2);
  // Stops that no longer agree switch the lock off.
  g.stops[5].color = (g.stops[5].color & 0xFFFFFF) | 7u << 24;
  picker.UpdateValue();
  EXPECT_FALSE(picker.OpacityLock());
  picker.SetColourLock(true);
  EXPECT_EQ(picker.ColourMarkerCount(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.stops[i].color & 0xFFFFFF, g.stops[0].color & 0xFFFFFF) << i;
}

TEST(GradientPicker, ArrowsCopyTheCurrentStopToItsNeighbour) {
  EdgeGradient g;
  g.stops[2].color = 0x80ABCDEFu;
  GradientPickerModel picker(g.core, g.def);
  picker.OnArrow(false);  // from stop 2 to stop 1, and the end stop 0 with it
  EXPECT_EQ(g.stops[1].color, 0x80ABCDEFu);
  EXPECT_EQ(g.stops[0].color, 0xFFABCDEFu);  // its colour only
  EXPECT_EQ(picker.CurrentColorStop(), 1);
  EXPECT_EQ(picker.CurrentOpacityStop(), 1);
  EXPECT_EQ(g.parent.sent, (Sent{ValueChanged(40), Commit(40)}));
  picker.OnArrow(false);  // the first inner stop: nothing
  EXPECT_EQ(g.parent.sent.size(), 2u);
  picker.OnArrow(true);
  picker.OnArrow(true);  // to stop 3, and the end stop 4 with it
  EXPECT_EQ(picker.CurrentColorStop(), 3);
  EXPECT_EQ(g.stops[3].color, 0x80ABCDEFu);
  EXPECT_EQ(g.stops[4].color & 0xFFFFFF, 0xABCDEFu);
  picker.OnArrow(true);  // the last inner stop: nothing
  EXPECT_EQ(picker.CurrentColorStop(), 3);
}

TEST(GradientPicker, DraggedStopFollowsThePointer) {
  EdgeGradient g;
  GradientPickerModel picker(g.core, g.def);
  picker.DragColourStop(2, 72, 10, 102);  // (72 - 10 - 2) / 100
  EXPECT_FLOAT_EQ(g.stops[2].position, 0.6f);
  picker.DragColourStop(2, 0, 10, 102);  // held 1/32 from its neighbour
  EXPECT_FLOAT_EQ(g.stops[2].position, 0.25f + 1 / 32.0f);
  EXPECT_EQ(g.parent.Count(fxeditor::kMsgCommit), 0);
  picker.EndDrag();
  EXPECT_EQ(g.parent.sent.back(), Commit(40));
}

TEST(GradientPicker, BarTakesRedGreenAndBlueApart) {
  FxGradientStop stops[2] = {{0, 0xFF102030u}, {1, 0xFF102030u}};  // COLORREF: red 0x30, green 0x20, blue 0x10
  CFxColorGradientPickerDef def;
  def.SetValue(stops, 2);
  SpyParent parent;
  ControlBase core(&parent, nullptr);
  GradientPickerModel plain(core, def);
  std::array<uint32_t, 128 * 4> bar{};
  plain.FillBar(bar);
  EXPECT_EQ(bar[0], 0x302010u);
  def.SetFlags(kGradientLinkedEnds);  // any mode flag: over the checkerboard, here opaque (h = 256)
  GradientPickerModel checked(core, def);
  checked.FillBar(bar);
  EXPECT_EQ(bar[0], 0x302010u);
  EXPECT_EQ(bar[4], 0x302010u);
}

}  // namespace
}  // namespace mapwipe

namespace mapwipe {
namespace {

// A bar of 102 x 8 at (10, 8): markers of a stop at p start at x = int(100 p) + 9,
// colour markers for 0 < y < 7, opacity markers for 18 < y < 25.
constexpr GradientBar kBar{10, 8, 102, 8};

TEST(GradientPicker, OpacityMarkerDragIsOneGesture) {
  OpacityGradient g;
  GradientPickerModel picker(g.core, g.def);
  EXPECT_FALSE(picker.OnPress(kBar, 10, 20, false));  // the end point at 0: selected, not dragged
  EXPECT_EQ(picker.CurrentOpacityStop(), 0);
  EXPECT_FALSE(picker.OverDraggable(kBar, 10, 20));
  EXPECT_TRUE(picker.OverDraggable(kBar, 40, 20));   // the inner point at 0.3 (stop 4)
  EXPECT_FALSE(picker.OverDraggable(kBar, 40, 26));  // below its box
  ASSERT_TRUE(picker.OnPress(kBar, 40, 20, false));
  EXPECT_EQ(picker.CurrentOpacityStop(), 1);
  EXPECT_EQ(picker.ShownOpacity(), 100);
  picker.OnDragMove(kBar, 52);  // (52 - 12) / 100
  EXPECT_FLOAT_EQ(g.stops[4].position, 0.4f);
  picker.OnDragMove(kBar, 200);  // held 1/32 before the other inner point
  EXPECT_FLOAT_EQ(g.stops[4].position, 0.6f - 1 / 32.0f);
  EXPECT_EQ(g.parent.sent, (Sent{ValueChanged(41), ValueChanged(41)}));  // no undo step while dragging
  EXPECT_TRUE(picker.OnRelease());
  EXPECT_EQ(g.parent.sent.back(), Commit(41));
  EXPECT_FALSE(picker.OnRelease());
  picker.OnDragMove(kBar, 52);  // no longer dragged
  EXPECT_FLOAT_EQ(g.stops[4].position, 0.6f - 1 / 32.0f);
  // The points beside the bar step the current one.
  picker.OnPress(kBar, 5, 20, false);
  EXPECT_EQ(picker.CurrentOpacityStop(), 0);
  picker.OnPress(kBar, 116, 20, false);
  picker.OnPress(kBar, 116, 20, false);
  EXPECT_EQ(picker.CurrentOpacityStop(), 2);
  EXPECT_EQ(g.parent.Count(fxeditor::kMsgCommit), 1);
  EXPECT_FALSE(picker.OverDraggable(kBar, 109, 20));  // the end point at 1 is not dragged either
  EXPECT_FALSE(picker.OnPress(kBar, 109, 20, false));
  EXPECT_EQ(picker.CurrentOpacityStop(), 3);
}

// Where a press lands, in opacity mode: colour markers at x 42 (stop 1) and 75,
// opacity markers at x 9, 39 (point 1), 69 and 109; the current stops start at 2.
TEST(GradientPicker, PressesFindMarkersArrowsAndLocksByTheirEdges) {
  struct Case {
    int x, y;
    bool alt;
    int colourStop, opacityStop;
    bool colourLock, opacityLock;
  };
  const Case cases[] = {
      {42, 1, false, 1, 2, false, false},   {42, 0, false, 2, 2, false, false},   // colour marker's box
      {42, 6, false, 1, 2, false, false},   {42, 7, false, 2, 2, false, false},
      {41, 3, false, 2, 2, false, false},   {46, 3, false, 1, 2, false, false},
      {47, 3, false, 2, 2, false, false},
      {39, 19, false, 2, 1, false, false},  {39, 18, false, 2, 2, false, false},  // opacity marker's box
      {39, 24, false, 2, 1, false, false},  {39, 25, false, 2, 2, false, false},
      {38, 20, false, 2, 2, false, false},  {43, 20, false, 2, 1, false, false},
      {44, 20, false, 2, 2, false, false},  {109, 20, false, 2, 3, false, false},  // the end point at 1
      {8, 12, false, 2, 1, false, false},   {2, 20, false, 2, 1, false, false},    // the previous point
      {1, 20, false, 2, 2, false, false},   {9, 12, false, 2, 2, false, false},    // on the bar, no marker
      {115, 20, false, 2, 3, false, false}, {121, 20, false, 2, 3, false, false},  // the next point
      {122, 20, false, 2, 2, false, false},
      {8, 3, false, 1, 1, false, false},    {2, 3, false, 1, 1, false, false},     // the left arrow
      {1, 3, false, 2, 2, false, false},    {9, 3, false, 2, 2, false, false},
      {10, 3, true, 2, 2, true, false},     {113, 8, true, 2, 2, true, false},     // Alt above the bar
      {9, 3, true, 2, 2, false, false},     {114, 3, true, 2, 2, false, false},
      {50, 9, true, 2, 2, false, false},    {50, 13, true, 2, 2, false, false},
      {50, 14, true, 2, 2, false, true},    {113, 30, true, 2, 2, false, true},    // Alt below it
      {114, 30, true, 2, 2, false, false},
  };
  for (const Case& c : cases) {
    OpacityGradient g;
    GradientPickerModel picker(g.core, g.def);
    picker.OnPress(kBar, c.x, c.y, c.alt);
    const auto at = testing::Message() << "press at " << c.x << ", " << c.y << (c.alt ? " with Alt" : "");
    EXPECT_EQ(picker.CurrentColorStop(), c.colourStop) << at;
    EXPECT_EQ(picker.CurrentOpacityStop(), c.opacityStop) << at;
    EXPECT_EQ(picker.ColourLock(), c.colourLock) << at;
    EXPECT_EQ(picker.OpacityLock(), c.opacityLock) << at;
  }
}

TEST(GradientPicker, AltClickAboveOrBelowTogglesALock) {
  OpacityGradient g;
  GradientPickerModel picker(g.core, g.def);
  ASSERT_TRUE(picker.SelectColourStop(1));
  ASSERT_TRUE(picker.SelectOpacityStop(2));  // the point at 0.6, opacity 50
  EXPECT_FALSE(picker.OnPress(kBar, 9, 3, true));  // left of the bar: no lock
  EXPECT_FALSE(picker.ColourLock());
  EXPECT_FALSE(picker.OnPress(kBar, 43, 3, true));  // above: colour lock, not a drag of the marker there
  EXPECT_TRUE(picker.ColourLock());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.stops[i].color & 0xFFFFFF, 0x30u) << i;
  EXPECT_EQ(g.parent.sent, (Sent{ValueChanged(41), Commit(41)}));
  picker.OnPress(kBar, 60, 20, true);  // below: opacity lock
  EXPECT_TRUE(picker.OpacityLock());
  for (int i : {0, 3, 4, 5}) EXPECT_EQ(g.stops[i].color >> 24, 50u) << i;
  EXPECT_EQ(picker.OpacityMarkerAt(kBar, 70, 20), -1);  // locked: no markers
  picker.OnPress(kBar, 40, 3, true);
  picker.OnPress(kBar, 60, 20, true);
  EXPECT_FALSE(picker.ColourLock());
  EXPECT_FALSE(picker.OpacityLock());
  EXPECT_EQ(g.parent.Count(fxeditor::kMsgCommit), 2);  // switching off changes nothing
}

TEST(GradientPicker, LinkedColourMarkerSelectsAndDragsItsOpacityStop) {
  EdgeGradient g;
  GradientPickerModel picker(g.core, g.def);
  EXPECT_EQ(picker.ColourMarkerAt(kBar, 34, 3), 1);  // the stop at 0.25
  EXPECT_EQ(picker.ColourMarkerAt(kBar, 34, 7), -1);
  EXPECT_EQ(picker.OpacityMarkerAt(kBar, 34, 20), -1);  // no opacity mode: no opacity markers
  // Alt without opacity mode is a plain press.
  ASSERT_TRUE(picker.OnPress(kBar, 34, 3, true));
  EXPECT_FALSE(picker.ColourLock());
  EXPECT_EQ(picker.CurrentColorStop(), 1);
  EXPECT_EQ(picker.CurrentOpacityStop(), 1);
  picker.OnDragMove(kBar, 32);
  EXPECT_FLOAT_EQ(g.stops[1].position, 0.2f);
  EXPECT_EQ(g.parent.sent, (Sent{ValueChanged(40)}));  // one write per move
  EXPECT_TRUE(picker.OnRelease());
  EXPECT_FALSE(picker.OnPress(kBar, 10, 3, false));  // on the bar, beside every marker
  EXPECT_EQ(picker.CurrentColorStop(), 1);
  // The right arrow's box: right of x 114, left of 122, above y 9.
  struct Case {
    int x, y, colourStop;
  };
  for (const Case c : {Case{115, 8, 2}, Case{121, 3, 2}, Case{122, 3, 1}, Case{114, 3, 1}, Case{115, 9, 1}}) {
    EdgeGradient e;
    GradientPickerModel from1(e.core, e.def);
    from1.SelectColourStop(1);
    from1.OnPress(kBar, c.x, c.y, false);
    EXPECT_EQ(from1.CurrentColorStop(), c.colourStop) << c.x << ", " << c.y;
  }
}

}  // namespace
}  // namespace mapwipe
