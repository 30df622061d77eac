#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "effectlib/artistic/pictova.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::pictova {
namespace {

namespace host = fxhost::effectlib;

// One library object serves several threads, each with its own effects, all
// ten filters at once in different orders.
TEST(PictovaThreads, EffectsOfOneLibraryRenderAtOnce) {
  effectlib::IEffectLibrary* lib = NewLibrary();
  const int w = 48, h = 40;
  const std::vector<uint8_t> source = host::FixturePicture(w, h);
  const effectlib::FrameInfo info = host::MakeFrameInfo(0.5, 2.0, 25.0);
  using Outputs = std::vector<std::vector<uint8_t>>;  // one per effect
  auto render = [&](Outputs& outs, int first) {
    for (int round = 0; round < 2 * kEffectCount; ++round) {
      const int index = (first + round) % kEffectCount;
      effectlib::IVideoEffect* e = lib->CreateEffect(index);
      host::ParamTableHost params(host::Describe(e).params);
      std::vector<uint8_t> a = source;
      std::vector<uint8_t>& out = outs[static_cast<size_t>(index)];
      effectlib::VideoFrame fa = host::MakeFrame(a.data(), w, h, w * 4), fo = host::MakeFrame(out.data(), w, h, w * 4);
      e->Process(&params, &fa, nullptr, &fo, &info);
      lib->AddRef();
      lib->Release();
      e->Release();
    }
  };
  std::vector<Outputs> outs(4, Outputs(kEffectCount, std::vector<uint8_t>(source.size())));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(render, std::ref(outs[static_cast<size_t>(t)]), 3 * t);
  for (auto& t : threads) t.join();
  for (const auto& out : outs) EXPECT_EQ(out, outs[0]);
  EXPECT_EQ(lib->Release(), 0u);
}

}  // namespace
}  // namespace effectlib::pictova
