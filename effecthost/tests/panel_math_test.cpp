#include "effecthost/panel_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace effecthost {
namespace {

TEST(KnobFrame, UnsetEndsAndMiddle) {
  EXPECT_EQ(KnobFrame(-1, kKnobFrames), -1);
  EXPECT_EQ(KnobFrame(0, kKnobFrames), 0);
  EXPECT_EQ(KnobFrame(0.5f, kKnobFrames), 22);
  EXPECT_EQ(KnobFrame(1.0f, kKnobFrames), 44);
  EXPECT_EQ(KnobFrame(std::nanf(""), kKnobFrames), -1);
}

TEST(KnobDrag, TwoHundredPixelsCoverTheRange) {
  EXPECT_FLOAT_EQ(KnobDrag(0.5f, 300, 200), 1.0f);
  EXPECT_FLOAT_EQ(KnobDrag(0.5f, 300, 100), 1.0f);
  EXPECT_FLOAT_EQ(KnobDrag(1.0f, 100, 400), 0.0f);
  EXPECT_FLOAT_EQ(KnobDrag(0.25f, 100, 90), 0.3f);
}

TEST(NumberText, CutNotRounded) {
  struct Case {
    float minimum, maximum, knob;
    int decimals;
    const char* text;
  } cases[] = {
      {0, 1, 0.375f, 1, "0.3"}, {0, 100, 0.5f, 1, "50.0"}, {0, 100, 0.5f, 0, "50"},
      {10, 20, 0.25f, 2, "12.50"}, {0, 1, 1.0f, 9, "1.000000"},  // decimals held to 6
      {0, 1, 0.5f, -3, "0"},  // a negative count of decimals cuts before the point
      {-1, 1, 0.0f, 1, "-1.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberText(c.minimum, c.maximum, c.knob, c.decimals), c.text) << c.text;
  EXPECT_EQ(NumberText(0, 1e30f, 1, 2), "0");  // no text past the buffer
}

TEST(NumberFromText, ClampedAndWordsReadZero) {
  EXPECT_FLOAT_EQ(NumberFromText(0, 100, "50"), 0.5f);
  EXPECT_FLOAT_EQ(NumberFromText(10, 20, "word"), 0.0f);   // 0 lies below the range
  EXPECT_FLOAT_EQ(NumberFromText(10, 20, "25"), 1.0f);
  EXPECT_FLOAT_EQ(NumberFromText(10, 20, " 12.5x"), 0.25f);
  EXPECT_FLOAT_EQ(NumberFromText(5, 5, "5"), 0.0f);        // an empty range reads 0
  EXPECT_FLOAT_EQ(NumberFromText(0, 1, nullptr), 0.0f);
}

TEST(ReadNumber, LeadingNumberOnly) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"1.5", 1.5}, {"  -2e2z", -200}, {"+.5", 0.5}, {"-", 0}, {"inf", 0}, {"nan", 0}, {"0x10", 0},
               {"3e", 3}, {"1e999", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << c.text;
}

TEST(PointTexts, TopIsPlusHundred) {
  EXPECT_EQ(PointXText(0.75f), "50.0");
  EXPECT_EQ(PointYText(0.0f), "100.0");
  EXPECT_EQ(PointYText(1.0f), "-100.0");
  EXPECT_FLOAT_EQ(PointXFromText("150"), 1.0f);
  EXPECT_FLOAT_EQ(PointYFromText("-100"), 1.0f);
  EXPECT_FLOAT_EQ(PointYFromText("50"), 0.25f);
  EXPECT_FLOAT_EQ(PointXFromText("zero"), 0.5f);
}

// A template page's edit rounds value x 100 to one decimal, where the
// panel's number text cuts: 0.35 (a float just below) shows 35.0, not 34.9.
TEST(PercentText, RoundedToOneDecimal) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.35f, "35.0"}, {0.44f, "44.0"}, {0.375f, "37.5"}, {0.0f, "0.0"}, {1.0f, "100.0"}, {0.12345f, "12.3"}};
  for (const auto& c : cases) EXPECT_EQ(PercentText(c.value), c.text) << c.value;
  EXPECT_EQ(NumberText(0, 100, 0.35f, 1), "34.9");
}

TEST(Handle, OffsetsAndDrags) {
  // The 112 x 69 background: travel 104 x 61, handle 18 x 18.
  EXPECT_EQ(HandleOffset(1.0f, 104, 18), 86);
  EXPECT_EQ(HandleOffset(0.5f, 61, 18), 21);
  EXPECT_FLOAT_EQ(HandleValue(4 + 43 + 5, 5, 4, 104, 18), 0.5f);
  EXPECT_FLOAT_EQ(HandleValue(500, 5, 4, 104, 18), 1.0f);
  EXPECT_FLOAT_EQ(HandleValue(0, 0, 4, 18, 18), 0.0f);  // no travel
}

TEST(Slider, ClickAtSixty) {
  const float v = SliderValue(60, 14);
  EXPECT_FLOAT_EQ(v, 46.0f / 84);
  EXPECT_EQ(SliderThumbX(v) + 14, 60);
  EXPECT_FLOAT_EQ(SliderValue(-50, 14), 0.0f);
  EXPECT_FLOAT_EQ(SliderValue(500, 14), 1.0f);
}

TEST(Description, BoundsAndIds) {
  EXPECT_EQ(MenuItemCount(-4), 0);
  EXPECT_EQ(MenuItemCount(11), 10);
  EXPECT_EQ(Decimals(7), 6);
  // Ids by kind: point, menu, number, colour, check box, framed group; other kinds none.
  const int ids[] = {3, 1, 2, 2, 1, 1};
  for (int kind = kPoint; kind <= kGroup; ++kind) EXPECT_EQ(EntryIdCount(kind, true), ids[kind]) << kind;
  EXPECT_EQ(EntryIdCount(kGroup, false), 0);
  EXPECT_EQ(EntryIdCount(9, true), 0);
  EXPECT_EQ(EntryExtent(9, 50, 50).right, 0);
}

TEST(HelpButtonX, TitleOrPanelWidth) {
  EXPECT_EQ(HelpButtonX(5, 180, 0), 5 + 180 - 28);      // no title
  EXPECT_EQ(HelpButtonX(5, 180, 300), 5 + 300 + 10);    // a title wider than the panel
}

}  // namespace
}  // namespace effecthost
