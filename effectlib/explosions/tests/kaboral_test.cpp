/*
 * Tests the Kaboral library in the native build, from its descriptor tables to its rendered
 * frames. Make fetches an effect by factory index, and the KaboralTransitions tests hand such
 * effects to shared helpers that check end frames, writes outside the destination, refused frames
 * and committed hashes. The BaseEffect tests mostly use Probe, whose Render draws nothing and
 * records its arguments, so that Process and the parameter reads can be checked apart from
 * drawing.
 */
#include "effectlib/explosions/kaboral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effectlib/explosions/tests/build_guards.h"
#include "effectlib/explosions/tests/kaboral_facts.h"
#include "effectlib/explosions/tests/transition_checks.h"
#include "effectlib/explosions/transitions.h"
#include "effectlib/framework/tests/fake_host.h"

namespace effectlib::kaboral {
namespace {

// Effects are reference counted, so the pointer gives its reference back through Release instead
// of calling delete.
struct Released {
  void operator()(IUnknown* p) const { p->Release(); }
};
using Effect = std::unique_ptr<BaseEffect, Released>;

// The library is a local that dies on return, so the effect must work without it. The downcast
// relies on the factory building a BaseEffect for the index passed.
Effect Make(int index) {
  Kaboral library;
  return Effect(static_cast<BaseEffect*>(library.CreateEffect(index)));
}

TEST(Kaboral, ProtocolOfTheLibraryAndEveryTransition) {
  // NewLibrary hands over one reference; the Release at the end gives 0 only if CheckLibrary
  // returned each one it took.
  IEffectLibrary* library = NewLibrary();
  testing::CheckLibrary(testing::InterfaceCalls(), library, kLibraryFacts);
  EXPECT_EQ(library->Release(), 0u);
}

TEST(Kaboral, TableDetails) {
  Kaboral library;
  std::unique_ptr<IVideoEffect, Released> spiral(library.CreateEffect(10)), cubes(library.CreateEffect(1)),
      box(library.CreateEffect(3)), rings(library.CreateEffect(2)), grid(library.CreateEffect(5));
  EXPECT_NE(spiral->GetPresetName(8), nullptr);
  EXPECT_EQ(spiral->GetPresetName(9), nullptr);
  ParamValue v;
  EXPECT_FALSE(cubes->GetPresetValue(0, 7, &v));

  // The box explosion leaves the decimals of its sliders alone.
  ParamInfo info{};
  // 77 is a marker that survives only if GetParamInfo leaves the field unwritten; the minimum
  // checked below shows that the call did fill in other fields.
  info.decimals = 77;
  ASSERT_TRUE(box->GetParamInfo(2, &info));
  EXPECT_EQ(info.decimals, 77);
  EXPECT_EQ(info.minimum, -100);

  // Rings vibration: preset 2's name ends with a blank, its invert cell is 0xCC bytes.
  EXPECT_STREQ(rings->GetPresetName(2), "Maladjusted Revolving Door ");
  ASSERT_TRUE(rings->GetPresetValue(2, 10, &v));
  for (uint8_t byte : v.bytes) EXPECT_EQ(byte, 0xCC);
  ASSERT_TRUE(rings->GetPresetValue(0, 10, &v));
  EXPECT_EQ(v.bytes[0], 1);

  // Grid explosion: parameter 7 is the five-item leaf-spin menu; preset 0.
  ASSERT_TRUE(grid->GetParamInfo(7, &info));
  EXPECT_EQ(info.kind, kKindMenu);
  EXPECT_EQ(info.item_count, 5);
  EXPECT_EQ(info.default_value.menu(), 3);
  EXPECT_EQ(info.x, 0);
  EXPECT_EQ(info.y, 120);
  EXPECT_EQ(info.width, 114);
  EXPECT_EQ(info.height, 20);
  ASSERT_TRUE(grid->GetParamInfo(0, &info));
  EXPECT_EQ(info.minimum, 1);
  EXPECT_EQ(info.maximum, 20);
  EXPECT_EQ(info.decimals, 0);
  // Slider defaults and presets are positions from 0 to 1, so 0.505 is not a value on the 1 to 20
  // scale above.
  EXPECT_FLOAT_EQ(info.default_value.slider(), 0.505f);
  EXPECT_STREQ(grid->GetPresetName(7), "Ka Blam!");
  ASSERT_TRUE(grid->GetPresetValue(0, 2, &v));
  EXPECT_FLOAT_EQ(v.slider(), 0.385f);
  ASSERT_TRUE(grid->GetPresetValue(0, 8, &v));
  EXPECT_EQ(v.bytes[0], 1);
  ASSERT_TRUE(grid->GetPresetValue(3, 7, &v));
  EXPECT_EQ(v.menu(), 4);
}

// Per factory index, the check box that reverses (or inverts) the transition.
constexpr int kFlip[13] = {7, 4, 10, 5, 7, 8, 8, 6, 7, 5, 5, 8, 8};

// kFlip is read with the factory index, so a new transition needs its entry at the matching place
// as well as a higher bound here.
TEST(KaboralTransitions, EndsShowTheSourcesUnchanged) {
  for (int index = 0; index < 13; ++index) {
    SCOPED_TRACE(index);
    checks::ExpectEndsShowTheSources(*Make(index), kFlip[index]);
  }
}

// The helper draws each preset at five sizes, 1 x 1 to 33 x 20, and seven progress values: 35
// renders per preset.
TEST(KaboralTransitions, EveryPresetStaysInsideTheDestination) {
  for (int index = 0; index < 13; ++index) {
    SCOPED_TRACE(index);
    checks::ExpectNoWritesOutside(*Make(index));
  }
}

TEST(KaboralTransitions, NativeBuildDrawsTheCommittedBytes) {
  for (const testing::BuildGuard& c : kBuildGuards) {
    EXPECT_EQ(testing::GuardHash(*Make(c.index), c), c.hash) << c.index << " " << c.preset;
  }
}

// Records what Process hands to Render.
class Probe final : public BaseEffect {
 public:
  Probe() : BaseEffect(D3DGridExplosion().table()) {}  // the grid explosion's descriptors
  bool FXLIB_MEMBER Render(IVideoHost*, const VideoFrame*, const VideoFrame*, VideoFrame*, double progress,
                           MemoryAllocator* allocator) override {
    seen_progress = progress;
    seen_allocator = allocator;
    // Copied during the call, because Process has cleared the scene's pointer by the time the test
    // can look.
    scene_allocator = scene_.allocator;
    return true;
  }
  // -1 is none of the progress values sent, so a Process that skipped Render could not pass by
  // chance.
  double seen_progress = -1;
  MemoryAllocator* seen_allocator = nullptr;
  MemoryAllocator* scene_allocator = nullptr;
};

TEST(BaseEffect, ProcessPassesTheProgressAndAFrameAllocator) {
  Probe probe;
  testing::FakeHost host(false);
  for (double progress : {0.0, 0.37, 1.0}) {
    FrameInfo info{48, 31, progress, 0, 1, 0, 0, 3};
    EXPECT_TRUE(probe.Process(&host, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(probe.seen_progress, progress);
    EXPECT_NE(probe.seen_allocator, nullptr);
    EXPECT_EQ(probe.scene_allocator, probe.seen_allocator);
    EXPECT_EQ(probe.scene().allocator, nullptr);
  }
  EXPECT_FALSE(probe.Process(&host, nullptr, nullptr, nullptr, nullptr));
  // A described-only transition renders nothing and fails.
  Kaboral library;
  std::unique_ptr<IVideoEffect, Released> leaves(library.CreateEffect(0));
  FrameInfo info{48, 31, 0.5, 0, 1, 0, 0, 3};
  EXPECT_FALSE(leaves->Process(&host, nullptr, nullptr, nullptr, &info));
}

TEST(BaseEffect, ParameterReadsFallBackToTheDefault) {
  Probe probe;
  testing::FakeHost refusing(false);  // answers no GetParam
  EXPECT_FLOAT_EQ(probe.ReadSlider(&refusing, 0), 0.505f);
  EXPECT_EQ(probe.ReadMenu(&refusing, 7), 3);
  EXPECT_FALSE(probe.ReadCheck(nullptr, 8));
  testing::ParamHost host(probe);
  // NaN compares false with both ends of a range, so it needs its own path to the default 0.68;
  // 7.5 and -3 are clamped to 1 and 0 instead.
  host.SetSlider(2, NAN);
  EXPECT_FLOAT_EQ(probe.ReadSlider(&host, 2), 0.68f);
  host.SetSlider(2, 7.5f);
  EXPECT_EQ(probe.ReadSlider(&host, 2), 1.0f);
  host.SetSlider(2, -3);
  EXPECT_EQ(probe.ReadSlider(&host, 2), 0.0f);
  // In little-endian order 0x200 is stored as 00 02 00 00: the word is nonzero but its first byte
  // is 0, so the box reads as off.
  host.Set(8, ParamValue::Word(0x200));  // only the first byte counts
  EXPECT_FALSE(probe.ReadCheck(&host, 8));
}


TEST(KaboralTransitions, UnusableFramesAreRefused) {
  for (int index = 0; index < 13; ++index) {
    SCOPED_TRACE(index);
    testing::ExpectUnusableFramesRefused(*Make(index));
  }
}

}  // namespace
}  // namespace effectlib::kaboral
