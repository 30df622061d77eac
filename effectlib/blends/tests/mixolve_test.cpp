/*
 * Checks the library from the outside, through the objects that NewLibrary and CreateEffect hand
 * out. The protocol and the counts are compared with kLibraryFacts, then come the index limits,
 * the shared layout and a choice of stored values, the last two read through host::Describe.
 * Transitions are picked by factory index (1 Contrast, 2 Duochrome, 6 Sketch, 9 Color Refresh), so
 * reordering the factory table breaks these tests. Each test makes and releases its own library,
 * so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effectlib/blends/mixolve.h"
#include "effectlib/blends/tests/mixolve_facts.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::mixolve {
namespace {

namespace host = fxhost::effectlib;

TEST(Mixolve, ProtocolOfTheLibraryAndEveryTransition) {
  IEffectLibrary* lib = NewLibrary();
  testing::CheckLibrary(testing::InterfaceCalls(), lib, kLibraryFacts);
  // Release returns the count that remains, so 0 also shows that CheckLibrary gave back each
  // reference it took.
  EXPECT_EQ(lib->Release(), 0u);
}

TEST(Mixolve, FactoryEdges) {
  IEffectLibrary* lib = NewLibrary();
  EXPECT_STREQ(lib->GetName(), "Ostrany Mixolve");
  EXPECT_EQ(lib->CreateEffect(10), nullptr);
  // As an unsigned number -1 is far above the count, so the factory's one comparison refuses both
  // ends.
  EXPECT_EQ(lib->CreateEffect(-1), nullptr);
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = lib->CreateEffect(i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetFlags(), 2u) << i;
    const host::EffectDescription d = host::Describe(e);
    ParamValue cell = ParamValue::Word(7);
    // The last parameter has a preset cell and the index after it has none: for Sketch, with seven
    // parameters, 6 is answered and 7 refused.
    EXPECT_TRUE(e->GetPresetValue(0, static_cast<int>(d.params.size()) - 1, &cell)) << i;
    EXPECT_FALSE(e->GetPresetValue(0, static_cast<int>(d.params.size()), &cell)) << i;
    EXPECT_EQ(e->Release(), 0u);
  }
  EXPECT_EQ(lib->Release(), 0u);
}

// The layout every transition shares: sliders of one decimal, shown 0 to 100
// (Contrast's first two -100 to 100), 198 x 30 with the colours; Tempo and
// Crossfade the last two sliders; Sketch's menu 176 x 20; Color Refresh
// 48 x 30 and 114 x 20.
TEST(Mixolve, EveryDescriptorFollowsTheSharedLayout) {
  IEffectLibrary* lib = NewLibrary();
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = lib->CreateEffect(i);
    const host::EffectDescription d = host::Describe(e);
    // Labels are gathered in descriptor order from sliders alone, so Sketch's Lines menu, which
    // follows Crossfade, does not disturb the check of the last two.
    std::vector<std::string> sliders;
    for (size_t k = 0; k < d.params.size(); ++k) {
      const ParamInfo& p = d.params[k];
      const bool refresh = i == 9;
      if (p.kind == kKindSlider) {
        sliders.push_back(p.label);
        EXPECT_EQ(p.decimals, 1) << i << " " << k;
        EXPECT_EQ(p.minimum, i == 1 && k < 2 ? -100.0f : 0.0f) << i << " " << k;
        EXPECT_EQ(p.maximum, 100.0f) << i << " " << k;
      }
      const bool menu = p.kind == kKindMenu;
      EXPECT_EQ(p.width, refresh ? (menu ? 114 : 48) : menu ? 176 : 198) << i << " " << k;
      EXPECT_EQ(p.height, menu ? 20 : 30) << i << " " << k;
    }
    if (i != 9) {
      // Stops the test before size() - 2 can wrap round to a huge unsigned index.
      ASSERT_GE(sliders.size(), 2u);
      EXPECT_EQ(sliders[sliders.size() - 2], "Tempo") << i;
      EXPECT_EQ(sliders.back(), "Crossfade") << i;
    }
    e->Release();
  }
  lib->Release();
}

TEST(Mixolve, DescriptorsAndPresetsCarryTheirValues) {
  IEffectLibrary* lib = NewLibrary();
  IVideoEffect* contrast = lib->CreateEffect(1);
  host::EffectDescription d = host::Describe(contrast);
  EXPECT_EQ(d.params[0].minimum, -100.0f);
  // The default is in stored form, 0..1, although this slider is shown from -100 to 100.
  EXPECT_EQ(d.params[0].default_value.slider(), 0.34f);
  EXPECT_EQ(d.params[3].x, 198);
  EXPECT_EQ(d.params[3].decimals, 1);
  EXPECT_EQ(d.preset_names[3], "Fade To Black");
  // Indexed by preset, then by parameter: the fourth cell of "Fade To Black".
  EXPECT_EQ(d.preset_cells[3][3].slider(), 0.635f);
  contrast->Release();

  IVideoEffect* duo = lib->CreateEffect(2);
  d = host::Describe(duo);
  // A name does not identify a preset, so presets have to be addressed by index.
  EXPECT_EQ(d.preset_names[6], d.preset_names[7]);  // "Purple Yellow" twice
  EXPECT_EQ(d.preset_cells[7][1].colour(), 0x400080u);
  EXPECT_EQ(d.params[0].default_value.colour(), 0x64C7DBu);
  duo->Release();

  IVideoEffect* sketch = lib->CreateEffect(6);
  d = host::Describe(sketch);
  EXPECT_EQ(d.params[6].kind, kKindMenu);
  EXPECT_EQ(d.params[6].item_count, 2);
  EXPECT_EQ(d.params[6].width, 176);
  EXPECT_EQ(d.params[6].height, 20);
  // Menu values count from 0, so 1 is the second of the two items, "Grow".
  EXPECT_EQ(d.params[6].default_value.menu(), 1);
  sketch->Release();

  IVideoEffect* refresh = lib->CreateEffect(9);
  d = host::Describe(refresh);
  EXPECT_EQ(d.params[0].width, 48);
  EXPECT_EQ(d.params[4].width, 114);
  EXPECT_EQ(d.params[4].item_count, 4);
  EXPECT_EQ(d.params[4].default_value.menu(), 2);
  EXPECT_EQ(d.params[6].default_value.menu(), 1);
  EXPECT_EQ(d.preset_names[16], "Sudden Switch");
  // The three bytes are not all equal, so a swap of red and blue would show: as 0x00BBGGRR this is
  // blue 2, green 2, red 1.
  EXPECT_EQ(d.preset_cells[16][0].colour(), 0x020201u);
  // 3 is the highest value a menu of four items can store.
  EXPECT_EQ(d.preset_cells[1][4].menu(), 3);
  refresh->Release();
  lib->Release();
}

}  // namespace
}  // namespace effectlib::mixolve
