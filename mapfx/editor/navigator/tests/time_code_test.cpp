/*
 * Runs tables of frames, rates and typed texts through the read-out functions in both directions,
 * frame to text and text to frame, and checks the play timer's interval. It needs no window, as
 * the results depend on the arguments alone. A failing row prints its input, so it can be found in
 * its table.
 */
#include <gtest/gtest.h>

#include "mapfx/editor/navigator/time_code.h"

namespace fxnavigator {
namespace {

TEST(TimeCode, TextOfAFrame) {
  const struct {
    int frame, rate;
    const char* text;
  } cases[] = {
      {1512, 25, "01:00:12"},  {90000, 25, "00:00:00"},  // minutes wrap at 60
      {0, 30, "00:00:00"},     {35, 30, "00:01:05"},     {29, 30, "00:00:29"},
      {35, 0, "00:01:05"},     {35, 75, "00:01:05"},     {35, -4, "00:01:05"},  // guarded to 30
      {61, 60, "00:01:01"},    {3, 1, "00:03:00"},       {-7, 25, "00:00:00"},
  };
  // 1512 at 25 is 60 seconds and 12 frames, hence 01:00:12, while 90000 at 25 is 3600 seconds, a
  // whole hour, and wraps to zero.
  for (const auto& c : cases) EXPECT_EQ(TimeCodeText(c.frame, c.rate), c.text) << c.frame << " at " << c.rate;
  EXPECT_EQ(TimeText(1512, 25, false), "1512");
  EXPECT_EQ(TimeText(1512, 25, true), "01:00:12");
}

TEST(TimeCode, TypedTextNamesAFrameWithinTheClip) {
  const struct {
    const char* text;
    bool timeCode;
    int rate, frameCount, frame;
  } cases[] = {
      {"00:01:05", true, 30, 100, 35},
      {"00:01:05", true, 30, 20, 19},       // beyond the end: the last frame
      {"59:59:29", true, 30, 50, 49},
      {"01:00:00", true, 25, 100000, 1500},
      {"12:34:17", true, 25, 100000, 18867},  // 17 + 25 x 34 + 1500 x 12
      {"00:01:00", true, 0, 100, 30},       // a rate of 0 counts as 30
      {"00:01:00", true, 90, 100, 30},
      {"0a:0b:0c", true, 30, 100, 0},       // non-digits count 0
      {"00:01:0", true, 30, 100, -1},       // too short: nothing
      {"", true, 30, 100, -1},
      {"42", false, 30, 100, 42},
      {"42abc", false, 30, 100, 42},
      {"  7", false, 30, 100, 7},
      {"+7", false, 30, 100, 7},
      {"150", false, 30, 100, 99},
      {"99999999999999999999", false, 30, 100, 99},
      {"-5", false, 30, 100, 0},
      {"x", false, 30, 100, 0},
      {"3", false, 30, 0, 0},
  };
  // A clip of 0 frames still gives frame 0; -1 is kept for a time code that is too short.
  for (const auto& c : cases)
    EXPECT_EQ(TypedFrame(c.text, c.timeCode, c.rate, c.frameCount), c.frame) << '"' << c.text << '"';
}

TEST(TimeCode, PlayTimerCoversTwoFramesAndGuardsTheRate) {
  const struct {
    int rate, ms;
  } cases[] = {{30, 65}, {0, 65}, {75, 65}, {-1, 65}, {25, 79}, {60, 32}, {1, 1999}};
  // At 30 two frames last 2000 / 30 = 66 ms in whole numbers, and one less gives 65.
  for (const auto& c : cases) EXPECT_EQ(PlayInterval(c.rate), c.ms) << c.rate;
  EXPECT_EQ(TickRate(0), 30);
  EXPECT_EQ(TickRate(75), 75);  // ticks have no upper limit
  EXPECT_EQ(TickRate(1), 1);
}

}  // namespace
}  // namespace fxnavigator
