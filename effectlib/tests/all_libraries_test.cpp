// Every effect library linked into one program, as a host that loads them
// all would have them: no two libraries may define one name (the native-lto
// build fails on a type defined twice), and each library still describes
// every effect and renders it.
#include <gtest/gtest.h>

#include <functional>

#include "effectlib/artistic/pictova.h"
#include "effectlib/blends/mixolve.h"
#include "effectlib/blends/tests/mixolve_facts.h"
#include "effectlib/artistic/tests/pictova_facts.h"
#include "effectlib/engine3d/tests/transition_fixture.h"
#include "effectlib/explosions/kaboral.h"
#include "effectlib/explosions/tests/kaboral_facts.h"
#include "effectlib/film/cinelka.h"
#include "effectlib/film/tests/cinelka_facts.h"
#include "effectlib/motion/gaspeth.h"
#include "effectlib/motion/tests/gaspeth_facts.h"
#include "effectlib/transformations/kelvoran.h"
#include "effectlib/transformations/tests/kelvoran_facts.h"

namespace effectlib {
namespace {

struct Library {
  std::function<IEffectLibrary*()> make;
  const testing::LibraryFacts& facts;
};

const Library kLibraries[] = {
    {kaboral::NewLibrary, kaboral::kLibraryFacts},
    {kelvoran::NewLibrary, kelvoran::kLibraryFacts},
    {pictova::NewLibrary, pictova::kLibraryFacts},
    {gaspeth::NewLibrary, gaspeth::kLibraryFacts},
    {cinelka::NewLibrary, cinelka::kLibraryFacts},
    {mixolve::NewLibrary, mixolve::kLibraryFacts},
};

TEST(AllLibraries, EveryLibraryDescribesEveryEffect) {
  for (const Library& l : kLibraries) {
    IEffectLibrary* library = l.make();
    testing::CheckLibrary(testing::InterfaceCalls(), library, l.facts);
    EXPECT_EQ(library->Release(), 0u);
  }
}

// One frame of every effect at its defaults: drawn, and nothing written
// outside the destination.
TEST(AllLibraries, EveryEffectRenders) {
  for (const Library& l : kLibraries) {
    IEffectLibrary* library = l.make();
    for (int i = 0; i < static_cast<int>(l.facts.effects.size()); ++i) {
      SCOPED_TRACE(::testing::Message() << l.facts.name << " " << i);
      IVideoEffect* effect = library->CreateEffect(i);
      ASSERT_NE(effect, nullptr);
      testing::ParamHost host(*effect);
      testing::TransitionFrames f(48, 30);
      testing::TestImage canary(48, 30, 0x77777777);
      EXPECT_TRUE(f.Render(*effect, host, 0.37));
      EXPECT_FALSE(f.OutEquals(canary));
      EXPECT_TRUE(f.GuardsIntact());
      EXPECT_EQ(effect->Release(), 0u);
    }
    EXPECT_EQ(library->Release(), 0u);
  }
}

}  // namespace
}  // namespace effectlib
