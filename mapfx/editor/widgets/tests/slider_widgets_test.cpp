/*
 * Checks the arithmetic and mouse handling of the slider models with plain numbers, without a
 * window. The mapping of the jump track is a pair of free functions, while the thumbwheel, the
 * range slider and the offset pad hold a drag from Press through Move to Release, so the calls
 * must come in that order. The wheel and the range slider answer with scroll codes: 0 and 1 for
 * lines, 2 and 3 for pages, 5 during a drag and 4 at its end, with kNoCode when there is nothing
 * to report. The pad's Move and Release answer with a bool.
 */
#include <gtest/gtest.h>

#include "mapfx/editor/widgets/slider_widgets.h"

namespace fxwidgets {
namespace {

TEST(JumpTrack, MapsThePointerAcrossTheChannel) {
  // channel 10..110, thumb 10 wide, range 0..100
  struct Case {
    // The thumb is centred under the pointer and travels 100 - 10 = 90 pixels: x 60 gives (60 - 10
    // - 5) x 100 / 90 = 50. Points beyond either end stop at 0 or 100.
    int x, position;
  } cases[] = {{0, 0}, {14, 0}, {15, 0}, {60, 50}, {114, 100}, {115, 100}, {500, 100}};
  for (const Case& c : cases) EXPECT_EQ(JumpPosition(c.x, 10, 10, 110, 0, 100), c.position) << c.x;
  // The code fills the low word and the position the high word, so position 0 leaves the bare
  // code.
  EXPECT_EQ(JumpScrollWord(5, 0), 5u);
  EXPECT_EQ(JumpScrollWord(5, 100), 5u | 100u << 16);
}

TEST(Thumbwheel, DragHoldsToItsLimitsAndReturns) {
  Thumbwheel w;
  // The four values are the minimum, the maximum, the line step and the page step.
  w.range = {0, 99, 1, 10};
  w.SetMinLimit(10, 1);
  w.SetMaxLimit(60, 1);
  w.SetPos(0);
  EXPECT_EQ(w.Pos(), 10);
  w.SetPos(30);
  bool drag = false;
  EXPECT_EQ(w.Press(50, 10, 128, 20, &drag), kNoCode);
  EXPECT_TRUE(drag);
  EXPECT_EQ(w.Move(50 + 100, 128), 5);  // 100 x 100 / 100 = +100, held at 60
  EXPECT_EQ(w.Pos(), 60);
  EXPECT_EQ(w.Move(50 - 100, 128), 5);
  EXPECT_EQ(w.Pos(), 10);
  // A move is measured from the press, x 50 at position 30, and not from the move before, so
  // returning to 50 gives 30 again even after both limits were hit.
  EXPECT_EQ(w.Move(50, 128), 5);
  EXPECT_EQ(w.Pos(), 30);
  // The position didn't change, so there is nothing to report.
  EXPECT_EQ(w.Move(50, 128), kNoCode);
  EXPECT_EQ(w.Release(), 4);
  EXPECT_EQ(w.Release(), kNoCode);
}

TEST(Thumbwheel, ArrowsAndKeysStepWithinTheLimits) {
  Thumbwheel w;
  w.range = {0, 99, 3, 10};
  w.SetMinLimit(10, 1);
  w.SetPos(11);
  bool drag = false;
  EXPECT_EQ(w.Press(5, 10, 128, 20, &drag), 0);  // left arrow box
  EXPECT_FALSE(drag);
  // A line of 3 down from 11 would give 8; the limit holds it at 10.
  EXPECT_EQ(w.Pos(), 10);
  EXPECT_EQ(w.Press(5, 10, 128, 20, &drag), kNoCode);  // at the limit
  EXPECT_EQ(w.Press(5, 1, 128, 20, &drag), kNoCode);   // outside the hit band
  EXPECT_EQ(w.Press(50, 18, 128, 20, &drag), kNoCode);  // the band ends at h - 2, exclusive
  EXPECT_FALSE(drag);
  w.SetPos(20);
  EXPECT_EQ(w.Press(14, 10, 128, 20, &drag), kNoCode);  // past the arrow box: a drag, no step
  EXPECT_TRUE(drag);
  w.Release();
  EXPECT_EQ(w.Pos(), 20);
  w.SetMinLimit(10, 0);
  EXPECT_EQ(w.Press(5, 10, 128, 20, &drag), 0);  // without the limit a full line
  EXPECT_EQ(w.Pos(), 17);
  w.SetMinLimit(10, 1);
  w.SetPos(10);
  EXPECT_EQ(w.KeyDown(Thumbwheel::kPageDown), 3);
  EXPECT_EQ(w.Pos(), 20);
  EXPECT_EQ(w.KeyDown(Thumbwheel::kPageUp), 2);
  EXPECT_EQ(w.KeyDown(Thumbwheel::kLeft), kNoCode);
  // The position becomes pixels, 10 x 100 / 100, and wraps at the ridge distance of 25, so 10
  // stays 10.
  EXPECT_EQ(w.RidgeOffset(100), 10);
  w.SetPos(33);
  EXPECT_EQ(w.RidgeOffset(100), 8);  // 33 x 100 / 100 mod 25
  w.SetMinLimit(0, 0);
  // With the limit off, -1 is accepted although the range starts at 0.
  w.SetPos(-1);
  EXPECT_EQ(w.RidgeOffset(100), 24);  // a negative remainder made positive
  EXPECT_EQ(w.RidgeOffset(3), 0);     // no ridge width
  w.range = {0, 9, 1, 1};
  w.SetPos(3);
  EXPECT_EQ(w.RidgeOffset(100), 5);  // 3 x 100 / 10 mod 25
}

// A horizontal range slider 232 x 20 over 0..2000: channel 14..218, L = 176.
RangeSlider Ranged(int start, int end) {
  RangeSlider r;
  r.range = {0, 2000, 1, 100};
  r.SetSelection(start, end);
  return r;
}

TEST(RangeSlider, ReversedSelectionCountsFromTheMaximum) {
  int a = 0, b = 0;
  // The pair becomes maximum less end and maximum less start: 0 and 100 turn into 1900 and 2000,
  // while 500 and 1500 mirror onto themselves.
  Ranged(500, 1500).GetSelectionReversed(&a, &b);
  EXPECT_EQ(a, 500);
  EXPECT_EQ(b, 1500);
  Ranged(0, 100).GetSelectionReversed(&a, &b);
  EXPECT_EQ(a, 1900);
  EXPECT_EQ(b, 2000);
  RangeSlider r = Ranged(0, 0);
  r.SetSelectionReversed(1900, 2000);
  EXPECT_EQ(r.selectionStart, 0);
  EXPECT_EQ(r.selectionEnd, 100);
}

TEST(RangeSlider, StartGripStopsAtTheGapAndAtTheMinimum) {
  RangeSlider r = Ranged(500, 1500);
  const auto g = r.Layout(232, 20);
  ASSERT_EQ(g.length, 176);
  // 500 x 176 / 2000 = 44, so the start grip begins at pixel 60.
  EXPECT_EQ(g.thumbStart, 14 + 2 + 500 * 176 / 2000);
  EXPECT_EQ(r.Press(g.thumbStart + 1, 10, 232, 20), kNoCode);
  EXPECT_EQ(r.DragMode(), RangeSlider::kStartEdge);
  EXPECT_EQ(r.Move(230, 10, 232, 20), 5);
  // The start can't reach the end: a gap of 10 is kept, 1500 - 10 = 1490.
  EXPECT_EQ(r.selectionStart, 1490);
  EXPECT_EQ(r.Move(0, 10, 232, 20), 5);
  EXPECT_EQ(r.selectionStart, 0);
  EXPECT_EQ(r.Release(), 4);
  EXPECT_EQ(r.DragMode(), RangeSlider::kNone);

  RangeSlider e = Ranged(500, 1500);
  const auto ge = e.Layout(232, 20);
  e.Press(ge.thumbEnd - 1, 10, 232, 20);
  EXPECT_EQ(e.DragMode(), RangeSlider::kEndEdge);
  e.Move(0, 10, 232, 20);
  // The same gap holds from the other side, 500 + 10.
  EXPECT_EQ(e.selectionEnd, 510);
}

TEST(RangeSlider, MoveDragKeepsTheSelectionInsideTheRange) {
  RangeSlider r = Ranged(500, 1500);
  const auto g = r.Layout(232, 20);
  const int middle = (g.thumbStart + g.thumbEnd) / 2;
  r.Press(middle, 10, 232, 20);
  ASSERT_EQ(r.DragMode(), RangeSlider::kMove);
  EXPECT_EQ(r.Move(middle + 500, 10, 232, 20), 5);
  // Both ends move as one and the width of 1000 is kept, so an end held at 2000 puts the start at
  // 1000.
  EXPECT_EQ(r.selectionStart, 1000);
  EXPECT_EQ(r.selectionEnd, 2000);
  EXPECT_EQ(r.Press(middle, 1, 232, 20), kNoCode);  // a mode is active
}

TEST(RangeSlider, PressBeforeTheThumbRepeatsAPageAfterTheDelay) {
  RangeSlider r = Ranged(500, 1500);
  const auto g = r.Layout(232, 20);
  // The press itself moves both ends one page of 100 and starts the timer.
  EXPECT_EQ(r.Press(g.thumbStart - 5, 10, 232, 20), 2);
  EXPECT_EQ(r.selectionStart, 400);
  EXPECT_TRUE(r.TimerRunning());
  // These ticks are the waiting time before the repeat and change nothing.
  for (int tick = 1; tick <= RangeSlider::kRepeatDelay; ++tick) EXPECT_EQ(r.Tick(), kNoCode) << tick;
  EXPECT_EQ(r.Tick(), 2);  // the eleventh tick
  EXPECT_EQ(r.selectionStart, 300);
  // Three pages reach 0 and the remaining ticks do nothing; the width of 1000 survives the stop at
  // the minimum.
  for (int i = 0; i < 10; ++i) r.Tick();
  EXPECT_EQ(r.selectionStart, 0);  // stopped at the minimum
  EXPECT_EQ(r.selectionEnd, 1000);
  EXPECT_EQ(r.Tick(), kNoCode);
  EXPECT_EQ(r.Release(), 4);
  EXPECT_FALSE(r.TimerRunning());
  EXPECT_EQ(r.Tick(), kNoCode);
}

TEST(RangeSlider, ArrowBoxesAndKeysStepLines) {
  RangeSlider r = Ranged(500, 1500);
  EXPECT_EQ(r.Press(5, 10, 232, 20), 0);
  EXPECT_EQ(r.DragMode(), RangeSlider::kLineDown);
  // The arrow mode lasts until the release, and a press during an active mode is ignored.
  r.Release();
  EXPECT_EQ(r.Press(225, 10, 232, 20), 1);
  r.Release();
  // The left arrow took the selection to 499 and the right arrow brought it back.
  EXPECT_EQ(r.selectionStart, 500);
  EXPECT_EQ(r.KeyDown(RangeSlider::kEnd), 4);
  EXPECT_EQ(r.selectionEnd, 2000);
  EXPECT_EQ(r.KeyDown(RangeSlider::kPageDownKey), kNoCode);  // already at the end
  EXPECT_EQ(r.KeyDown(RangeSlider::kHome), 4);
  EXPECT_EQ(r.selectionStart, 0);
  RangeSlider low;
  low.range = {100, 2000, 1, 100};
  low.SetSelection(150, 300);
  EXPECT_EQ(low.KeyDown(RangeSlider::kPageUpKey), 2);  // bounded by the minimum 100
  EXPECT_EQ(low.selectionStart, 100);
  EXPECT_EQ(low.KeyDown(RangeSlider::kLeft), kNoCode);
  low.arrows = 0;
  low.tickSides = 1;
  const auto g = low.Layout(232, 20);
  // Without arrow boxes the channel runs from 2 to 232 - 2 instead of 14 to 218.
  EXPECT_EQ(g.channelStart, 2);
  EXPECT_EQ(g.channelEnd, 230);
  EXPECT_EQ(g.nearSide, 5);
  EXPECT_EQ(g.farSide, 18);
  RangeSlider tiny = Ranged(0, 10);
  EXPECT_EQ(tiny.Press(20, 10, 40, 20), kNoCode);  // L below 4: ignored
  EXPECT_EQ(tiny.DragMode(), RangeSlider::kNone);
}

TEST(OffsetPad, HoldsItsPositionAndDragsOneAxisWithShift) {
  OffsetPad pad;
  pad.SetPos(2, -3);
  // Both axes are held to -1..1.
  EXPECT_EQ(pad.X(), 1);
  EXPECT_EQ(pad.Y(), -1);
  pad.SetPos(0, 0);
  pad.Press(50, 50);
  ASSERT_TRUE(pad.Move(60, 55, true, 80, 80));  // 10 across beats 5 down
  EXPECT_DOUBLE_EQ(pad.X(), 0.25);                // f^-1(10 / 20) = 0.5^2
  EXPECT_EQ(pad.Y(), 0);
  int dx = 0, dy = 0;
  pad.ShadowOffset(80, 80, &dx, &dy);
  EXPECT_EQ(dx, 10);  // the shadow follows the pointer one to one
  EXPECT_EQ(dy, 0);
  // Without shift both axes count, again from the press at 50, 50: -10 / 20 squared with its sign
  // kept is -0.25, and -20 / 20 gives -1.
  pad.Move(40, 30, false, 80, 80);
  EXPECT_DOUBLE_EQ(pad.X(), -0.25);
  EXPECT_DOUBLE_EQ(pad.Y(), -1);
  EXPECT_TRUE(pad.Release());
  EXPECT_FALSE(pad.Move(0, 0, false, 80, 80));
  EXPECT_EQ(pad.InverseCurve(0), 0);
}

}  // namespace
}  // namespace fxwidgets
