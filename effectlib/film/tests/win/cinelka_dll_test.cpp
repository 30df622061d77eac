// Cinelka.dll across a real DLL boundary: the protocol through the objects'
// tables, and every filter drawing the committed bytes with the generator
// seeded through the environment; the host is the stand-in host's table.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "effectlib/film/cinelka.h"
#include "effectlib/film/tests/cinelka_facts.h"
#include "effectlib/film/tests/cinelka_fixture.h"
#include "effectlib/framework/tests/win/library_slots.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::cinelka {
namespace {

using namespace testing::slots;
namespace host = fxhost::effectlib;

TEST(CinelkaDll, ProtocolThroughTheTables) {
  CheckLibraryDll("Cinelka.dll", kLibraryFacts);
  const std::string help = fxhost::ProgramFolder() + "\\Cinelka.chm";
  EXPECT_NE(GetFileAttributesA(help.c_str()), INVALID_FILE_ATTRIBUTES) << help;
}

TEST(CinelkaDll, EveryFilterDrawsTheCommittedBytes) {
  ASSERT_TRUE(SetEnvironmentVariableA("CINELKA_FILM_SEED", std::to_string(fixture::kSeed).c_str()));
  LibraryDll dll("Cinelka.dll");  // loaded afresh: its first library takes the seed
  ASSERT_NE(dll.get(), nullptr);
  SlotCalls calls;
  IEffectLibrary* lib = dll.get()();
  const int w = fixture::kWidth, h = fixture::kHeight;
  const std::vector<uint8_t> source = host::FixturePicture(w, h);
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = calls.CreateEffect(lib, i);
    ASSERT_NE(e, nullptr) << i;
    host::ParamTableHost table(testing::ParamInfos(calls, e));
    for (int k = 0; k < table.size(); ++k) {
      ParamValue v;
      ASSERT_TRUE(calls.PresetValue(e, fixture::kRenders[i].preset, k, &v));
      table.Set(k, v);
    }
    std::vector<uint8_t> a = source, out(source.size(), 0);
    VideoFrame fa = host::MakeFrame(a.data(), w, h, w * 4), fo = host::MakeFrame(out.data(), w, h, w * 4);
    const FrameInfo frame = host::MakeFrameInfo(0.5, fixture::kTime, 25.0);
    EXPECT_TRUE(calls.Process(e, &table, &fa, nullptr, &fo, &frame)) << i;
    EXPECT_EQ(host::Fnv1a(out.data(), out.size()), fixture::kRenders[i].hash) << i;
    EXPECT_EQ(a, source);
    EXPECT_EQ(calls.Release(e), 0u) << i;
  }
  EXPECT_EQ(calls.Release(lib), 0u);
  SetEnvironmentVariableA("CINELKA_FILM_SEED", nullptr);
}

}  // namespace
}  // namespace effectlib::cinelka
