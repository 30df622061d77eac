/*
 * Checks the arithmetic that turns a pixel span and a value span into ticks, and ticks into placed
 * ruler labels. The scale tests come first: mapping both ways, choice of step, then the tick lists
 * built from them. The ruler tests build on those and feed a fixed-width text measure, so that
 * label positions can be written down exactly. Much of the effort goes into ends that coincide,
 * are not finite or lie one double apart, where a plain division or a search by decades would
 * break down. The tests share no mutable state and can run in any order.
 */
#include "mapfx/editor/graph/axis_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace fxgraph {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Six pixels per character gives exact label widths: "0%" is 12 wide, "100" 18 and "0.001" 30.
int CharWidth(const std::string& s) { return 6 * static_cast<int>(s.size()); }

TEST(AxisScale, MapsBothWaysAndKeepsDegenerateEndsFinite) {
  AxisScale s;
  s.Set(0, 200, 0, 1);
  EXPECT_DOUBLE_EQ(s.ValueToPixel(0.25), 50);
  EXPECT_DOUBLE_EQ(s.PixelToValue(150), 0.75);
  // The pixel ends may run downwards: 5 lies 15/20 of the way from -10 to 10, so it lands at 100 -
  // 75 = 25.
  s.Set(100, 0, -10, 10);  // bottom-up value axis
  EXPECT_DOUBLE_EQ(s.ValueToPixel(5), 25);
  // With no pixel span the slope is 0 and each value maps to the start pixel, which avoids a
  // division by zero on the way back.
  s.Set(7, 7, 0, 1);  // no pixels
  EXPECT_EQ(s.slope, 0);
  EXPECT_EQ(s.ValueToPixel(0.5), 7);
  // With no value span the mapping falls back to the two starts, pixel 0 and value 3, whatever is
  // asked.
  s.Set(0, 100, 3, 3);  // no values
  EXPECT_EQ(s.ValueToPixel(99), 0);
  EXPECT_EQ(s.PixelToValue(40), 3);
}

// The limit is 2^27 either way, applied while the number is still a double because converting an
// out-of-range double to int is undefined. Within the limit the fraction is cut towards zero, so
// -3.7 gives -3, and NaN ends at the lower limit.
TEST(AxisScale, PixelOfClampsBeforeTruncating) {
  struct Case {
    double in;
    int out;
  } cases[] = {{-3.7, -3}, {3.7, 3}, {1e300, 1 << 27}, {-1e300, -(1 << 27)}, {kInf, 1 << 27}, {kNaN, -(1 << 27)}};
  for (const Case& c : cases) EXPECT_EQ(PixelOf(c.in), c.out) << c.in;
}

// The exponent is the floor of log10 of the magnitude: 0.5 gives -1 and -45 gives 1. Zero, NaN and
// infinity have no usable logarithm and count as decade 0.
TEST(AxisScale, ExponentIsTheDecade) {
  struct Case {
    double x;
    int e;
  } cases[] = {{0, 0}, {5, 0}, {123, 2}, {-45, 1}, {0.5, -1}, {-0.05, -2}, {0.002, -3}, {kNaN, 0}, {kInf, 0}};
  for (const Case& c : cases) EXPECT_EQ(AxisExponent(c.x), c.e) << c.x;
}

// The spacing is the span divided by the count, regardless of direction: 0 to 15 in 10 parts is
// 1.5, so the step is 2, and 40 down to 0 in 10 parts is 4, so it is 5. A count of zero or less,
// or a NaN end, falls back to kStepF1.
TEST(AxisScale, NiceStepTakesTheFirstStepNotBelowTheSpacing) {
  struct Case {
    int n;
    double a, b, step;
  } cases[] = {
      {0, 0, 50, kStepF1},  {10, 0, 0.5, kStepF1}, {5, 0, 1, kStepF2},   {10, 0, 3, 0.5},
      {10, 0, 9, 1},        {10, 0, 15, 2},        {10, 40, 0, 5},       {5, 0, 40, 10},
      {5, 0, 60, 20},       {1, 0, 300, 500},      {-3, 0, 10, kStepF1}, {2, 0, kNaN, kStepF1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(AxisNiceStep(c.n, c.a, c.b), c.step) << c.n << " " << c.b;
}

// The step lies slightly above 0.2, so five additions from 1 overshoot 2 and that tick is dropped.
// Changing the constant to an exact 0.2 would change tick counts here.
TEST(AxisScale, StepsJustAboveTheDecimalMissTheFarEnd) {
  AxisScale s;
  s.Set(0, 100, 1, 2);
  AxisScale::Ticks t = s.ComputeTicks(5);
  EXPECT_EQ(t.exponent, 0);
  EXPECT_DOUBLE_EQ(t.step, kStepF2);
  ASSERT_EQ(t.values.size(), 5u);  // 1, 1.2, 1.4, 1.6, 1.8: no tick at 2
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(t.values[i], 1 + 0.2 * i, 1e-6);
    EXPECT_NEAR(t.pixels[i], 100 * (t.values[i] - 1), 1e-9);
  }
}

// Steps are chosen after dividing by the decade: 0.001 to 0.002 becomes 1 to 2 with a step near
// 0.2, and ValueStep scales that back to 0.0002. The tick values themselves are already in real
// units.
TEST(AxisScale, SmallRangesAreScaledByTheirDecade) {
  AxisScale s;
  s.Set(0, 100, 0.001, 0.002);
  AxisScale::Ticks t = s.ComputeTicks(5);
  EXPECT_EQ(t.exponent, -3);
  EXPECT_NEAR(AxisScale::ValueStep(t), 0.0002, 1e-9);
  ASSERT_FALSE(t.values.empty());
  EXPECT_NEAR(t.values[0], 0.001, 1e-9);
  // A narrow range far from zero descends decades until its span shows.
  s.Set(0, 100, 5, 5.01);
  t = s.ComputeTicks(5);
  EXPECT_EQ(t.exponent, -2);
  EXPECT_FALSE(t.values.empty());
}

// The step follows the direction of the values, while pixels still grow from the start to the end.
TEST(AxisScale, ReversedScaleTicksRunDown) {
  AxisScale s;
  s.Set(0, 100, 10, 0);
  AxisScale::Ticks t = s.ComputeTicks(5);
  ASSERT_GE(t.values.size(), 2u);
  EXPECT_GT(t.values[0], t.values[1]);
  EXPECT_LT(t.pixels[0], t.pixels[1]);
}

// Equal or non-finite ends have to yield an empty list, since a loop that adds a step would
// otherwise never reach its end.
TEST(AxisScale, DegenerateEndsGiveNoTicksAndEnd) {
  struct Case {
    double vs, ve;
  } cases[] = {{3, 3}, {0, 0}, {-1, -1}, {kNaN, 1}, {0, kInf}, {-kInf, kInf}};
  AxisScale s;
  for (const Case& c : cases) {
    s.Set(0, 100, c.vs, c.ve);
    EXPECT_TRUE(s.ComputeTicks(10).values.empty()) << c.vs << " " << c.ve;
  }
  // Ends one double apart: the decade search stops and yields little.
  for (double vs : {-1.0, 1e15, -1e-300, 0.3}) {
    // Here a step can be too small to change the value it is added to, so the cap on the tick
    // count is what matters, not which ticks come out.
    s.Set(0, 100, vs, std::nextafter(vs, 1e300));
    EXPECT_LE(s.ComputeTicks(10).values.size(), static_cast<size_t>(kMaxTicks)) << vs;
  }
  // The span of 2e308 overflows a double to infinity although both ends are finite, yet ticks are
  // still expected.
  s.Set(0, 100, -1e308, 1e308);
  EXPECT_FALSE(s.ComputeTicks(10).values.empty());
  s.Set(0, 100, 0, 1e6);  // a huge count is capped
  EXPECT_LE(s.ComputeTicks(1 << 30).values.size(), static_cast<size_t>(kMaxTicks));
}

// The count is the span less the reserve, divided by the label width and rounded up: (400 - 32) /
// 7 is 52.6, so 53. A zero width gives 0 in place of a division by zero.
TEST(Rulers, LabelCountRoundsUp) {
  struct Case {
    int span, reserve, width, count;
  } cases[] = {{400, 32, 7, 53}, {39, 32, 7, 1}, {32, 32, 7, 0}, {46, 32, 7, 2}, {100, 0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(RulerLabelCount(c.span, c.reserve, c.width), c.count) << c.span;
}

// Finds a full tick by its text even if its label was left out, so callers can check the labelled
// flag. The pointer refers into the vector and must be fetched again once marks is assigned anew.
const RulerMark* Labelled(const std::vector<RulerMark>& marks, const std::string& text) {
  for (const RulerMark& m : marks)
    if (!m.half && m.text == text) return &m;
  return nullptr;
}

TEST(Rulers, TimeRulerLabelsPercentAndStopsShortOfHundred) {
  // Client 0..432: the scale runs over 0..400.
  auto marks = TimeRulerMarks(-0.1, 1, 0, 432, 13, 12, 20, 10, CharWidth);
  const RulerMark* zero = Labelled(marks, "0%");
  ASSERT_NE(zero, nullptr);
  EXPECT_TRUE(zero->labelled);
  EXPECT_EQ(zero->pos, 36);
  EXPECT_EQ(zero->labelX, 36 - 6);
  EXPECT_EQ(zero->labelY, 13 - 13);
  // Over half the duration 25 % falls at 200, while "0%" centred on pixel 0 would start at -6.
  marks = TimeRulerMarks(0, 0.5, 0, 432, 13, 12, 20, 10, CharWidth);
  const RulerMark* q = Labelled(marks, "25");
  ASSERT_NE(q, nullptr);
  EXPECT_NEAR(q->pos, 200, 1);
  // The label at 0 would cross the left end: left out, its tick kept.
  zero = Labelled(marks, "0%");
  ASSERT_NE(zero, nullptr);
  EXPECT_FALSE(zero->labelled);
  EXPECT_EQ(zero->pos, 0);
  // Half-step ticks between labels, all inside the scale.
  int halves = 0;
  for (const RulerMark& m : marks) {
    if (!m.half) continue;
    ++halves;
    EXPECT_GE(m.pos, 0);
    EXPECT_LE(m.pos, 400);
  }
  EXPECT_GT(halves, 0);
  // Steps of 10 %: the half ticks fall at 5, 15, ... 95 %, the one at -5 % left out.
  std::set<int> half;
  // A step of 10 % is 40 pixels, so the half ticks start at 20 and continue every 40 up to 380.
  for (const RulerMark& m : TimeRulerMarks(0, 1, 0, 432, 13, 12, 20, 10, CharWidth))
    if (m.half) half.insert(m.pos);
  EXPECT_EQ(half, (std::set<int>{20, 60, 100, 140, 180, 220, 260, 300, 340, 380}));
  // Steps of 50 %: a range ending at exactly 1 has no tick at 100, one beyond it has.
  marks = TimeRulerMarks(0, 1, 0, 432, 13, 12, 20, 2, CharWidth);
  EXPECT_NE(Labelled(marks, "50"), nullptr);
  EXPECT_EQ(Labelled(marks, "100"), nullptr);
  // Now 100 % falls at 400 / 1.001 = 399.6, just inside the scale.
  marks = TimeRulerMarks(0, 1.001, 0, 432, 13, 12, 20, 2, CharWidth);
  EXPECT_NE(Labelled(marks, "100"), nullptr);
}

TEST(Rulers, TimeRulerKeepsTheReserveFree) {
  // The label at 80 % (x 320, 12 wide) needs x + 6 below right - reserve.
  auto marks = TimeRulerMarks(0, 1, 0, 432, 13, 12, 110, 10, CharWidth);
  const RulerMark* m = Labelled(marks, "80");
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->labelled);
  marks = TimeRulerMarks(0, 1, 0, 432, 13, 12, 105, 10, CharWidth);
  m = Labelled(marks, "80");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->labelled);
  marks = TimeRulerMarks(0, 1, 0, 432, 13, 12, 106, 10, CharWidth);  // touching the reserve
  EXPECT_FALSE(Labelled(marks, "80")->labelled);
  // Near the right end the label is pulled in to end 32 pixels before it.
  marks = TimeRulerMarks(0, 1.1, 0, 432, 13, 12, 0, 10, CharWidth);
  // 100 % falls at 400 / 1.1 = 363.6, cut to 363, and the 18-pixel text is centred there, starting
  // at 354.
  m = Labelled(marks, "100");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->pos, 363);
  EXPECT_EQ(m->labelX, 363 - 9);
}

// One percent in five parts needs steps of 0.2 %, which whole numbers could not tell apart. Three
// percent gives 0.6, rounded up to a step of 1 %, so no decimal is shown.
TEST(Rulers, NarrowTimeRangesShowOneDecimal) {
  auto marks = TimeRulerMarks(0.5, 0.51, 0, 432, 13, 12, 20, 5, CharWidth);
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks[0].text, "50.0");
  marks = TimeRulerMarks(0.5, 0.53, 0, 432, 13, 12, 20, 5, CharWidth);
  EXPECT_EQ(marks[0].text.find('.'), std::string::npos);
}

// The larger magnitude decides, so -200 counts as 200. The bounds belong to the finer side: 1
// still gets three decimals, 10 two and 100 one, and anything above 100 gets none.
TEST(Rulers, ValueLabelDecimalsFollowTheLargerEnd) {
  struct Case {
    double lo, hi;
    int decimals;
  } cases[] = {{0, 100, 1}, {0, 100.5, 0}, {-200, 5, 0}, {0, 10, 2}, {0, 10.5, 1}, {0, 1, 3}, {0.001, 0.002, 3}};
  for (const Case& c : cases) EXPECT_EQ(ValueLabelDecimals(c.lo, c.hi), c.decimals) << c.lo << " " << c.hi;
}

TEST(Rulers, ValueRulerLabelsAndTheBottomRule) {
  // Height 113: the scale runs from y 100 (0.001) to y 0 (0.002).
  auto marks = ValueRulerMarks(0.001, 0.002, 0, 32, 113, 12, 3, CharWidth);
  const RulerMark* low = Labelled(marks, "0.001");
  ASSERT_NE(low, nullptr);
  EXPECT_NEAR(low->pos, 100, 1);
  EXPECT_TRUE(low->labelled);
  // The text ends 4 pixels left of the ruler's right edge. At 30 pixels wide it starts at -2 and
  // is still labelled, so width does not suppress a value label.
  EXPECT_EQ(low->labelX, 32 - 30 - 4);
  EXPECT_EQ(low->labelY, low->pos - 6);
  // The lowest label sits 13 pixels above the bottom; a text whose lower half reaches it is left out.
  marks = ValueRulerMarks(0, 100, 0, 32, 105, 24, 3, CharWidth);
  const RulerMark* zero = Labelled(marks, "0.0");
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->pos, 92);
  EXPECT_TRUE(zero->labelled);
  marks = ValueRulerMarks(0, 100, 0, 32, 105, 26, 3, CharWidth);
  zero = Labelled(marks, "0.0");
  ASSERT_NE(zero, nullptr);
  EXPECT_FALSE(zero->labelled);
  EXPECT_TRUE(ValueRulerMarks(5, 5, 0, 32, 100, 12, 3, CharWidth).empty());
}

}  // namespace
}  // namespace fxgraph
