// Checks every first-generation library's effects against their table
// counts: names, flags, descriptors, presets and the ranges of stored cells.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "effectlib/framework/protocol.h"

namespace effectlib::testing {

// Releases a protocol object (for unique_ptr).
struct Released {
  // Gives the holder's reference back instead of deleting the object, whose lifetime is counted.
  void operator()(IUnknown* p) const { p->Release(); }
};

// One expected row: index is handed to CreateEffect, cls only labels failures, and the rest is
// compared with what the effect reports.
struct EffectCounts {
  int index;
  const char* cls;
  int presets, params;
  uint32_t flags;
};

// The return type has to be void for the ASSERT macros. n is both the number of rows and the first
// index the library must refuse.
inline void ExpectLibraryCounts(IEffectLibrary& library, const EffectCounts* counts, int n) {
  EXPECT_EQ(library.CreateEffect(n), nullptr);
  EXPECT_EQ(library.CreateEffect(-1), nullptr);
  for (int i = 0; i < n; ++i) {
    const EffectCounts& c = counts[i];
    SCOPED_TRACE(c.cls);
    IVideoEffect* effect = library.CreateEffect(c.index);
    ASSERT_NE(effect, nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(effect->GetName()).rfind("3D ", 0), 0u);
    EXPECT_EQ(effect->GetFlags(), c.flags);
    EXPECT_NE(effect->GetFlags() & kFlagTransition, 0u);
    int params = 0;
    ParamInfo info{};
    // Parameters are counted by asking until the effect refuses an index; presets are counted the
    // same way below.
    while (effect->GetParamInfo(params, &info)) {
      EXPECT_EQ(info.shown, 1);
      EXPECT_GT(std::strlen(info.label), 0u);
      if (info.kind == kKindSlider) {
        EXPECT_GE(info.default_value.slider(), 0);
        EXPECT_LE(info.default_value.slider(), 1);
        EXPECT_LT(info.minimum, info.maximum);
      } else if (info.kind == kKindMenu) {
        // As unsigned, a negative item becomes huge, so one comparison covers both ends of the
        // range.
        EXPECT_LT(static_cast<uint32_t>(info.default_value.menu()), uint32_t(info.item_count));
      }
      ++params;
    }
    EXPECT_EQ(params, c.params);
    int presets = 0;
    while (effect->GetPresetName(presets) != nullptr) ++presets;
    EXPECT_EQ(presets, c.presets);
    EXPECT_EQ(effect->GetPresetName(-1), nullptr);
    ParamValue v = ParamValue::Word(0x12345678);
    // By now params and presets are one past the last valid index, so these calls probe just
    // outside each range.
    EXPECT_FALSE(effect->GetPresetValue(0, params, &v));
    EXPECT_EQ(v.word(), 0x12345678u);  // left untouched
    EXPECT_FALSE(effect->GetPresetValue(presets, 0, &v));
    EXPECT_FALSE(effect->GetPresetValue(-1, 0, &v));
    EXPECT_FALSE(effect->GetPresetValue(0, -1, &v));
    EXPECT_FALSE(effect->GetPresetValue(0, 0, nullptr));
    // Every stored slider cell lies in 0..1, every menu cell names an item,
    // every point lies in 0..1.
    for (int p = 0; p < presets; ++p)
      for (int k = 0; k < params; ++k) {
        // The parameter's kind decides which range applies to the stored cell, so its info is
        // fetched again for each one.
        ASSERT_TRUE(effect->GetParamInfo(k, &info));
        ASSERT_TRUE(effect->GetPresetValue(p, k, &v));
        if (info.kind == kKindSlider) {
          // Phrased as being inside the range, so that a NaN fails too.
          EXPECT_TRUE(v.slider() >= 0 && v.slider() <= 1) << p << " " << k << " " << v.slider();
        } else if (info.kind == kKindMenu) {
          EXPECT_LT(static_cast<uint32_t>(v.menu()), uint32_t(info.item_count)) << p;
        } else if (info.kind == kKindPoint) {
          EXPECT_TRUE(v.x() >= 0 && v.x() <= 1 && v.y() >= 0 && v.y() <= 1) << p << " " << k;
        }
      }
    // Release answers the number of references left; 0 shows that none of the calls above kept
    // one.
    EXPECT_EQ(effect->Release(), 0u);
  }
}

}  // namespace effectlib::testing
