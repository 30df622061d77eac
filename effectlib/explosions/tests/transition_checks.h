// Checks every transition of the library gets: no write outside the
// destination for any preset, size and progress, and committed hashes.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral::checks {


// Progress 0 shows source A and progress 1 source B, unchanged, with the
// reverse or invert check box `flip` off and on; between them something else,
// and the render leaves no light in the scene.
template <typename Effect>
void ExpectEndsShowTheSources(int flip) {
  Effect effect;
  effectlib::testing::ParamHost host(effect);
  for (bool on : {false, true}) {
    host.Set(flip, ParamValue::Check(on));
    effectlib::testing::TransitionFrames f(48, 30);
    ASSERT_TRUE(f.Render(effect, host, 0));
    EXPECT_TRUE(f.OutEquals(f.a)) << on;
    ASSERT_TRUE(f.Render(effect, host, 1));
    EXPECT_TRUE(f.OutEquals(f.b)) << on;
    ASSERT_TRUE(f.Render(effect, host, 0.5));
    EXPECT_FALSE(f.OutEquals(f.a));
    EXPECT_TRUE(effect.scene().lights().empty());
  }
}

template <typename Effect>
void ExpectNoWritesOutside() {
  Effect effect;
  effectlib::testing::ParamHost host(effect);
  int presets = 0;
  while (effect.GetPresetName(presets) != nullptr) ++presets;
  const int sizes[][2] = {{1, 1}, {2, 2}, {1, 7}, {9, 4}, {33, 20}};
  for (int p = 0; p < presets; ++p) {
    host.LoadPreset(effect, p);
    for (const auto& s : sizes)
      for (double progress : {0.0, 0.05, 0.3, 0.5, 0.9, 0.999, 1.0}) {
        effectlib::testing::TransitionFrames f(s[0], s[1]);
        ASSERT_TRUE(f.Render(effect, host, progress));
        ASSERT_TRUE(f.GuardsIntact()) << p << " " << progress;
      }
  }
}

// The same bytes from the native build and from the DLL's build under Wine:
// a few presets at progress 0.37 on a 96 x 54 frame.
template <typename Effect>
void ExpectHashes(std::initializer_list<std::pair<int, uint32_t>> cases) {
  Effect effect;
  for (const auto& [preset, hash] : cases) {
    effectlib::testing::ParamHost host(effect);
    host.LoadPreset(effect, preset);
    effectlib::testing::TransitionFrames f(96, 54);
    ASSERT_TRUE(f.Render(effect, host, 0.37));
    EXPECT_EQ(f.OutHash(), hash) << preset;
  }
}

}  // namespace effectlib::kaboral::checks
