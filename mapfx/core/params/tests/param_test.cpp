/*
 * Exercises single parameters through their public calls: definition checks, key insertion and
 * deletion, time bounds, toggle readings, nearest-key search and the marker word. Most cases start
 * from MakeDouble, which defines a one-key double, and then add keys with InsertKey. CFxData and
 * LoadKeys are not covered here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mapfx/core/params/param.h"

namespace {

// Define has to run before SetClampRange, since it zeroes the stored info. The 0..100 range takes
// effect only when defFlags holds FxDefClamped.
CFxParam MakeDouble(uint32_t flags, int defFlags = 0) {
  CFxParam scratch;
  double v = 0;
  FxParamDef d{1, 1, 1, FxTypeDouble, "A", "S > A", 0, 0, static_cast<int>(flags), defFlags, &v};
  EXPECT_TRUE(scratch.Define(d));
  scratch.SetClampRange(0, 100, 0, 100);
  return scratch;
}

TEST(Param, DefineChecksAndKeepsShortTexts) {
  CFxParam p;
  double v = 1;
  FxParamDef d{1, 1, 1, FxTypeDouble, nullptr, nullptr, 0, 0, 0, 0, &v};
  std::string n63(63, 'n'), n62(62, 'n');
  d.name = n63.c_str();
  d.label = n62.c_str();
  ASSERT_TRUE(p.Define(d));
  // A name of 63 characters is dropped whole rather than cut, while the 62-character label is the
  // longest that is kept.
  EXPECT_STREQ(p.GetName(), "");
  EXPECT_EQ(std::string(p.GetLabel()), n62);
  d.type = 13;
  EXPECT_FALSE(p.Define(d));
  d.type = FxTypeText;
  d.valueSize = 1025;
  EXPECT_FALSE(p.Define(d));
  d.type = FxTypeDouble;
  d.initialValue = nullptr;
  EXPECT_FALSE(p.Define(d));
}

TEST(Param, FullKeyedBlockSize) {
  CFxParam p = MakeDouble(FxKeyInterp | FxKeyTimes | FxKeyLerp);
  for (int k = 1; k < 128; ++k) {
    double v = k;
    ASSERT_TRUE(p.InsertKey(k, k / 128.0, &v, kFxInterpStraight)) << k;
  }
  EXPECT_EQ(p.GetKeyBlockSize(), 16 + 128 * 20);
  double v = 1;
  // Refused by the key limit, not by space: 128 keys of 20 bytes use 2576 of the 8192 bytes.
  EXPECT_FALSE(p.InsertKey(128, 1.0, &v, 0));
  CFxParam q;
  EXPECT_TRUE(q.Create(p.GetKeyBlock(), &p.GetInfo()));
  EXPECT_EQ(q.GetKeyCount(), 128);
}

TEST(Param, InsertAndDeleteKeys) {
  CFxParam p = MakeDouble(FxKeyInterp | FxKeyTimes | FxKeyLerp, FxDefClamped);
  double v = 10;
  EXPECT_FALSE(p.InsertKey(1, 0.0, &v, 0));
  EXPECT_FALSE(p.InsertKey(1, 1.25, &v, 0));
  EXPECT_TRUE(p.InsertKey(1, 0.5, &v, 0));
  EXPECT_FALSE(p.InsertKey(1, 0.5, &v, 0));  // equal to its neighbour
  v = 500;                                    // clamped in place
  EXPECT_TRUE(p.InsertKey(2, 1.0, &v, 0));
  EXPECT_EQ(v, 100);
  EXPECT_EQ(p.GetCurrentKey(), 2);
  EXPECT_EQ(p.GetKeyCount(), 3);

  ASSERT_TRUE(p.DeleteCurrentKey());  // the last key: the new last becomes current
  EXPECT_EQ(p.GetCurrentKey(), 1);
  p.SetCurrentKey(0);
  EXPECT_FALSE(p.DeleteCurrentKey());
  EXPECT_FALSE(p.SetCurrentKey(2));

  CFxParam s = MakeDouble(FxKeyLerp);
  EXPECT_FALSE(s.InsertKey(1, 0.5, &v, 0));  // static: no times
}

TEST(Param, SetKeyPointKeepsTimesInOrder) {
  CFxParam p = MakeDouble(FxKeyInterp | FxKeyTimes | FxKeyLerp);
  double v = 1;
  p.InsertKey(1, 0.5, &v, 0);
  p.InsertKey(2, 0.75, &v, 0);
  CFxKeyPoint k0;
  k0.time = 0.4;
  k0.value = 3;
  EXPECT_TRUE(p.SetKeyPoint(0, k0));
  // Key 0 was asked for 0.4, which its neighbours allow, but SetKeyTime pins the first key to 0.
  EXPECT_EQ(p.GetKeyTime(0), 0);
  CFxKeyPoint k1;
  k1.time = 0.9;
  EXPECT_TRUE(p.SetKeyPoint(1, k1));
  EXPECT_EQ(p.GetKeyTime(1), 0.75);
  k1.time = 2;
  EXPECT_TRUE(p.SetKeyPoint(2, k1));
  EXPECT_EQ(p.GetKeyTime(2), 1);
}

TEST(Param, ToggleKeysReadAsZeroAndHundred) {
  CFxParam scratch;
  double v = 0;
  FxParamDef d{1, 1, 1, FxTypeDouble, "T", "S > T", 0, 0, FxKeyTimes, FxDefToggle, &v};
  ASSERT_TRUE(scratch.Define(d));
  scratch.InsertKey(1, 0.25, &v, 0);
  scratch.InsertKey(2, 0.5, &v, 0);
  std::vector<double> seen;
  for (int k = 0; k < 3; ++k) {
    CFxKeyPoint kp;
    ASSERT_TRUE(scratch.GetKeyPoint(k, kp));
    seen.push_back(kp.value);
  }
  // The stored values are all 0, so the 100 can only come from the odd key index.
  EXPECT_EQ(seen, (std::vector<double>{0, 100, 0}));
}

TEST(Param, NearestKeyTiesGoToTheLaterKey) {
  CFxParam p = MakeDouble(FxKeyTimes | FxKeyLerp);
  double v = 0;
  p.InsertKey(1, 0.25, &v, 0);
  p.InsertKey(2, 0.75, &v, 0);
  EXPECT_EQ(p.FindNearestKey(0.5), 2);
  // 0.125 lies halfway between the keys at 0 and 0.25, so the tie rule picks key 1.
  EXPECT_EQ(p.FindNearestKey(0.125), 1);
  EXPECT_EQ(p.FindNearestKey(0.1), 0);
  EXPECT_EQ(p.FindNearestKey(-3), 0);
}

TEST(Param, KeyModesAndMarkers) {
  CFxParam p = MakeDouble(FxKeyLerp);
  ASSERT_TRUE(p.SetKeyMode(3));
  EXPECT_EQ(p.GetFlags(), FxKeyLerp | FxKeyTimes | FxKeyInterp);
  EXPECT_EQ(p.GetKeyInterp(0), kFxInterpStraight);
  double v = 4;
  p.InsertKey(1, 0.5, &v, 0);
  p.Select(true);
  p.UpdateKeyState(5, 11, false);  // frame 5 of 11 is time 0.5
  EXPECT_EQ(*p.GetState(), 3 + 4);
  p.UpdateKeyState(4, 11, true);
  // Frame 4 is time 0.4, nearest to the key at 0.5. That key rounds to frame 5, so 4 is not added
  // and the word stays at 3.
  EXPECT_EQ(*p.GetState(), 3);
  EXPECT_EQ(p.GetCurrentKey(), 1);
  ASSERT_TRUE(p.SetKeyMode(4));
  EXPECT_EQ(p.GetKeyCount(), 1);
  EXPECT_FALSE(p.IsSelected());
  EXPECT_EQ(p.GetFlags(), FxKeyLerp);
  EXPECT_FALSE(p.SetKeyMode(5));
}

}  // namespace
