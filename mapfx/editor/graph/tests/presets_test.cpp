/*
 * Checks the interpolation presets and the curve presets against fixed words and their own tables.
 * An interpolation preset is looked up by command number, and applying it must change its own bits
 * of a key's word and keep the others. The curve tests put whole rows of keys on one effect and
 * read them back through Keys().
 */
#include "mapfx/editor/graph/presets.h"

#include <gtest/gtest.h>

#include "mapfx/core/effect/tests/test_effect.h"

namespace fxgraph {
namespace {

TEST(Presets, InterpolationPresetsReplaceTheirPart) {
  struct Case {
    int command;
    uint32_t before, after;
  } cases[] = {
      {4124, 0x7F7F7F7F, 0x3F3F3F3F}, {4125, 0x12345678, 0x0F7F0F7F}, {4110, 0x12345678, 0x7F0F7F0F},
      {4127, 0x7F7F7F7F, 0x7F7F0F7F}, {4130, 0x7F7F7F7F, 0x7F0F7F7F}, {4112, 0x12345678, 0x0F7F5678},
      {4113, 0x12345678, 0x12347F0F},
  };
  // For example, 4112 turns 0x12345678 into 0x0F7F5678: the upper 16 bits are replaced and 5678
  // stays. 4127 changes a single byte.
  for (const Case& c : cases) {
    const InterpPreset* p = InterpPresetForCommand(c.command);
    ASSERT_NE(p, nullptr) << c.command;
    EXPECT_EQ(ApplyInterpPreset(*p, c.before), c.after) << c.command;
    EXPECT_TRUE(InterpPresetMatches(*p, c.after)) << c.command;
  }
  EXPECT_EQ(InterpPresetForCommand(4115), nullptr);
  EXPECT_EQ(InterpPresetForCommand(4131), nullptr);
}

TEST(Presets, OnlyTheMatchingEntriesOfAWordMatch) {
  // A Linear key matches Linear alone; a Smooth word matches Smooth and both Smooth halves.
  struct Case {
    // Character i is '1' when entry i of kInterpPresets must match, so a string needs one
    // character per preset. 0x0F7F0F7F expects entries 1, 3 and 4.
    uint32_t word;
    const char* matching;
  } cases[] = {{0x3F3F3F3F, "1000000"}, {0x0F7F0F7F, "0101100"}, {0x7F0F7F0F, "0010011"}, {0x7F0F0F7F, "0001001"}};
  for (const Case& c : cases)
    for (int i = 0; i < kInterpPresetCount; ++i)
      EXPECT_EQ(InterpPresetMatches(kInterpPresets[i], c.word), c.matching[i] == '1') << c.word << " " << i;
}

class CurvePresetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.SetFrameCount(101);
    e.SelectParam(CFxTestEffect::kAmount);
  }
  std::vector<CFxKeyPoint> Keys() {
    std::vector<CFxKeyPoint> out(static_cast<size_t>(e.GetKeyCount(CFxTestEffect::kAmount)));
    for (size_t k = 0; k < out.size(); ++k) e.GetKeyPoint(CFxTestEffect::kAmount, static_cast<int>(k), out[k]);
    return out;
  }
  CFxTestEffect e;
};

TEST_F(CurvePresetTest, EveryRowGivesItsKeys) {
  for (int row = 1; row <= kCurvePresetCount; ++row) {
    ASSERT_TRUE(ApplyCurvePreset(e, CFxTestEffect::kAmount, row));
    // Rows count from 1, the table from 0. The effect is shared by the whole loop, so a row must
    // also replace the keys left by the row before.
    const CurvePreset& p = kCurvePresets[row - 1];
    std::vector<CFxKeyPoint> keys = Keys();
    ASSERT_EQ(static_cast<int>(keys.size()), p.keyCount) << row;
    for (int k = 0; k < p.keyCount; ++k) {
      EXPECT_DOUBLE_EQ(keys[k].time, p.keys[k].time) << row;
      EXPECT_DOUBLE_EQ(keys[k].value, p.keys[k].value) << row;
      EXPECT_EQ(keys[k].interp, p.keys[k].interp) << row;
    }
  }
}

TEST_F(CurvePresetTest, RowsThirteenAndSeven) {
  ApplyCurvePreset(e, CFxTestEffect::kAmount, 13);
  std::vector<CFxKeyPoint> keys = Keys();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].value, 50);
  ApplyCurvePreset(e, CFxTestEffect::kAmount, 7);
  keys = Keys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].value, 100);
  EXPECT_EQ(keys[1].value, 0);
  EXPECT_EQ(keys[1].time, 1);
}

TEST_F(CurvePresetTest, OtherRowsAndParametersAreRefused) {
  // Row 8 leaves three keys. The refused calls below must not touch them, which the final count
  // shows.
  ApplyCurvePreset(e, CFxTestEffect::kAmount, 8);
  for (int row : {0, 19, -1}) EXPECT_FALSE(ApplyCurvePreset(e, CFxTestEffect::kAmount, row));
  EXPECT_FALSE(ApplyCurvePreset(e, 999, 1));
  EXPECT_EQ(Keys().size(), 3u);
}

}  // namespace
}  // namespace fxgraph
