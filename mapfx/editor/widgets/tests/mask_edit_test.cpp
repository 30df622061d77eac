/*
 * Drives MaskEditModel without a window: a test sets text and selection, sends characters through
 * Type, then reads the text, the caret and the taken and beep flags. The time-code cases share a
 * 00:00:00 field whose digit limits depend on the caret, the frame rate and the mode. Others cover
 * the mask's input classes, the valid-character list and the template made from a mask, and the
 * last one the placing of the LED square.
 */
#include <gtest/gtest.h>

#include "mapfx/editor/widgets/mask_edit.h"

namespace fxwidgets {
namespace {

MaskEditModel TimeCode(int fps, bool timecode = true, const char* valid = nullptr) {
  MaskEditModel m;
  m.SetMask("00:00:00", "__:__:__", valid);
  m.SetTimecode(timecode, fps);
  // SetMask can write the text itself, so the zeros go in after it.
  m.text = "00:00:00";
  return m;
}

std::string TypeAll(MaskEditModel& m, const char* keys) {
  for (const char* k = keys; *k; ++k) m.Type(*k);
  return m.text;
}

TEST(MaskEdit, TimeCodeStepsOverColonsAndLimitsDigits) {
  MaskEditModel m = TimeCode(25);
  // Six keys fill eight places because the caret steps over the colons at 2 and 5.
  EXPECT_EQ(TypeAll(m, "123424"), "12:34:24");
  struct Case {
    int caret;
    char c;
    bool taken;
  } cases[] = {
      {0, '6', false}, {0, '5', true}, {3, '6', false}, {6, '3', false}, {6, '2', true}, {1, '9', true},
  };
  for (const Case& c : cases) {
    MaskEditModel f = TimeCode(25);
    f.selStart = f.selEnd = c.caret;
    const auto r = f.Type(c.c);
    EXPECT_EQ(r.taken, c.taken) << c.caret << c.c;
    EXPECT_FALSE(r.beep);  // digit limits refuse silently
  }
  MaskEditModel end = TimeCode(25);
  // Caret 8 lies behind the last of the eight places, so the digit has nowhere to go.
  end.selStart = end.selEnd = 8;
  EXPECT_TRUE(end.Type('1').beep);
  MaskEditModel letter = TimeCode(25);
  EXPECT_TRUE(letter.Type('x').beep);
}

TEST(MaskEdit, FrameFieldTakesAtMostTheRateLessOne) {
  // At 25 frames the highest frame is 24: of "25" the 2 is taken and the 5 refused, which leaves
  // 20. At 10 frames the 1 of "19" is refused, and the 9 then fails at the same place.
  struct Case {
    int fps;
    const char* typed;
    const char* text;  // a refused digit leaves its place to the next
  } cases[] = {{25, "24", "00:00:24"}, {25, "25", "00:00:20"}, {30, "29", "00:00:29"}, {30, "30", "00:00:00"},
               {10, "19", "00:00:00"}, {10, "09", "00:00:09"}, {0, "29", "00:00:29"}};
  for (const Case& c : cases) {
    MaskEditModel m = TimeCode(c.fps);
    m.selStart = m.selEnd = 6;
    EXPECT_EQ(TypeAll(m, c.typed), c.text) << c.fps << " " << c.typed;
  }
}

TEST(MaskEdit, InputClassesAndControlCharacters) {
  MaskEditModel m;
  m.SetMask("##", nullptr, nullptr);
  EXPECT_TRUE(m.Type('-').taken);
  EXPECT_TRUE(m.Type(' ').taken);
  EXPECT_FALSE(m.Type('x').taken);
  MaskEditModel t = TimeCode(25);
  EXPECT_EQ(t.Type('\x01').beep, false);
  t.selStart = t.selEnd = 3;
  EXPECT_TRUE(t.Type('5').taken);
  MaskEditModel one = TimeCode(1);  // one frame a second: the frame field holds 0 only
  one.selStart = one.selEnd = 7;
  EXPECT_FALSE(one.Type('1').taken);
}

TEST(MaskEdit, ClockLimitsWithoutTimeCode) {
  MaskEditModel m = TimeCode(25, false);
  EXPECT_FALSE(m.Type('3').taken);
  EXPECT_TRUE(m.Type('2').taken);
  // After a 2 the second hour digit ends at 3. The refused 4 leaves the caret where it was, so the
  // next key tries the same place.
  EXPECT_FALSE(m.Type('4').taken);
  EXPECT_TRUE(m.Type('3').taken);
  EXPECT_EQ(m.text, "23:00:00");
}

TEST(MaskEdit, ValidCharactersSkipTheLimits) {
  MaskEditModel m = TimeCode(25, true, "0123456789:");
  EXPECT_EQ(TypeAll(m, "99"), "99:00:00");
  MaskEditModel digits;
  // An empty mask turns the mask off, yet the list still filters: the a is dropped.
  digits.SetMask("", nullptr, "0123456789");
  EXPECT_FALSE(digits.MaskOn());
  EXPECT_EQ(TypeAll(digits, "1a2"), "12");
}

TEST(MaskEdit, TypingOverASelectionReplacesOneCharacter) {
  MaskEditModel m = TimeCode(25);
  m.selStart = 0;
  m.selEnd = 5;
  // The selected five characters aren't deleted; the 1 overwrites the one at the start and the
  // rest stays.
  m.Type('1');
  EXPECT_EQ(m.text, "10:00:00");
  EXPECT_EQ(m.selStart, 1);
  EXPECT_FALSE(m.Type('\b').taken);  // backspace is dropped with the mask on
}

TEST(MaskEdit, BuildsItsTemplateFromTheMask) {
  MaskEditModel m;
  m.SetMask("LL-&", nullptr, nullptr);
  EXPECT_EQ(m.text, "  - ");
  EXPECT_EQ(TypeAll(m, "ab!"), "ab-!");
  MaskEditModel n;
  n.SetMask("LL", nullptr, nullptr);
  EXPECT_TRUE(n.Type('1').beep);
}

TEST(LedSquare, CentresInLargeAreasOnly) {
  // The square is 14 a side: 20 leaves 6 spare, so 3 before it, and a height of 30 leaves 16, so
  // 8.
  EXPECT_EQ(LedSquareOrigin(20, 20).x, 3);
  EXPECT_EQ(LedSquareOrigin(20, 20).y, 3);
  EXPECT_EQ(LedSquareOrigin(12, 16).x, 0);
  EXPECT_EQ(LedSquareOrigin(12, 16).y, 0);
  EXPECT_EQ(LedSquareOrigin(16, 30).y, 8);
}

}  // namespace
}  // namespace fxwidgets
