#include "effectlib/transformations/kelvoran.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "effectlib/engine3d/tests/transition_fixture.h"
#include "effectlib/transformations/tests/build_guards.h"
#include "effectlib/transformations/tests/kelvoran_facts.h"
#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;

struct Released {
  void operator()(IUnknown* p) const { p->Release(); }
};

std::unique_ptr<BaseEffect, Released> Make(int index) {
  Kelvoran library;
  return std::unique_ptr<BaseEffect, Released>(static_cast<BaseEffect*>(library.CreateEffect(index)));
}

TEST(Kelvoran, ProtocolOfTheLibraryAndEveryTransition) {
  IEffectLibrary* library = NewLibrary();
  testing::CheckLibrary(testing::InterfaceCalls(), library, kLibraryFacts);
  EXPECT_EQ(library->Release(), 0u);
}

float Stored(IVideoEffect& effect, int preset, int param) {
  ParamValue v;
  EXPECT_TRUE(effect.GetPresetValue(preset, param, &v));
  return v.slider();
}

TEST(Kelvoran, DisplayedUnitsBecomeNormalisedCells) {
  Kelvoran library;
  std::unique_ptr<IVideoEffect, Released> box(library.CreateEffect(0)), board(library.CreateEffect(1)),
      comb(library.CreateEffect(2)), grid(library.CreateEffect(5)), carpet(library.CreateEffect(7));
  ParamInfo info{};
  ASSERT_TRUE(box->GetParamInfo(0, &info));
  EXPECT_FLOAT_EQ(info.default_value.slider(), 0.5f);  // speed 50 of 0..100
  EXPECT_EQ(info.maximum, 100);
  EXPECT_EQ(info.decimals, 1);
  ASSERT_TRUE(board->GetParamInfo(0, &info));
  EXPECT_FLOAT_EQ(info.default_value.slider(), 0.2f);  // grid 3.6 of 2..10
  EXPECT_EQ(info.decimals, 0);
  ASSERT_TRUE(board->GetParamInfo(4, &info));
  EXPECT_STREQ(info.label, "End");
  EXPECT_FLOAT_EQ(Stored(*board, 15, 0), 1.0f);          // "Spinning Mosaic": 10
  EXPECT_FLOAT_EQ(Stored(*board, 1, 0), 2.52f / 8);      // 4.52
  EXPECT_FLOAT_EQ(Stored(*comb, 4, 6), 0.0f);            // flight speed -100 of -100..100
  EXPECT_FLOAT_EQ(Stored(*comb, 0, 6), 128.0f / 200);    // 28
  // "2.9 columns" reads as 2 columns through trunc(1 + 19 v).
  EXPECT_EQ(static_cast<int>(1 + 19.0 * Stored(*grid, 0, 1)), 2);
  ParamValue v;
  ASSERT_TRUE(box->GetPresetValue(1, 4, &v));  // "Enter the Box": second image
  EXPECT_EQ(v.menu(), 1);
  ASSERT_TRUE(box->GetPresetValue(1, 2, &v));
  EXPECT_FLOAT_EQ(v.x(), 0.5f);
  // The magic carpet's table holds stored values.
  EXPECT_FLOAT_EQ(Stored(*carpet, 0, 1), 0.28f);
  EXPECT_STREQ(comb->GetPresetName(14), comb->GetPresetName(15));  // two "Pastels Right"
}

// Every transition of the factory.
constexpr int kBuilt[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

TEST(KelvoranTransitions, ShadingAmbient) {
  EXPECT_EQ(ShadingAmbient(0.25f), 0.75);
  EXPECT_EQ(ShadingAmbient(-0.5f), 0);
}

// Every built transition: the sources at the ends, something else between,
// and no write outside the destination for any preset, size and progress.
TEST(KelvoranTransitions, EndsAndBoundsOfEveryPreset) {
  const int sizes[][2] = {{1, 1}, {2, 2}, {3, 8}, {16, 9}};
  for (int index : kBuilt) {
    auto effect = Make(index);
    ASSERT_NE(effect, nullptr);
    for (int p = 0; effect->GetPresetName(p) != nullptr; ++p) {
      ParamHost host(*effect);
      host.LoadPreset(*effect, p);
      Frames ends(24, 18);
      // Comb and page turn lay the sheet at rest over the other source at
      // t exactly 0 (progress 1 when reversed): it shows its source exactly.
      ASSERT_TRUE(ends.Render(*effect, host, 0)) << index;
      EXPECT_TRUE(ends.OutEquals(ends.a)) << index << " " << p;
      ASSERT_TRUE(ends.Render(*effect, host, 1));
      EXPECT_TRUE(ends.OutEquals(ends.b)) << index << " " << p;
      ASSERT_TRUE(ends.Render(*effect, host, 0.45));
      EXPECT_FALSE(ends.OutEquals(ends.a) && ends.OutEquals(ends.b)) << index << " " << p;
      for (const auto& s : sizes)
        for (double progress : {0.0, 0.02, 0.25, 0.5, 0.75, 0.98, 1.0, -0.5, 1.5, std::nan(""), HUGE_VAL}) {
          Frames f(s[0], s[1]);
          ASSERT_TRUE(f.Render(*effect, host, progress));
          ASSERT_TRUE(f.GuardsIntact()) << index << " " << p << " " << progress;
        }
      EXPECT_TRUE(effect->scene().lights().empty());
    }
  }
}

// Every cell all ones: sliders and points NaN (read as defaults), menus -1,
// check boxes on; then menus far past their items.
TEST(KelvoranTransitions, CorruptParametersDrawInsideTheDestination) {
  for (int index : kBuilt)
    for (uint32_t word : {0xFFFFFFFFu, 1000u}) {
      auto effect = Make(index);
      ParamHost host(*effect);
      ParamInfo info{};
      for (int i = 0; effect->GetParamInfo(i, &info); ++i) host.Set(i, ParamValue{{word, word}});
      for (double progress : {0.3, 0.6}) {
        Frames f(17, 11);
        ASSERT_TRUE(f.Render(*effect, host, progress));
        EXPECT_TRUE(f.GuardsIntact()) << index << " " << word;
      }
    }
}

// A NaN progress gives a NaN glow radius and strength: no glow, the bytes
// drawn with fog and glow off (comb glows a copy, flip a post effect).
TEST(KelvoranTransitions, NanProgressDrawsNoGlow) {
  const struct {
    int index, fog, glow;
  } cases[] = {{2, 9, 10}, {3, 5, 6}};
  for (const auto& c : cases) {
    auto effect = Make(c.index);
    ParamHost host(*effect);
    Frames plain(24, 18), glowing(24, 18);
    host.SetSlider(c.fog, 0);
    host.SetSlider(c.glow, 0);
    ASSERT_TRUE(plain.Render(*effect, host, std::nan("")));
    host.SetSlider(c.fog, 1);
    host.SetSlider(c.glow, 1);
    ASSERT_TRUE(glowing.Render(*effect, host, std::nan("")));
    EXPECT_TRUE(glowing.OutEquals(plain.out)) << c.index;
  }
}

TEST(KelvoranTransitions, NativeBuildDrawsTheCommittedBytes) {
  for (const testing::BuildGuard& c : kBuildGuards) {
    EXPECT_EQ(testing::GuardHash(*Make(c.index), c), c.hash) << c.index << " " << c.preset;
  }
}

// Glow alone brightens comb, pizza boxes and louvers but not page turn or twist,
// which glow only with fog; flip and fly away tint over their default fog.
TEST(KelvoranTransitions, GlowPasses) {
  struct Case {
    int index, fog, glow;
    bool glows;
  };
  const Case cases[] = {{9, 8, 9, true}, {12, 8, 9, false}, {12, 8, 9, true}, {8, 3, 4, false}, {8, 3, 4, true},
                        {6, 5, 6, true}, {3, 5, 6, true}, {4, 2, 3, true}, {2, 9, 10, true}};
  for (size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    const bool with_fog = n == 2 || n == 4;
    auto effect = Make(c.index);
    ParamHost host(*effect);
    Frames plain(32, 24), glowing(32, 24);
    ASSERT_TRUE(plain.Render(*effect, host, 0.3));
    if (with_fog) host.SetSlider(c.fog, 0.6f);
    host.SetSlider(c.glow, 0.8f);
    ASSERT_TRUE(glowing.Render(*effect, host, 0.3));
    EXPECT_EQ(glowing.OutEquals(plain.out), !c.glows) << c.index << " " << n;
  }
}

// One card turning over a transparent background is edge on halfway: the
// uncovered bytes stay zero.
TEST(KelvoranTransitions, OneCardIsEdgeOnHalfway) {
  struct Case {
    int index;
    std::vector<std::pair<int, ParamValue>> params;
  };
  const Case cases[] = {
      {3, {{1, ParamValue::Slider(0.5)}, {7, ParamValue::Menu(2)}}},  // flip, displacement 0
      {6, {{1, ParamValue::Slider(0)}, {7, ParamValue::Menu(2)}}},    // louvers, one slat
      {5,
       {{1, ParamValue::Slider(0)}, {2, ParamValue::Slider(0)}, {4, ParamValue::Slider(0)}, {8, ParamValue::Menu(2)}}},
      {10, {{1, ParamValue::Slider(0)}, {3, ParamValue::Slider(0)}, {7, ParamValue::Menu(2)}}},  // one ring
      {12, {{1, ParamValue::Slider(0)}, {3, ParamValue::Slider(0)}, {5, ParamValue::Check(false)},
            {10, ParamValue::Menu(2)}}},  // twist, one strip
  };
  for (const Case& c : cases) {
    auto effect = Make(c.index);
    ParamHost host(*effect);
    for (const auto& [i, v] : c.params) host.Set(i, v);
    Frames f(40, 30);
    ASSERT_TRUE(f.Render(*effect, host, 0.5));
    int zero = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) zero += f.out.At(x, y) == 0;
    EXPECT_GT(zero, 40 * 30 * 9 / 10) << c.index;
    // A quarter of the way the card still covers the middle.
    ASSERT_TRUE(f.Render(*effect, host, 0.25));
    EXPECT_NE(f.out.At(20, 15), 0u) << c.index;
  }
}


TEST(KelvoranTransitions, UnusableFramesAreRefused) {
  for (int index = 0; index < 13; ++index) {
    SCOPED_TRACE(index);
    testing::ExpectUnusableFramesRefused(*Make(index));
  }
}

}  // namespace
}  // namespace effectlib::kelvoran
