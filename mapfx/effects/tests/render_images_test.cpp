#include "mapfx/effects/render_images.h"

#include <gtest/gtest.h>

#include <vector>

#include "mapfx/effects/pattern_effect.h"
#include "mapfx/effects/tests/effect_fixture.h"

namespace fxeffects::test {
namespace {

// What a render left in its work images, frame by frame.
struct Seen {
  const uint8_t* edgeCopy;
  const uint8_t* work;
  bool workWasNew;
};

constexpr ParamRow kOneParam[] = {{1, "N", "N", ParamKind::Word, 0, 1, 1}};
constexpr int kOne[] = {1};
constexpr EffectSpec kWorkSpec{0, {}, kOneParam, {}, 0, kOne, nullptr, {}, {}, {}, false, {}, {}, 0, 0, 0};

// Rebuilds the edges and fills a work image of the frame's size every frame.
struct WorkEffect : PatternEffect {
  WorkEffect() : PatternEffect(kWorkSpec) {}
  bool RenderWork(RenderImages& f) override {
    f.RefillEdges(2);
    CFxImage& w = f.Work(0);
    const bool fresh = w.IsEmpty() && !w.HasSource() && !w.HasDest() && w.GetFirstRow() == nullptr;
    w.SetSource(&f.src);
    w.CopyPixels();  // a formatless image takes the source's format
    f.Bind().SetSource(&w);
    f.dst.CopyPixels();
    seen.push_back({f.src.GetFirstRow(), w.GetFirstRow(), fresh});
    return true;
  }
  std::vector<Seen> seen;
};

TEST(RenderImages, SteadyFramesKeepTheirWorkImages) {
  WorkEffect e;
  const Pixels a = Card(40, 30, false), b = Card(24, 16, true);
  const Pixels first = Render(e, a);
  EXPECT_EQ(Render(e, a), first);
  ASSERT_EQ(e.seen.size(), 2u);
  EXPECT_EQ(e.seen[1].edgeCopy, e.seen[0].edgeCopy);
  EXPECT_EQ(e.seen[1].work, e.seen[0].work);
  // Another size and depth, then the first again: each as a new effect renders it.
  WorkEffect fresh16, fresh8;
  EXPECT_EQ(Render(e, b), Render(fresh16, b));
  EXPECT_EQ(Render(e, a), Render(fresh8, a));
  for (const Seen& s : e.seen) EXPECT_TRUE(s.workWasNew);
}

TEST(RenderImages, EffectsRenderAsNewOnesAfterOtherFrames) {
  // Frames of changing size, depth and field order through one effect of each type.
  struct Frame {
    int w, h;
    bool deep;
    int fields;
  };
  const Frame frames[] = {{64, 48, false, 3}, {64, 48, false, 3}, {37, 21, true, 3}, {64, 48, false, 1},
                          {64, 48, true, 2},  {64, 48, false, 3}};
  // The types whose frames depend on nothing rendered before (not the lag and held-step ones).
  for (unsigned type : {0u, 1u, 2u, 4u, 5u, 9u, 12u}) {
    auto kept = Make(type);
    if (!kept) continue;
    for (const Frame& f : frames) {
      RenderOptions o;
      o.fieldFlags = f.fields;
      const Pixels a = Card(f.w, f.h, f.deep, 3);
      auto fresh = Make(type);
      Pixels got = Blank(f.w, f.h, f.deep, 7), want = Blank(f.w, f.h, f.deep, 7);
      Render(*kept, a, got, o);
      Render(*fresh, a, want, o);
      EXPECT_EQ(got, want) << "type " << type << " " << f.w << " x " << f.h << " fields " << f.fields;
    }
  }
}

}  // namespace
}  // namespace fxeffects::test
