/*
 * Checks the library through its objects' interface without drawing a frame: reference counts,
 * names, descriptors and preset cells. The shared checker compares the whole library with the
 * facts table, and the later tests pin single values that the table does not hold. Each test makes
 * its own library and releases what it creates, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effectlib/artistic/pictova.h"
#include "effectlib/artistic/tests/pictova_facts.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::pictova {
namespace {

using effectlib::IEffectLibrary;
using effectlib::IVideoEffect;
using effectlib::ParamValue;
namespace host = fxhost::effectlib;

TEST(Pictova, ProtocolOfTheLibraryAndEveryFilter) {
  IEffectLibrary* lib = NewLibrary();
  testing::CheckLibrary(testing::InterfaceCalls(), lib, kLibraryFacts);
  // The checker has to give back every reference it takes, or this last release would not reach
  // zero.
  EXPECT_EQ(lib->Release(), 0u);
}

TEST(Pictova, TwoLibrariesMakeTheSameEffectsAndLiveApart) {
  IEffectLibrary* a = NewLibrary();
  IEffectLibrary* b = NewLibrary();
  IVideoEffect* ea = a->CreateEffect(9);
  // The library's count reaches zero while its effect is still held. The effect must go on working
  // alone, as its name is read after this.
  EXPECT_EQ(a->Release(), 0u);
  IVideoEffect* eb = b->CreateEffect(9);
  EXPECT_STREQ(ea->GetName(), "Hand Drawn");
  EXPECT_STREQ(ea->GetName(), eb->GetName());
  EXPECT_EQ(ea->Release(), 0u);
  EXPECT_EQ(eb->Release(), 0u);
  EXPECT_EQ(b->Release(), 0u);
}

TEST(Pictova, FirstPresetOfEveryFilter) {
  // Listed in factory order, so entry i belongs to CreateEffect(i); indices 4 to 6 share the name
  // "Temp".
  const char* const first[kEffectCount] = {"Air Brushed", "Bad Smog", "Aqua",      "Acid Trip",         "Temp",
                                           "Temp",        "Temp",     "Dark Lava", "Evaporating Light", "Black Board"};
  IEffectLibrary* lib = NewLibrary();
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = lib->CreateEffect(i);
    EXPECT_STREQ(e->GetPresetName(0), first[i]);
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
  // Exact comparison works although 0.395 has no exact float form, as long as the stored cell was
  // rounded from the same decimal.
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
  // The cell starts at 9, so reading 0 afterwards shows that the call wrote it.
  ParamValue cell = ParamValue::Word(9);
  EXPECT_TRUE(metal->GetPresetValue(0, 1, &cell));
  EXPECT_EQ(cell.word(), 0u);
  // Valid cells here are 0 and 1, although the filter has six parameters: a preset row may be
  // shorter than the parameter list.
  EXPECT_FALSE(metal->GetPresetValue(0, 2, &cell));  // "Temp" has two cells
  metal->Release();
  lib->Release();
}

}  // namespace
}  // namespace effectlib::pictova
