/*
 * Checks the host that hands parameter values to an effect: which requests it answers, which
 * interfaces it refuses, and how text becomes a value by the checked route (SetFromText) and the
 * unchecked one (SetRawFromText). Each host test builds its own ParamTableHost from the same
 * three-entry table, so a value set in one test cannot reach another. The last test looks at the
 * frame and timing records without a host.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "testhost/effectlib/effect_host.h"

namespace fxhost::effectlib {
namespace {

using ::effectlib::kKindColour;
using ::effectlib::kKindPoint;
using ::effectlib::kKindSlider;

// One parameter of each kind, found by index in the tests: 0 is a slider, 1 a colour, 2 a point.
// The point gets no default of its own and keeps the zero bytes of the memset.
std::vector<ParamInfo> Params() {
  std::vector<ParamInfo> p(3);
  for (auto& i : p) std::memset(&i, 0, sizeof i);
  p[0].kind = kKindSlider;
  p[0].default_value = ParamValue::Slider(0.25f);
  p[1].kind = kKindColour;
  p[1].default_value = ParamValue::Colour(0x123456);
  p[2].kind = kKindPoint;
  return p;
}

TEST(ParamTableHost, AnswersOnlyKnownIndicesOfTheDeclaredKind) {
  ParamTableHost host(Params());
  // Starts as a point, so reading 0.25 back shows that the call wrote the cell.
  ParamValue cell = ParamValue::Point(9.0f, 9.0f);
  ASSERT_TRUE(host.GetParam(0, &cell, kKindSlider));
  EXPECT_EQ(cell.slider(), 0.25f);
  const ParamValue before = ParamValue::Point(7.0f, 8.0f);
  // Two valid indices asked for with the wrong kind, one index just past the end and one negative.
  for (auto [index, kind] : {std::pair{0, kKindColour}, {3, kKindSlider}, {-1, kKindSlider}, {1, kKindPoint}}) {
    cell = before;
    EXPECT_FALSE(host.GetParam(index, &cell, kind)) << index;
    EXPECT_EQ(std::memcmp(&cell, &before, sizeof cell), 0);  // untouched
  }
  EXPECT_FALSE(host.GetParam(0, nullptr, kKindSlider));
  EXPECT_FALSE(host.Reserved4(1, 2, 3));
  EXPECT_EQ(host.Reserved5(1, 2), 0);
  EXPECT_FALSE(host.Reserved6(1, 2));
}

TEST(ParamTableHost, RefusesTheAllocatorUnlessOffered) {
  ParamTableHost host(Params());
  // A non-null start, so the null afterwards shows that a refusal clears the pointer too.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(host.QueryInterface(::effectlib::kIidVideoAllocator, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(host.QueryInterface(::effectlib::kIidVideoHost, &out), S_OK);
  EXPECT_EQ(out, static_cast<IVideoHost*>(&host));
  // The successful query added one reference and the refused one added none; Release gives it back
  // before the host leaves the stack.
  EXPECT_EQ(host.references(), 2u);
  host.Release();
}

TEST(ParamTableHost, ParsesValuesByKind) {
  ParamTableHost host(Params());
  std::string error;
  EXPECT_TRUE(host.SetFromText(0, "0.75", error));
  EXPECT_EQ(host.value(0).slider(), 0.75f);
  EXPECT_TRUE(host.SetFromText(1, "#FF8000", error));
  EXPECT_EQ(host.value(1).colour(), 0x0080FFu);  // stored as 0x00BBGGRR
  // The 0x form is the stored word itself, with no swap of red and blue as in the # form.
  EXPECT_TRUE(host.SetFromText(1, "0x0000FF", error));
  EXPECT_EQ(host.value(1).colour(), 0xFFu);
  EXPECT_TRUE(host.SetFromText(2, "0.5,0.25", error));
  EXPECT_EQ(host.value(2).y(), 0.25f);
  for (auto [index, text] : {std::pair{0, "1.5"}, {0, "nan"}, {0, ""}, {1, "red"}, {2, "0.5"}, {3, "1"}}) {
    // Cleared on each turn, or the message of an earlier failure would satisfy the last check.
    error.clear();
    EXPECT_FALSE(host.SetFromText(index, text, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ParamTableHost, RawValuesReachTheEffectUnchecked) {
  ParamTableHost host(Params());
  std::string error;
  ASSERT_TRUE(host.SetRawFromText(0, "nan", error)) << error;
  EXPECT_TRUE(std::isnan(host.value(0).slider()));
  ASSERT_TRUE(host.SetRawFromText(0, "-inf", error));
  EXPECT_EQ(host.value(0).slider(), -std::numeric_limits<float>::infinity());
  ASSERT_TRUE(host.SetRawFromText(0, "+infinity", error));
  EXPECT_EQ(host.value(0).slider(), std::numeric_limits<float>::infinity());
  ASSERT_TRUE(host.SetRawFromText(0, "1e30", error));  // far outside the descriptor's range
  EXPECT_EQ(host.value(0).slider(), 1e30f);
  ASSERT_TRUE(host.SetRawFromText(1, "0xFFFFFFFF", error));
  EXPECT_EQ(host.value(1).word(), 0xFFFFFFFFu);
  // Raw colours may be written signed or unsigned: -2147483648 is kept as its 32-bit pattern,
  // 0x80000000.
  ASSERT_TRUE(host.SetRawFromText(1, "-2147483648", error));
  EXPECT_EQ(host.value(1).word(), 0x80000000u);
  ASSERT_TRUE(host.SetRawFromText(2, "inf,nan", error));
  EXPECT_TRUE(std::isinf(host.value(2).x()));
  EXPECT_TRUE(std::isnan(host.value(2).y()));
  // Still a value of the parameter's kind, and a parameter that exists.
  for (auto [index, text] : {std::pair{0, "1e40"}, {0, "x"}, {0, ""}, {1, "4294967296"}, {1, "-2147483649"},
                             {1, "0x"}, {2, "1"}, {3, "0"}}) {
    // The numbers lie just outside what the kind can hold: 1e40 is above the largest float (about
    // 3.4e38), 4294967296 is 2^32, and -2147483649 is one below the smallest 32-bit integer.
    error.clear();
    EXPECT_FALSE(host.SetRawFromText(index, text, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(Records, AreZeroInitialisedAndFilledAsTheHostsFillThem) {
  // The expected numbers follow from the arguments: 2.0 / 0.5 is a duration of 4.0, and 2.0 * 25
  // is frame 50. Below, a first argument of 0 allows no such division, and the duration is 1.0.
  FrameInfo info = MakeFrameInfo(0.5, 2.0, 25.0);
  EXPECT_EQ(info.size, 48);
  EXPECT_EQ(info.valid_mask, 31);
  EXPECT_EQ(info.duration, 4.0);
  EXPECT_EQ(info.frame_number, 50);
  EXPECT_EQ(info.closing, 3);
  EXPECT_EQ(MakeFrameInfo(0.0, 2.0, 0.0).duration, 1.0);
  uint8_t px[16];
  // Two pixels of 4 bytes make a row of 8; the minus sign of a bottom-up frame must be kept.
  VideoFrame f = MakeFrame(px, 2, 2, -8);
  EXPECT_EQ(f.reserved[0], 0);
  EXPECT_EQ(f.reserved[1], 0);
  EXPECT_EQ(f.tag, 0);
  EXPECT_EQ(f.stride, -8);
}

}  // namespace
}  // namespace fxhost::effectlib
