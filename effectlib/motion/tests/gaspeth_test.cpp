#include <gtest/gtest.h>

#include <string>

#include "effectlib/motion/gaspeth.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::gaspeth {
namespace {

using effectlib::IEffectLibrary;
using effectlib::IVideoEffect;
using effectlib::ParamValue;
namespace host = fxhost::effectlib;

struct Expected {
  const char* name;
  uint32_t flags;
  int params;
  int presets;
  const char* first_preset;
};
// The factory table: index order, names, flags, parameter and preset counts.
const Expected kExpected[kEffectCount] = {
    {"Active Camera", 13, 9, 3, "Mighty Shaking"}, {"Earthquake", 13, 2, 1, "Temp"},
    {"Motion Blur", 13, 5, 1, "Temp"},             {"Shear Energy", 13, 7, 1, "Temp"},
    {"Spin Blur", 13, 5, 1, "Temp"},               {"Wiggle", 13, 6, 1, "Temp"},
    {"Zoom Blur", 13, 4, 1, "Temp"},               {"Ripple", 1, 7, 10, "Flow Down"},
    {"Rolling Waves", 1, 6, 13, "Beam Up"},        {"Warp", 1, 4, 8, "Double Vision"},
};

TEST(Gaspeth, LibraryObject) {
  IEffectLibrary* lib = NewLibrary();
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(lib->GetName(), "Ostrany Gaspeth");
  EXPECT_EQ(lib->Reserved(), nullptr);
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(lib->QueryInterface(effectlib::kIidVideoEffect, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(lib->QueryInterface(effectlib::kIidEffectLibrary, nullptr), E_FAIL);
  EXPECT_EQ(lib->CreateEffect(kEffectCount), nullptr);
  EXPECT_EQ(lib->CreateEffect(-1), nullptr);
  effectlib::IFrameProcessor* fp = lib->CreateFrameProcessor();
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(fp->Release(), 0u);
  EXPECT_EQ(lib->AddRef(), 2u);
  EXPECT_EQ(lib->Release(), 1u);
  EXPECT_EQ(lib->Release(), 0u);
}

TEST(Gaspeth, EveryEffectDescribesItselfAsTheTablesSay) {
  IEffectLibrary* lib = NewLibrary();
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = lib->CreateEffect(i);
    ASSERT_NE(e, nullptr);
    const host::EffectDescription d = host::Describe(e);
    const Expected& x = kExpected[i];
    EXPECT_EQ(d.name, x.name);
    EXPECT_EQ(e->GetFlags(), x.flags) << x.name;
    EXPECT_EQ(static_cast<int>(d.params.size()), x.params) << x.name;
    ASSERT_EQ(static_cast<int>(d.preset_names.size()), x.presets) << x.name;
    EXPECT_EQ(d.preset_names[0], x.first_preset);
    for (const auto& p : d.params) EXPECT_EQ(p.shown, 1) << x.name << " " << p.label;
    ParamValue cell = ParamValue::Word(5);
    EXPECT_EQ(e->GetPresetName(-1), nullptr);
    EXPECT_EQ(e->GetPresetName(x.presets), nullptr);
    EXPECT_FALSE(e->GetPresetValue(-1, 0, &cell));
    EXPECT_FALSE(e->GetPresetValue(x.presets, 0, &cell));
    EXPECT_FALSE(e->GetPresetValue(0, x.params, &cell));
    EXPECT_FALSE(e->GetPresetValue(0, 0, nullptr));
    EXPECT_EQ(cell.word(), 5u);
    if (x.presets == 1) {
      // "Temp": two zero cells; later parameters are refused.
      EXPECT_TRUE(e->GetPresetValue(0, 1, &cell));
      EXPECT_EQ(cell.words[0] | cell.words[1], 0u);
      EXPECT_FALSE(e->GetPresetValue(0, 2, &cell));
    }
    EXPECT_EQ(e->Release(), 0u);
  }
  lib->Release();
}

TEST(Gaspeth, DescriptorsAndPresetsCarryTheirValues) {
  IEffectLibrary* lib = NewLibrary();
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
  EXPECT_TRUE(d.preset_cells[2][8].check());  // "Jack Hammer"
  EXPECT_EQ(d.preset_cells[1][6].slider(), 0.505f);

  d = describe(5);  // Wiggle
  EXPECT_EQ(d.params[4].kind, effectlib::kKindMenu);
  EXPECT_EQ(d.params[4].item_count, 3);
  EXPECT_STREQ(d.params[4].items[2], "Transparent");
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
  EXPECT_EQ(d.preset_cells[1][0].y(), 0.5f);  // "Harsh"
  EXPECT_EQ(d.preset_cells[0][0].y(), 0.0f);  // "Double Vision"
  lib->Release();
}

}  // namespace
}  // namespace effectlib::gaspeth
