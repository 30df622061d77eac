// Every effect library linked into one program, as a host that loads them
// all would have them: no two libraries may define one name (the native-lto
// build fails on a type defined twice), and each library still describes
// every effect and renders it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>

#include "effectlib/artistic/pictova.h"
#include "effectlib/blends/mixolve.h"
#include "effectlib/blends/tests/mixolve_facts.h"
#include "effectlib/artistic/tests/pictova_facts.h"
#include "effectlib/engine3d/tests/transition_fixture.h"
#include "effectlib/explosions/kaboral.h"
#include "effectlib/explosions/tests/kaboral_facts.h"
#include "effectlib/film/cinelka.h"
#include "effectlib/framework/library_services.h"
#include "effectlib/framework/tests/rationed_allocator.h"
#include "effectlib/film/tests/cinelka_facts.h"
#include "effectlib/motion/gaspeth.h"
#include "effectlib/motion/tests/gaspeth_facts.h"
#include "effectlib/transformations/kelvoran.h"
#include "effectlib/transformations/tests/kelvoran_facts.h"
#include "effectlib/tests/refused_memory.h"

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

// A host with every parameter at its default that offers an allocator
// serving `budget` requests.
class ShortHost final : public IVideoHost {
 public:
  ShortHost(IVideoEffect& effect, int budget) : params_(effect), allocator_(budget) {}
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    if (out != nullptr && fx::SameGuid(iid, kIidVideoAllocator)) {
      *out = &allocator_;
      return S_OK;
    }
    return QueryOwnInterface(this, kIidVideoHost, iid, out);
  }
  ULONG FXLIB_COM AddRef() override { return 1; }
  ULONG FXLIB_COM Release() override { return 1; }
  bool FXLIB_MEMBER GetParam(int index, void* value, int kind) override {
    return params_.GetParam(index, value, kind);
  }
  bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
  int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 0; }
  bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
  void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}
  int blocks_out() const { return allocator_.live; }

 private:
  testing::ParamHost params_;
  testing::RationedAllocator allocator_;
};

// Memory that cannot be had, at every point of a frame: operator new refuses
// from its k-th request of the frame on (k spread over every request a whole
// frame makes), with the host's allocator refusing everything or serving
// everything. No exception leaves Process, a frame that lost a request is
// refused (false), nothing is written outside the destination and every
// host block comes back.
TEST(AllLibraries, MemoryRunningOutFailsTheFrame) {
  for (const Library& l : kLibraries) {
    IEffectLibrary* library = l.make();
    for (int i = 0; i < static_cast<int>(l.facts.effects.size()); ++i) {
      SCOPED_TRACE(::testing::Message() << l.facts.name << " " << i);
      for (int budget : {0, 1 << 20}) {
        IVideoEffect* effect = library->CreateEffect(i);
        ASSERT_NE(effect, nullptr);
        int64_t whole = 0;
        {
          ShortHost host(*effect, budget);
          testing::TransitionFrames f(32, 20);
          testing::RefusedMemory counting(INT64_MAX);
          f.Render(*effect, host, 0.37);
          whole = counting.requests();
        }
        const int64_t steps = std::min<int64_t>(whole, 12);
        for (int64_t s = 0; s <= steps; ++s) {
          const int64_t k = steps == 0 ? 0 : s * whole / steps;
          ShortHost host(*effect, budget);
          testing::TransitionFrames f(32, 20);
          bool drawn = false, thrown = false;
          int64_t refused = 0;
          {
            testing::RefusedMemory memory(k);
            try {
              drawn = f.Render(*effect, host, 0.37);
            } catch (...) {
              thrown = true;
            }
            refused = memory.refused();
          }
          EXPECT_FALSE(thrown) << "request " << k << " of " << whole << ", budget " << budget;
          if (refused > 0) {
            EXPECT_FALSE(drawn) << "request " << k << " of " << whole << ", budget " << budget;
          }
          EXPECT_TRUE(f.GuardsIntact());
          EXPECT_EQ(host.blocks_out(), 0);
        }
        EXPECT_EQ(effect->Release(), 0u);
      }
    }
    EXPECT_EQ(library->Release(), 0u);
  }
  // A library object that cannot be made is null.
  for (const Library& l : kLibraries) {
    IEffectLibrary* library = nullptr;
    bool thrown = false;
    {
      testing::RefusedMemory none(0);
      try {
        library = l.make();
      } catch (...) {
        thrown = true;
      }
    }
    EXPECT_FALSE(thrown) << l.facts.name;
    EXPECT_EQ(library, nullptr) << l.facts.name;
  }
}

// The library services of a DLL whose first library object finds no memory
// for its folder and help file: no exception, nothing kept, and the next
// object's Initialize succeeds; help without memory for its path opens nothing.
class LongPathPlatform final : public LibraryServices::Platform {
 public:
  std::string ModulePath(HMODULE) override { return std::string(200, 'p') + "\\Kaboral.dll"; }
  intptr_t OpenHelp(HWND, const std::string&, int) override { return 42; }
};

TEST(AllLibraries, LibraryServicesWithoutMemory) {
  LongPathPlatform platform;
  LibraryServices services(platform);
  const std::string help(100, 'h');
  bool thrown = false, first = true;
  {
    testing::RefusedMemory none(0);
    try {
      first = services.Initialize(nullptr, nullptr, help.c_str());
    } catch (...) {
      thrown = true;
    }
  }
  EXPECT_FALSE(thrown);
  EXPECT_FALSE(first);
  EXPECT_TRUE(services.module_folder().empty());
  ASSERT_TRUE(services.Initialize(nullptr, nullptr, help.c_str()));
  EXPECT_EQ(services.module_folder().size(), 201u);
  intptr_t shown = -1;
  {
    testing::RefusedMemory none(0);
    try {
      shown = services.ShowHelp(nullptr, 101);
    } catch (...) {
      thrown = true;
    }
  }
  EXPECT_FALSE(thrown);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(services.ShowHelp(nullptr, 101), 42);
}

}  // namespace
}  // namespace effectlib
