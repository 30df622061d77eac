// What every Kaboral transition is checked for: the ends show the sources,
// nothing is written outside the destination for any preset, size and
// progress (the committed cases both builds assert are in build_guards.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "effectlib/engine3d/base_effect.h"
#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral::checks {

// Progress 0 shows source A and progress 1 source B, unchanged, with the
// reverse or invert check box `flip` off and on; between them something else,
// and the render leaves no light in the scene.
inline void ExpectEndsShowTheSources(engine3d::BaseEffect& effect, int flip) {
  testing::ParamHost host(effect);
  for (bool on : {false, true}) {
    host.Set(flip, ParamValue::Check(on));
    testing::TransitionFrames f(48, 30);
    ASSERT_TRUE(f.Render(effect, host, 0));
    EXPECT_TRUE(f.OutEquals(f.a)) << on;
    ASSERT_TRUE(f.Render(effect, host, 1));
    EXPECT_TRUE(f.OutEquals(f.b)) << on;
    ASSERT_TRUE(f.Render(effect, host, 0.5));
    EXPECT_FALSE(f.OutEquals(f.a));
    EXPECT_TRUE(effect.scene().lights().empty());
  }
}

inline void ExpectNoWritesOutside(IVideoEffect& effect) {
  testing::ParamHost host(effect);
  int presets = 0;
  while (effect.GetPresetName(presets) != nullptr) ++presets;
  const int sizes[][2] = {{1, 1}, {2, 2}, {1, 7}, {9, 4}, {33, 20}};
  for (int p = 0; p < presets; ++p) {
    host.LoadPreset(effect, p);
    for (const auto& s : sizes)
      for (double progress : {0.0, 0.05, 0.3, 0.5, 0.9, 0.999, 1.0}) {
        testing::TransitionFrames f(s[0], s[1]);
        ASSERT_TRUE(f.Render(effect, host, progress));
        ASSERT_TRUE(f.GuardsIntact()) << p << " " << progress;
      }
  }
}

}  // namespace effectlib::kaboral::checks
