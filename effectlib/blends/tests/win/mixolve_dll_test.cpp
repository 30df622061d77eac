// Mixolve.dll across a real DLL boundary: the protocol through the objects'
// tables, and every transition drawing the committed bytes through them; the
// host is the stand-in host's parameter table.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "effectlib/blends/mixolve.h"
#include "effectlib/blends/tests/mixolve_facts.h"
#include "effectlib/blends/tests/mixolve_fixture.h"
#include "effectlib/framework/tests/win/library_slots.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::mixolve {
namespace {

using namespace testing::slots;
namespace host = fxhost::effectlib;

TEST(MixolveDll, ProtocolThroughTheTables) { CheckLibraryDll("Mixolve.dll", kLibraryFacts); }

TEST(MixolveDll, EveryTransitionDrawsTheCommittedBytes) {
  LibraryDll dll("Mixolve.dll");
  ASSERT_NE(dll.get(), nullptr);
  SlotCalls calls;
  IEffectLibrary* lib = dll.get()();
  const int w = fixture::kWidth, h = fixture::kHeight;
  // The fixture pair of tests/render.h: A the fixture picture, B its bytes turned over.
  const std::vector<uint8_t> source_a = host::FixturePicture(w, h);
  std::vector<uint8_t> source_b(source_a.rbegin(), source_a.rend());
  for (size_t i = 0; i < source_b.size(); i += 4) std::swap(source_b[i], source_b[i + 3]), std::swap(source_b[i + 1], source_b[i + 2]);
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = calls.CreateEffect(lib, i);
    ASSERT_NE(e, nullptr) << i;
    const std::vector<ParamInfo> infos = testing::ParamInfos(calls, e);
    for (int preset : {-1, 0}) {
      host::ParamTableHost table(infos);
      if (preset >= 0)
        for (int k = 0; k < table.size(); ++k) {
          ParamValue cell{};
          if (calls.PresetValue(e, preset, k, &cell)) table.Set(k, cell);
        }
      std::vector<uint8_t> a = source_a, b = source_b, out(source_a.size(), 0);
      VideoFrame fa = host::MakeFrame(a.data(), w, h, w * 4), fb = host::MakeFrame(b.data(), w, h, w * 4),
                 fo = host::MakeFrame(out.data(), w, h, w * 4);
      const FrameInfo frame = host::MakeFrameInfo(fixture::kProgress, 2.0, 25.0);
      EXPECT_TRUE(calls.Process(e, &table, &fa, &fb, &fo, &frame)) << i;
      const uint64_t want = preset < 0 ? fixture::kHashes[i].defaults : fixture::kHashes[i].first_preset;
      EXPECT_EQ(host::Fnv1a(out.data(), out.size()), want) << i << " preset " << preset;
      EXPECT_EQ(a, source_a);
    }
    EXPECT_EQ(calls.Release(e), 0u) << i;
  }
  EXPECT_EQ(calls.Release(lib), 0u);
}

}  // namespace
}  // namespace effectlib::mixolve
