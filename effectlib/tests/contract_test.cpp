// The contract every effect of every library keeps, as one table: the
// destination is written wholly, tiny frames and corrupt or extreme values
// render inside the destination, transitions that promise it give the
// sources at their ends, and neutral settings give the picture back.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

#include "effectlib/artistic/pictova.h"
#include "effectlib/blends/mixolve.h"
#include "effectlib/engine3d/tests/transition_fixture.h"
#include "effectlib/explosions/kaboral.h"
#include "effectlib/film/cinelka.h"
#include "effectlib/motion/gaspeth.h"
#include "effectlib/transformations/kelvoran.h"

namespace effectlib {
namespace {

using testing::ParamHost;
using testing::TestImage;
using testing::TransitionFrames;

// One stored cell of a neutral setting.
struct Cell {
  int index;
  float slider;
};

// Sources: progress 0 gives A and 1 gives B exactly for every preset.
// SourcesAtDefaults: so at the defaults; a Crossfade of 1 blends the ends
// with weights 1 and 0, which scales every byte by 255/256.
enum class Ends { None, Sources, SourcesAtDefaults };

struct Entry {
  const char* library;
  int effect;
  Ends ends;
  std::vector<Cell> neutral;  // empty: the effect promises no neutral setting
};

struct Library {
  const char* name;
  std::function<IEffectLibrary*()> make;
};

const Library kLibraries[] = {
    {"Kaboral", kaboral::NewLibrary}, {"Kelvoran", kelvoran::NewLibrary}, {"Pictova", pictova::NewLibrary},
    {"Gaspeth", gaspeth::NewLibrary}, {"Cinelka", cinelka::NewLibrary},   {"Mixolve", mixolve::NewLibrary},
};

// What each effect promises beyond the common checks. Effects not listed
// promise nothing more; every effect of every library gets the common checks.
const std::vector<Entry>& Promises() {
  static const std::vector<Entry> table = [] {
    std::vector<Entry> t;
    for (int i = 0; i < 13; ++i) t.push_back({"Kaboral", i, Ends::Sources, {}});
    for (int i = 0; i < 13; ++i) t.push_back({"Kelvoran", i, Ends::Sources, {}});
    t.push_back({"Pictova", 3, Ends::None, {{2, 0}}});                                      // Duochrome, blend 0
    t.push_back({"Gaspeth", 0, Ends::None, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {7, 0}}});      // Active Camera at rest
    t.push_back({"Gaspeth", 2, Ends::None, {{3, 0}}});                                      // Motion Blur, blend -100
    t.push_back({"Gaspeth", 3, Ends::None, {{5, 0}}});                                      // Shear Energy, blend 0
    t.push_back({"Gaspeth", 4, Ends::None, {{2, 0}}});                                      // Spin Blur, blend 0
    t.push_back({"Gaspeth", 9, Ends::None, {{0, 0}}});                                      // Warp, amplitude 0
    for (int i : {2, 3, 4, 5, 8}) t.push_back({"Mixolve", i, Ends::SourcesAtDefaults, {}});  // Duochrome .. Glowing Fog
    return t;
  }();
  return table;
}

const Entry* PromiseOf(const char* library, int effect) {
  for (const Entry& e : Promises())
    if (std::string_view(e.library) == library && e.effect == effect) return &e;
  return nullptr;
}

// Every effect of every library, made afresh for each use.
template <typename F>
void ForEveryEffect(F&& f) {
  for (const Library& l : kLibraries) {
    IEffectLibrary* library = l.make();
    ASSERT_NE(library, nullptr) << l.name;
    for (int i = 0;; ++i) {
      IVideoEffect* effect = library->CreateEffect(i);
      if (effect == nullptr) break;
      SCOPED_TRACE(::testing::Message() << l.name << " " << i << " " << effect->GetName());
      f(l.name, i, *effect);
      effect->Release();
    }
    library->Release();
  }
}

// Pixels whose colour the render left as the destination held it, in two
// renders over destinations of two canary colours: never written. (Whole
// pixels of colours no gray grain or tint gives, so that an effect with a
// random grain cannot hit both canaries.)
int UnwrittenPixels(IVideoEffect& effect, ParamHost& host, int w, int h, double progress, bool& drawn) {
  constexpr uint32_t kOne = 0xFF6A1FC3u, kTwo = 0xFF95E03Cu;
  TransitionFrames one(w, h), two(w, h);
  one.out.Fill(kOne);
  two.out.Fill(kTwo);
  drawn = one.Render(effect, host, progress);
  const bool drawn_two = two.Render(effect, host, progress);
  EXPECT_EQ(drawn, drawn_two);
  EXPECT_TRUE(one.GuardsIntact() && two.GuardsIntact());
  int unwritten = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (((one.out.At(x, y) ^ kOne) & 0xFFFFFF) == 0 && ((two.out.At(x, y) ^ kTwo) & 0xFFFFFF) == 0) ++unwritten;
  return unwritten;
}

TEST(EffectContract, EveryPresetWritesTheWholeDestinationAtEverySize) {
  const int sizes[][2] = {{1, 1}, {2, 1}, {1, 3}, {17, 9}, {48, 30}, {3, 3}, {4, 9}, {9, 5}, {8, 8}, {11, 7}};
  ForEveryEffect([&](const char*, int, IVideoEffect& effect) {
    for (int p = -1; p < 0 || effect.GetPresetName(p) != nullptr; ++p) {
      ParamHost host(effect);
      if (p >= 0) host.LoadPreset(effect, p);
      for (const auto& s : sizes)
        for (double progress : {0.0, 0.5, 1.0}) {
          bool drawn = false;
          const int unwritten = UnwrittenPixels(effect, host, s[0], s[1], progress, drawn);
          EXPECT_TRUE(drawn) << "preset " << p << " " << s[0] << "x" << s[1] << " at " << progress;
          EXPECT_EQ(unwritten, 0) << "preset " << p << " " << s[0] << "x" << s[1] << " at " << progress;
        }
    }
  });
}

// Each parameter in turn holds a value no page would store: the frame is
// drawn or refused, never written outside the destination, and a drawn frame
// is written wholly. The sanitizer builds stop at any undefined conversion.
TEST(EffectContract, CorruptAndExtremeValuesOfEveryParameter) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float floats[] = {nan, inf, -inf, FLT_MAX, -FLT_MAX, 1e9f, -1e9f, 2.0f, -1.0f};
  const uint32_t words[] = {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 11u, 1000u};
  ForEveryEffect([&](const char*, int, IVideoEffect& effect) {
    ParamInfo info{};
    for (int i = 0; effect.GetParamInfo(i, &info); ++i) {
      std::vector<ParamValue> bad;
      for (float f : floats) bad.push_back(ParamValue::Point(f, f));
      for (uint32_t w : words) bad.push_back(ParamValue{{w, w}});
      for (const ParamValue& v : bad) {
        ParamHost host(effect);
        host.Set(i, v);
        for (double progress : {0.0, 0.37, 1.0}) {
          bool drawn = false;
          const int unwritten = UnwrittenPixels(effect, host, 17, 9, progress, drawn);
          if (drawn) {
            EXPECT_EQ(unwritten, 0) << "parameter " << i << " word " << std::hex << v.word();
          }
        }
      }
    }
    // A progress no host sends.
    ParamHost host(effect);
    for (double progress : {-0.5, 1.5, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
      TransitionFrames f(17, 9);
      f.Render(effect, host, progress);
      EXPECT_TRUE(f.GuardsIntact()) << progress;
    }
  });
}

TEST(EffectContract, PromisedEndsAndNeutralSettings) {
  int checked = 0;
  ForEveryEffect([&](const char* library, int index, IVideoEffect& effect) {
    const Entry* promise = PromiseOf(library, index);
    if (promise == nullptr) return;
    ++checked;
    if (promise->ends != Ends::None) {
      const bool presets = promise->ends == Ends::Sources;
      for (int p = -1; p < 0 || (presets && effect.GetPresetName(p) != nullptr); ++p) {
        ParamHost host(effect);
        if (p >= 0) host.LoadPreset(effect, p);
        TransitionFrames f(31, 17);
        ASSERT_TRUE(f.Render(effect, host, 0));
        EXPECT_TRUE(f.OutEquals(f.a)) << "preset " << p << " at 0";
        ASSERT_TRUE(f.Render(effect, host, 1));
        EXPECT_TRUE(f.OutEquals(f.b)) << "preset " << p << " at 1";
      }
    }
    if (!promise->neutral.empty()) {
      ParamHost host(effect);
      for (const Cell& c : promise->neutral) host.SetSlider(c.index, c.slider);
      for (double progress : {0.0, 0.5}) {
        TransitionFrames f(31, 17);
        ASSERT_TRUE(f.Render(effect, host, progress));
        EXPECT_TRUE(f.OutEquals(f.a)) << "at " << progress;
      }
    }
  });
  EXPECT_EQ(checked, static_cast<int>(Promises().size()));  // every row names a real effect
}

}  // namespace
}  // namespace effectlib
