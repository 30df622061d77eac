// Gaspeth.dll across a real DLL boundary: the protocol through the objects'
// tables, and every filter drawing the committed bytes through them; the
// host is the stand-in host's parameter table.
#include <gtest/gtest.h>

#include <vector>

#include "effectlib/framework/tests/win/library_slots.h"
#include "effectlib/motion/gaspeth.h"
#include "effectlib/motion/tests/gaspeth_facts.h"
#include "effectlib/motion/tests/gaspeth_fixture.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::gaspeth {
namespace {

using namespace testing::slots;
namespace host = fxhost::effectlib;

TEST(GaspethDll, ProtocolThroughTheTables) { CheckLibraryDll("Gaspeth.dll", kLibraryFacts); }

TEST(GaspethDll, EveryFilterDrawsTheCommittedBytes) {
  LibraryDll dll("Gaspeth.dll");
  ASSERT_NE(dll.get(), nullptr);
  SlotCalls calls;
  IEffectLibrary* lib = dll.get()();
  const int w = fixture::kWidth, h = fixture::kHeight;
  const std::vector<uint8_t> source = host::FixturePicture(w, h);
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = calls.CreateEffect(lib, i);
    ASSERT_NE(e, nullptr) << i;
    host::ParamTableHost table(testing::ParamInfos(calls, e));
    std::vector<uint8_t> a = source, out(source.size(), 0xCD);
    VideoFrame fa = host::MakeFrame(a.data(), w, h, w * 4), fo = host::MakeFrame(out.data(), w, h, w * 4);
    const FrameInfo frame = host::MakeFrameInfo(0.5, 2.0, 25.0);
    EXPECT_TRUE(calls.Process(e, &table, &fa, nullptr, &fo, &frame)) << i;
    EXPECT_EQ(host::Fnv1a(out.data(), out.size()), fixture::kDefaultsHash[i]) << i;
    EXPECT_EQ(a, source);
    EXPECT_EQ(calls.Release(e), 0u) << i;
  }
  EXPECT_EQ(calls.Release(lib), 0u);
}

}  // namespace
}  // namespace effectlib::gaspeth
