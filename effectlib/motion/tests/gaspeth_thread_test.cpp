#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "effectlib/motion/gaspeth.h"
#include "effectlib/motion/tests/gaspeth_fixture.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::gaspeth {
namespace {

namespace host = fxhost::effectlib;

// Every filter on four threads at once, each with its own objects (one
// Earthquake object must not serve two threads): the fixture's bytes, as on
// one thread. The shake and walk generators keep one state per thread.
TEST(GaspethThreads, EveryFilterRendersTheSameBytesOnSeveralThreads) {
  effectlib::IEffectLibrary* lib = NewLibrary();
  const int w = fixture::kWidth, h = fixture::kHeight;
  const std::vector<uint8_t> source = host::FixturePicture(w, h);
  auto render = [&](std::vector<uint64_t>& hashes) {
    for (int i = 0; i < kEffectCount; ++i) {
      effectlib::IVideoEffect* e = lib->CreateEffect(i);
      host::ParamTableHost params(host::Describe(e).params);
      std::vector<uint8_t> a = source, out(source.size(), 0xCD);
      effectlib::VideoFrame fa = host::MakeFrame(a.data(), w, h, w * 4), fo = host::MakeFrame(out.data(), w, h, w * 4);
      const host::FrameInfo info = host::MakeFrameInfo(0.5, 2.0, 25.0);
      e->Process(&params, &fa, nullptr, &fo, &info);
      hashes.push_back(host::Fnv1a(out.data(), out.size()));
      e->Release();
    }
  };
  std::vector<std::vector<uint64_t>> hashes(4);
  std::vector<std::thread> threads;
  for (auto& h : hashes) threads.emplace_back(render, std::ref(h));
  for (auto& t : threads) t.join();
  for (const auto& h : hashes) EXPECT_EQ(h, std::vector<uint64_t>(fixture::kDefaultsHash, fixture::kDefaultsHash + 10));
  EXPECT_EQ(lib->Release(), 0u);
}

}  // namespace
}  // namespace effectlib::gaspeth
