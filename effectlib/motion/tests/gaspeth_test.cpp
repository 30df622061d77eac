/*
 * Checks the filters through their C++ interfaces, without drawing a picture. One test hands the
 * whole library to the shared checker with the expected facts, another reads the first preset of
 * each filter, and the last spot-checks descriptor fields and preset cells of selected filters.
 * Each test makes its own library and releases it at the end, and effects are created by index, so
 * the factory order matters throughout.
 */
#include <gtest/gtest.h>

#include <string>

#include "effectlib/motion/gaspeth.h"
#include "effectlib/motion/tests/gaspeth_facts.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::gaspeth {
namespace {

using effectlib::IEffectLibrary;
using effectlib::IVideoEffect;
using effectlib::ParamValue;
namespace host = fxhost::effectlib;

TEST(Gaspeth, ProtocolOfTheLibraryAndEveryFilter) {
  IEffectLibrary* lib = NewLibrary();
  // The checker must leave the library's reference count as it found it, or the Release below
  // would not return zero.
  testing::CheckLibrary(testing::InterfaceCalls(), lib, kLibraryFacts);
  EXPECT_EQ(lib->Release(), 0u);
}

// The first preset of every filter; "Temp" holds two zero cells.
TEST(Gaspeth, FirstPresetOfEveryFilter) {
  const char* const first[kEffectCount] = {"Mighty Shaking", "Temp", "Temp", "Temp",      "Temp",
                                           "Temp",           "Temp", "Flow Down", "Beam Up", "Double Vision"};
  IEffectLibrary* lib = NewLibrary();
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = lib->CreateEffect(i);
    EXPECT_STREQ(e->GetPresetName(0), first[i]);
    // Wrapped in std::string to compare the text, not the pointers. Cell 1 is the second and last
    // of a "Temp" row; it starts as 5, so a call that wrote nothing would fail the check.
    if (std::string(first[i]) == "Temp") {
      ParamValue cell = ParamValue::Word(5);
      EXPECT_TRUE(e->GetPresetValue(0, 1, &cell));
      EXPECT_EQ(cell.words[0] | cell.words[1], 0u);
    }
    EXPECT_EQ(e->Release(), 0u);
  }
  lib->Release();
}

TEST(Gaspeth, DescriptorsAndPresetsCarryTheirValues) {
  IEffectLibrary* lib = NewLibrary();
  // The effect is released before the description is returned, so the checks below may rely only
  // on what outlives the effect object.
  auto describe = [&](int i) {
    IVideoEffect* e = lib->CreateEffect(i);
    host::EffectDescription d = host::Describe(e);
    e->Release();
    return d;
  };
  host::EffectDescription d = describe(0);
  EXPECT_EQ(d.params[8].kind, effectlib::kKindCheck);
  EXPECT_STREQ(d.params[8].label, "Synchronize Axes");
  EXPECT_EQ(d.params[8].width, 114);
  // Cells are indexed by preset, then parameter: this is the third preset's value for parameter 8,
  // the check box described above.
  EXPECT_TRUE(d.preset_cells[2][8].check());  // "Jack Hammer"
  // Exact equality holds because the value is stored, not computed; the f suffix matters, since
  // the double 0.505 is a different number.
  EXPECT_EQ(d.preset_cells[1][6].slider(), 0.505f);

  d = describe(5);  // Wiggle
  EXPECT_EQ(d.params[4].kind, effectlib::kKindMenu);
  EXPECT_EQ(d.params[4].item_count, 3);
  EXPECT_STREQ(d.params[4].items[2], "Transparent");
  // Menu values count from zero, so 1 picks the second of the three items.
  EXPECT_EQ(d.params[4].default_value.menu(), 1);
  EXPECT_STREQ(d.params[5].items[1], "Vertical");

  d = describe(7);  // Ripple
  EXPECT_EQ(d.params[0].kind, effectlib::kKindPoint);
  EXPECT_EQ(d.params[0].default_value.x(), 0.174419f);
  EXPECT_EQ(d.params[0].default_value.y(), 0.348837f);
  EXPECT_EQ(d.params[3].minimum, -100.0f);
  EXPECT_EQ(d.params[3].decimals, 1);
  EXPECT_EQ(d.preset_cells[2][0].x(), 0.2674f);  // "Lazy Water"
  EXPECT_EQ(d.preset_names[5], "Reset to None");

  d = describe(8);  // Rolling Waves
  EXPECT_EQ(d.preset_names[11], "Side to Side Distortion");
  EXPECT_EQ(d.preset_cells[12][0].slider(), 0.77f);
  EXPECT_EQ(d.preset_cells[12][0].y(), 0.5f);  // the unused second float
  EXPECT_EQ(d.params[0].maximum, 360.0f);

  d = describe(9);  // Warp
  EXPECT_EQ(d.params[3].item_count, 6);
  EXPECT_STREQ(d.params[3].items[5], "HSV 3");
  EXPECT_EQ(d.params[3].width, 176);
  EXPECT_EQ(d.preset_cells[6][3].menu(), 4);  // "Ugly!"
  // The second float of a slider cell differs between presets, so it has to be kept per row and
  // not filled with one constant.
  EXPECT_EQ(d.preset_cells[1][0].y(), 0.5f);  // "Harsh"
  EXPECT_EQ(d.preset_cells[0][0].y(), 0.0f);  // "Double Vision"
  lib->Release();
}

}  // namespace
}  // namespace effectlib::gaspeth
