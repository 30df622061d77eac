// Kelvoran.dll under Wine draws the bytes the native build draws: the
// committed hashes of the transitions, rendered through the DLL's export.
#include <windows.h>

#include <gtest/gtest.h>

#include "effectlib/engine3d/tests/transition_fixture.h"
#include "effectlib/framework/protocol.h"

namespace effectlib {
namespace {

TEST(KelvoranDll, SameBytesAsTheNativeBuild) {
  struct Case {
    int index, preset;
    uint32_t hash;
  };
  const Case cases[] = {
#include "effectlib/transformations/tests/transition_hashes.inc"
  };
  HMODULE module = LoadLibraryA("Kelvoran.dll");
  ASSERT_NE(module, nullptr);
  auto get = reinterpret_cast<IEffectLibrary* (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "GetEffectsLibrary")));
  ASSERT_NE(get, nullptr);
  IEffectLibrary* library = get();
  ASSERT_NE(library, nullptr);
  for (const Case& c : cases) {
    IVideoEffect* effect = library->CreateEffect(c.index);
    ASSERT_NE(effect, nullptr) << c.index;
    testing::ParamHost host(*effect);
    host.LoadPreset(*effect, c.preset);
    testing::TransitionFrames f(96, 54);
    ASSERT_TRUE(f.Render(*effect, host, 0.37));
    EXPECT_EQ(f.OutHash(), c.hash) << c.index << " " << c.preset;
    EXPECT_EQ(effect->Release(), 0u);
  }
  library->Release();
  FreeLibrary(module);
}

}  // namespace
}  // namespace effectlib
