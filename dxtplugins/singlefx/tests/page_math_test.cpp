/*
 * Checks the arithmetic behind the settings pages with plain numbers, so no window is needed.
 * Mouse positions become slider values and values become fill widths, keys become steps, and a
 * change to one linked size moves the other two. The colour area is covered both ways: StripColor
 * turns a position into a colour and StripMarker finds the position for a colour, so the two must
 * agree on the same layout. Many cases feed NaN or values beyond the range to pin down how they
 * are held.
 */
#include "dxtplugins/singlefx/page_math.h"

#include <gtest/gtest.h>

#include <limits>

namespace singlefx {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PageMath, SliderValueClampsPastEitherEnd) {
  const struct {
    int x;
    double lo, hi, want;
  } cases[] = {
      {-50, 0, 100, 0},   {100, 0, 100, 0},  {200, 0, 100, 50},   {300, 0, 100, 100}, {900, 0, 100, 100},
      {100, 1.33, 3.0, 1.33}, {0, 1.33, 3.0, 1.33}, {300, 1.33, 3.0, 3.0}, {200, 1.33, 3.0, 1.33 + 0.5 * (3.0 - 1.33)},
  };
  // The slider spans x = 100 to 300, so x = 200 is halfway and gives 50 on a scale of 0 to 100.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SliderValue(c.x, 100, 300, c.lo, c.hi), c.want) << c.x;
  // With left equal to right there is no width to divide by, and the low end is returned.
  EXPECT_EQ(SliderValue(5, 10, 10, 0, 100), 0);  // an empty rectangle
}

TEST(PageMath, SliderFillAndPercent) {
  EXPECT_EQ(SliderFill(193, 0), 0);
  EXPECT_EQ(SliderFill(193, 50), 96);
  // Widths are truncated: 193 x 0.999 = 192.8 gives 192, so the bar is full only at 100 percent.
  EXPECT_EQ(SliderFill(193, 99.9), 192);
  EXPECT_EQ(SliderFill(193, 100), 193);
  EXPECT_EQ(SliderFill(193, 250), 193);
  EXPECT_EQ(SliderFill(193, -4), 0);
  EXPECT_EQ(SliderFill(193, kNaN), 0);
  EXPECT_EQ(SliderFill(0, 50), 0);
  EXPECT_EQ(SliderFill(1, 100), 1);
  // The factor is 100 / (3.0 - 1.33), which puts 1.85 at about 31.1 percent.
  EXPECT_NEAR(SliderPercent(1.85, 1.33, 3.0), (1.85 - 1.33) * 59.880239520958085, 1e-9);
  EXPECT_DOUBLE_EQ(SliderPercent(3.0, 1.33, 3.0), 100);
  EXPECT_DOUBLE_EQ(SliderPercent(40, 0, 100), 40);
  EXPECT_DOUBLE_EQ(SliderPercent(kNaN, 0, 100), 0);
  EXPECT_DOUBLE_EQ(SliderPercent(7, 1.33, 3.0), 100);
  EXPECT_DOUBLE_EQ(PageValue(-3, 0, 100), 0);
  // Infinity goes to the low end, unlike a large finite value, which SliderPercent above holds at
  // the top.
  EXPECT_DOUBLE_EQ(PageValue(std::numeric_limits<double>::infinity(), 0, 100), 0);
}

TEST(PageMath, KeyStepsComeFromVirtualKeysAndClamp) {
  const struct {
    unsigned key;
    int step;
  } keys[] = {{0x21, 10}, {0x22, -10}, {0x25, -1}, {0x28, -1}, {0x26, 1}, {0x27, 1}, {'!', 10}, {0x20, 0}, {0x29, 0},
              {0x0D, 0}, {0x41, 0}};
  // Page Up and Page Down step by 10, the arrows by 1. The character '!' has the same code as Page
  // Up, 0x21, so it steps too; 0x20 and 0x29 lie just outside the range and give 0.
  for (const auto& k : keys) EXPECT_EQ(KeyStep(k.key), k.step) << k.key;
  EXPECT_DOUBLE_EQ(StepValue(95, 10), 100);
  EXPECT_DOUBLE_EQ(StepValue(5, -10), 0);
  EXPECT_DOUBLE_EQ(StepValue(40, 1), 41);
  // NaN counts as 0 before the step is added.
  EXPECT_DOUBLE_EQ(StepValue(kNaN, 1), 1);
  EXPECT_DOUBLE_EQ(StepValue(100, -1), 99);
  EXPECT_DOUBLE_EQ(StepValue(150, -10), 90);  // a stored value past the top steps from 100
}

TEST(PageMath, LinkedSizesFollowTheChangeEachClamped) {
  double r = 10, g = 10, b = 10;
  MoveLinked(r, g, b, 40);
  EXPECT_EQ(r, 40);
  EXPECT_EQ(g, 40);
  EXPECT_EQ(b, 40);
  r = 90, g = 95, b = 20;
  // The first size moves from 90 to 100, a change of 10. The second would reach 105 and is held at
  // 100, while the third goes from 20 to 30.
  MoveLinked(r, g, b, 100);
  EXPECT_EQ(r, 100);
  EXPECT_EQ(g, 100);
  EXPECT_EQ(b, 30);
  r = 50, g = 5, b = kNaN;
  // 120 is held at 100, so the change is 50 and not 70; the NaN size counts as 0 and ends at 50.
  MoveLinked(r, g, b, 120);  // the dragged value is clamped before its change counts
  EXPECT_EQ(r, 100);
  EXPECT_EQ(g, 55);
  EXPECT_EQ(b, 50);
}

// In mode 0 a press picks the zone by offset: below 25, 25 to 54, and from 55 on. Mode 4 gives the
// strip and mode 5 the screen pixel wherever the pointer is, so a drag can leave the zone it began
// in.
TEST(PageMath, ColourAreaZones) {
  const struct {
    int d, mode;
    bool press;
    ColorAction want;
  } cases[] = {
      {0, 0, true, ColorAction::Dialog},    {24, 0, true, ColorAction::Dialog},  {25, 0, true, ColorAction::Dropper},
      {54, 0, true, ColorAction::Dropper},  {55, 0, true, ColorAction::Strip},   {200, 0, true, ColorAction::Strip},
      {10, 4, false, ColorAction::Strip},   {40, 4, false, ColorAction::Strip},  {10, 5, false, ColorAction::ScreenPixel},
      {300, 5, false, ColorAction::ScreenPixel}, {40, 0, false, ColorAction::None}, {10, 0, false, ColorAction::None},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorActionAt(c.d, c.mode, c.press), c.want) << c.d << " " << c.mode;
}

TEST(PageMath, StripColoursFollowTheHueAndLightnessScales) {
  EXPECT_EQ(StripColor(60, 0, 235, 28), (Rgb{254, 254, 254}));  // L = trunc(100 x 2.55) = 254
  EXPECT_EQ(StripColor(60, 28, 235, 28), (Rgb{0, 0, 0}));
  EXPECT_EQ(StripColor(65, 14, 235, 28), (Rgb{252, 0, 0}));  // full red, 253 / 255 of L 127's top
  // Hues start at column 65 and span 170 columns up to 235, so 57 columns on is about a third of
  // the way round, which is green.
  const Rgb green = StripColor(65 + 57, 14, 235, 28);
  EXPECT_GT(green.green, 200);
  EXPECT_LT(green.red + green.blue, 40);
  EXPECT_EQ(StripColor(400, 14, 235, 28), StripColor(235, 14, 235, 28));  // hue held at 100
  EXPECT_EQ(StripColor(100, 14, 60, 28), (Rgb{127, 127, 127}));         // no room for hues
  for (int d = 55; d < 235; ++d)
    for (int y = 0; y <= 28; ++y) {
      const Rgb c = StripColor(d, y, 235, 28);
      ASSERT_TRUE(c.red >= 0 && c.red <= 255 && c.green >= 0 && c.green <= 255 && c.blue >= 0 && c.blue <= 255)
          << d << " " << y;
    }
  // The falling ramp multiplies by 170 - hue and divides by 42, so hue 127 gives 43 / 42 of the
  // full value and has to be held at 255.
  EXPECT_EQ(StripColor(150, 6, 235, 28).green, 255);  // hue 127, where the hue ramp overshoots
}

TEST(PageMath, MarkersFindTheStripColourAgain) {
  // Grey has no hue, so its marker goes to column 60, left of where the hues begin at 65.
  EXPECT_EQ(StripMarker({128, 128, 128}, 235, 28).x, 60);
  EXPECT_EQ(StripMarker({0, 0, 0}, 235, 28).y, 28);
  EXPECT_EQ(StripMarker({255, 255, 255}, 235, 28).y, 0);
  EXPECT_EQ(StripMarker({254, 254, 254}, 235, 28).y, 0);  // (508 x 100 + 255) / 510 = 100
  // Red at the top: hue = bd - gd = 28 - 14 on a scale of 170 with sixths of 28.
  EXPECT_EQ(StripMarker({200, 100, 0}, 235, 28).x, 79);
  // The columns start past the grey ones and the rows stay clear of white and black, where the hue
  // is lost. Whole percents cost up to 1.7 columns of 170, hence the tolerance.
  for (int d : {66, 80, 120, 150, 200, 230}) {
    for (int y : {5, 14, 20}) {
      const Marker m = StripMarker(StripColor(d, y, 235, 28), 235, 28);
      EXPECT_NEAR(m.x, d, 3) << d << " " << y;
      EXPECT_NEAR(m.y, y, 2) << d << " " << y;
    }
  }
}

TEST(PageMath, EditTexts) {
  EXPECT_EQ(FormatRatio(1.85), "1.85:1");
  // A ratio keeps at least one decimal, whereas FormatValue drops the point from whole numbers, so
  // 50 stays "50".
  EXPECT_EQ(FormatRatio(2), "2.0:1");
  EXPECT_EQ(FormatRatio(1.33), "1.33:1");
  EXPECT_EQ(FormatRatio(2.35), "2.35:1");
  EXPECT_EQ(FormatRatio(2.5), "2.5:1");
  EXPECT_EQ(FormatValue(50), "50");
  EXPECT_EQ(FormatValue(33.33333), "33.33");
  EXPECT_EQ(FormatValue(100), "100");
  EXPECT_EQ(FormatValue(0.5), "0.5");
}

}  // namespace
}  // namespace singlefx
