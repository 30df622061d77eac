/*
 * Checks how two keyframe records are blended into one, how single cells are read out, and how
 * their numbers are brought into range. A table of kinds drives all three, since a cell is two raw
 * words whose meaning depends on its kind. The tests start from KeyA and KeyB, whose unused bytes
 * hold junk, and Interpolate fills its output with a pattern first, so a byte that is wrongly
 * copied or never written shows up.
 */
#include "effecthost/param_block.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace effecthost {
namespace {

using ::effectlib::kKindCheck;
using ::effectlib::kKindColour;
using ::effectlib::kKindGroup;
using ::effectlib::kKindMenu;
using ::effectlib::kKindPoint;
using ::effectlib::kKindSlider;

// Six cells, one of each kind: point, menu, number, colour, check box, group.
constexpr int32_t kSixKinds[6] = {kKindPoint, kKindMenu, kKindSlider, kKindColour, kKindCheck, kKindGroup};
using Record = tADAPTERPROPS<7>;  // the seventh cell is not described

Record KeyA() {
  Record r;
  std::memset(&r, 0, sizeof r);
  r.count = 6;
  r.toggle = 1;
  r.reserved[1] = 0x5a;
  r.cells[0] = ParamValue::Point(0.2f, 0.8f);
  // The second word of these cells is junk that blending has to clear. The colour's top byte and
  // the upper three bytes of the check box are junk too.
  r.cells[1] = ParamValue{{3, 0xdeadbeef}};
  r.cells[2] = ParamValue{{std::bit_cast<uint32_t>(0.25f), 77}};
  r.cells[3] = ParamValue{{0xAAFF0000u, 9}};
  r.cells[4] = ParamValue{{0x12345601u, 9}};
  r.cells[5] = ParamValue{{0x11111111u, 0x22222222u}};
  r.cells[6] = ParamValue{{0xA6A6A6A6u, 0xA7A7A7A7u}};
  return r;
}
Record KeyB() {
  Record r;
  std::memset(&r, 0xEE, sizeof r);
  // The count and toggle differ from key A's, which shows which header the result takes. The count
  // of 2 does not limit blending either: cells 2 to 4 are still mixed.
  r.count = 2;
  r.toggle = 0;
  r.cells[0] = ParamValue::Point(0.6f, 0.0f);
  r.cells[1] = ParamValue::Menu(7);
  r.cells[2] = ParamValue::Slider(0.75f);
  r.cells[3] = ParamValue::Colour(0x000000FFu);
  r.cells[4] = ParamValue::Check(false);
  return r;
}

Record Interpolate(double t, uint32_t count = 6) {
  const Record a = KeyA(), b = KeyB();
  Record out;
  std::memset(&out, 0xCD, sizeof out);
  EXPECT_EQ(InterpolateProps(&out, &a, &b, t, ParamKinds{kSixKinds, count}), 0);
  return out;
}

// Each kind has its own rule. Points and numbers are mixed, 0.25 + (0.75 - 0.25) x 0.25 = 0.375;
// colours are mixed byte by byte; menus and check boxes stay with key A; a group cell is zeroed.
// The second word is cleared wherever the kind does not use it.
TEST(InterpolateProps, EachKindAtAQuarter) {
  const Record r = Interpolate(0.25);
  EXPECT_EQ(r.cells[0].x(), LerpFloat(0.2f, 0.6f, 0.25));
  EXPECT_EQ(r.cells[0].y(), LerpFloat(0.8f, 0.0f, 0.25));
  EXPECT_EQ(r.cells[1].words[0], 3u);  // the menu keeps key A's item
  EXPECT_EQ(r.cells[1].words[1], 0u);
  EXPECT_EQ(r.cells[2].slider(), 0.375f);
  EXPECT_EQ(r.cells[2].words[1], 0u);
  EXPECT_EQ(r.cells[3].words[0], 0x00BF003Fu);  // 191 and 63, truncated; top byte cleared
  EXPECT_EQ(r.cells[3].words[1], 0u);
  EXPECT_EQ(r.cells[4].words[0], 1u);  // key A's low byte only
  EXPECT_EQ(r.cells[4].words[1], 0u);
  EXPECT_EQ(r.cells[5].words[0], 0u);
  EXPECT_EQ(r.cells[5].words[1], 0u);
}

// Cells beyond the described count are copied from key A unchanged, even at fraction 1.0 where the
// described numbers have reached key B.
TEST(InterpolateProps, HeaderAndUndescribedCellsComeFromKeyA) {
  const Record a = KeyA();
  for (double t : {0.0, 0.6, 1.0}) {
    const Record r = Interpolate(t);
    EXPECT_EQ(std::memcmp(&r, &a, 8), 0) << t;  // count, toggle and reserved bytes
    EXPECT_EQ(std::memcmp(&r.cells[6], &a.cells[6], 8), 0) << t;
  }
  // Without a library nothing is described: key A whole.
  const Record none = Interpolate(0.7, 0);
  // With a count of 0 even the junk words survive, because clearing is part of handling a
  // described cell.
  EXPECT_EQ(std::memcmp(&none, &a, sizeof a), 0);
}

TEST(InterpolateProps, MenusAndChecksKeepKeyAAtNinetyPercent) {
  const Record r = Interpolate(0.9);
  EXPECT_EQ(r.cells[1].menu(), 3);
  EXPECT_EQ(r.cells[4].words[0], 1u);
}

// A NaN fraction counts as 0 and gives key A. It needs its own handling, as comparisons with NaN
// are false and an ordinary clamp may let it through.
TEST(InterpolateProps, FractionOutsideTheRangeIsClamped) {
  const Record late = Interpolate(1.5), early = Interpolate(-0.2), nan = Interpolate(std::nan(""));
  EXPECT_EQ(late.cells[0].x(), 0.6f);
  EXPECT_EQ(late.cells[2].slider(), 0.75f);
  EXPECT_EQ(late.cells[3].words[0], 0x000000FFu);
  EXPECT_EQ(early.cells[0].x(), 0.2f);
  EXPECT_EQ(early.cells[2].slider(), 0.25f);
  EXPECT_EQ(nan.cells[2].slider(), 0.25f);
}

// Fraction 0 is no plain copy of key A: 0xAAFF0000 still loses its top byte.
TEST(InterpolateProps, ColourTopByteClearedEvenAtZero) {
  EXPECT_EQ(Interpolate(0.0).cells[3].words[0], 0x00FF0000u);
}

// Blending in place works only if each cell of key A is read before the output cell is written.
TEST(InterpolateProps, OutMayBeKeyA) {
  Record a = KeyA();
  const Record b = KeyB();
  InterpolateProps(&a, &a, &b, 1.0, ParamKinds{kSixKinds, 6});
  EXPECT_EQ(a.cells[2].slider(), 0.75f);
  EXPECT_EQ(a.toggle, 1);
}

TEST(Lerp, ExtendedPrecisionAndTruncation) {
  // (b - a) x t + a rounded once: 0.1f + (0.7f - 0.1f) x 0.3 in extended precision.
  const long double want = (static_cast<long double>(0.7f) - 0.1f) * 0.3L + 0.1f;
  EXPECT_EQ(LerpFloat(0.1f, 0.7f, 0.3), static_cast<float>(want));
  // The cut is made on the final sum, 255 - 63.75 = 191.25 giving 191. Cutting the difference
  // first would give 255 - 63 = 192.
  EXPECT_EQ(LerpByte(255, 0, 0.25), 191);
  EXPECT_EQ(LerpByte(0, 255, 0.25), 63);
  EXPECT_EQ(LerpByte(10, 20, 0.99), 19);
  EXPECT_EQ(LerpByte(10, 20, 2.0), 20);
}

// Index 6 is refused although the record has a seventh cell: the described count is the limit, not
// the array. Inside it, the kind asked for must also match the kind in the table.
TEST(GetParamCell, RefusalsLeaveTheValueUntouched) {
  const Record r = KeyA();
  const ParamKinds kinds{kSixKinds, 6};
  const struct {
    int index, kind;
  } refused[] = {{6, kKindSlider}, {-1, kKindPoint}, {2, kKindColour}, {0, kKindMenu}, {7, kKindSlider}};
  for (const auto& c : refused) {
    uint8_t value[8];
    std::memset(value, 0x5C, sizeof value);
    EXPECT_FALSE(GetParamCell(r.cells, kinds, c.index, value, c.kind)) << c.index;
    for (uint8_t b : value) EXPECT_EQ(b, 0x5C) << c.index;
  }
  uint8_t value[8] = {};
  ASSERT_TRUE(GetParamCell(r.cells, kinds, 3, value, kKindColour));
  // The cell is handed over raw, with the top byte and second word that blending would clear.
  EXPECT_EQ(std::memcmp(value, &r.cells[3], 8), 0);
  EXPECT_FALSE(GetParamCell(r.cells, ParamKinds{kSixKinds, 0}, 0, value, kKindPoint));
  EXPECT_FALSE(GetParamCell(r.cells, kinds, 0, nullptr, kKindPoint));
}

TEST(SanitizeCells, NumbersAndPointsInTheUnitRange) {
  Record r = KeyA();
  const float inf = std::numeric_limits<float>::infinity();
  r.cells[0] = ParamValue::Point(std::nanf(""), -inf);
  r.cells[2] = ParamValue::Slider(7.5f);
  // These bits read as a float are NaN, so the cell would change if the sanitiser went by value
  // and not by kind.
  r.cells[3] = ParamValue::Colour(0xFFFFFFFFu);
  Record s = r;
  SanitizeCells(s.cells, ParamKinds{kSixKinds, 6});
  EXPECT_EQ(s.cells[0].x(), 0.0f);
  EXPECT_EQ(s.cells[0].y(), 0.0f);
  EXPECT_EQ(s.cells[2].slider(), 1.0f);
  EXPECT_EQ(std::memcmp(&s.cells[3], &r.cells[3], 8), 0);  // other kinds as they are
  r.cells[2] = ParamValue::Slider(-inf);
  SanitizeCells(r.cells, ParamKinds{kSixKinds, 6});
  EXPECT_EQ(r.cells[2].slider(), 0.0f);
}

}  // namespace
}  // namespace effecthost
