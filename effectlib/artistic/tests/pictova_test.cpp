#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effectlib/artistic/pictova.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::pictova {
namespace {

using effectlib::IEffectLibrary;
using effectlib::IVideoEffect;
using effectlib::ParamValue;
namespace host = fxhost::effectlib;

struct Expected {
  const char* name;
  int params;
  int presets;
  const char* first_preset;
};
// Factory order, parameter and preset counts.
const Expected kExpected[kEffectCount] = {
    {"Airbrush", 2, 6, "Air Brushed"},     {"Colorize", 8, 14, "Bad Smog"},     {"Dream Glow", 3, 10, "Aqua"},
    {"Duochrome", 3, 14, "Acid Trip"},     {"Line Drawing", 4, 1, "Temp"},      {"Metallic", 6, 1, "Temp"},
    {"Pastel Sketch", 4, 1, "Temp"},       {"Color Melt", 5, 10, "Dark Lava"},  {"Ghost", 8, 11, "Evaporating Light"},
    {"Hand Drawn", 5, 10, "Black Board"},
};

TEST(Pictova, LibraryObject) {
  IEffectLibrary* lib = NewLibrary();
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(lib->GetName(), "Ostrany Pictova");
  EXPECT_EQ(lib->Reserved(), nullptr);
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(lib->QueryInterface(effectlib::kIidVideoEffect, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(lib->QueryInterface(effectlib::kIidEffectLibrary, nullptr), E_FAIL);
  ASSERT_EQ(lib->QueryInterface(effectlib::kIidUnknown, &out), S_OK);
  EXPECT_EQ(out, static_cast<effectlib::IUnknown*>(lib));
  EXPECT_EQ(lib->Release(), 1u);
  EXPECT_EQ(lib->CreateEffect(kEffectCount), nullptr);
  EXPECT_EQ(lib->CreateEffect(-1), nullptr);
  effectlib::IFrameProcessor* fp = lib->CreateFrameProcessor();
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(fp->Release(), 0u);
  EXPECT_EQ(lib->AddRef(), 2u);
  EXPECT_EQ(lib->Release(), 1u);
  EXPECT_EQ(lib->Release(), 0u);
}

TEST(Pictova, TwoLibrariesMakeTheSameEffectsAndLiveApart) {
  IEffectLibrary* a = NewLibrary();
  IEffectLibrary* b = NewLibrary();
  IVideoEffect* ea = a->CreateEffect(9);
  EXPECT_EQ(a->Release(), 0u);
  IVideoEffect* eb = b->CreateEffect(9);
  EXPECT_STREQ(ea->GetName(), "Hand Drawn");
  EXPECT_STREQ(ea->GetName(), eb->GetName());
  EXPECT_EQ(ea->Release(), 0u);
  EXPECT_EQ(eb->Release(), 0u);
  EXPECT_EQ(b->Release(), 0u);
}

TEST(Pictova, EveryEffectDescribesItselfAsTheTablesSay) {
  IEffectLibrary* lib = NewLibrary();
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = lib->CreateEffect(i);
    ASSERT_NE(e, nullptr);
    const host::EffectDescription d = host::Describe(e);
    const Expected& x = kExpected[i];
    EXPECT_EQ(d.name, x.name);
    EXPECT_EQ(e->GetFlags(), 1u);
    EXPECT_EQ(static_cast<int>(d.params.size()), x.params) << x.name;
    ASSERT_EQ(static_cast<int>(d.preset_names.size()), x.presets) << x.name;
    EXPECT_EQ(d.preset_names[0], x.first_preset);
    for (const auto& p : d.params) EXPECT_EQ(p.shown, 1) << x.name << " " << p.label;
    ParamValue cell = ParamValue::Word(5);
    EXPECT_EQ(e->GetPresetName(-1), nullptr);
    EXPECT_FALSE(e->GetPresetValue(-1, 0, &cell));
    EXPECT_FALSE(e->GetPresetValue(0, -1, &cell));
    EXPECT_FALSE(e->GetPresetValue(x.presets, 0, &cell));
    EXPECT_FALSE(e->GetPresetValue(0, x.params, &cell));
    EXPECT_FALSE(e->GetPresetValue(0, 0, nullptr));
    EXPECT_EQ(cell.word(), 5u);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(e->QueryInterface(effectlib::kIidVideoAllocator, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(e->Release(), 0u);
  }
  lib->Release();
}

TEST(Pictova, DescriptorsAndPresetsCarryTheirValues) {
  IEffectLibrary* lib = NewLibrary();
  IVideoEffect* air = lib->CreateEffect(0);
  host::EffectDescription d = host::Describe(air);
  EXPECT_STREQ(d.params[1].label, "Edge");
  EXPECT_EQ(d.params[1].kind, effectlib::kKindSlider);
  EXPECT_EQ(d.params[1].default_value.slider(), 0.5f);
  EXPECT_EQ(d.params[1].minimum, 0.0f);
  EXPECT_EQ(d.params[1].maximum, 100.0f);
  EXPECT_EQ(d.params[1].decimals, 1);  // the caller's value stays
  EXPECT_EQ(d.params[1].x, 66);
  EXPECT_EQ(d.params[1].width, 198);
  EXPECT_EQ(d.preset_names[3], "Out Of Focus");
  EXPECT_EQ(d.preset_cells[3][0].slider(), 0.395f);
  EXPECT_EQ(d.preset_cells[3][1].slider(), 0.15f);
  air->Release();

  IVideoEffect* glow = lib->CreateEffect(2);
  d = host::Describe(glow);
  EXPECT_EQ(d.preset_names[1], "Black Light ");  // the trailing blank belongs to the name
  EXPECT_EQ(d.preset_cells[1][0].colour(), 0x9F009Fu);
  EXPECT_EQ(d.params[0].kind, effectlib::kKindColour);
  glow->Release();

  IVideoEffect* melt = lib->CreateEffect(7);
  d = host::Describe(melt);
  EXPECT_EQ(d.params[2].minimum, -100.0f);
  EXPECT_STREQ(d.params[2].label, "Brightness");
  EXPECT_EQ(d.preset_cells[1][3].slider(), 0.495f);
  melt->Release();

  IVideoEffect* metal = lib->CreateEffect(5);
  ParamValue cell = ParamValue::Word(9);
  EXPECT_TRUE(metal->GetPresetValue(0, 1, &cell));
  EXPECT_EQ(cell.word(), 0u);
  EXPECT_FALSE(metal->GetPresetValue(0, 2, &cell));  // "Temp" has two cells
  metal->Release();
  lib->Release();
}

}  // namespace
}  // namespace effectlib::pictova
