#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "effectlib/artistic/pictova.h"
#include "testhost/effectlib/effect_host.h"

namespace pictova {
namespace {

namespace host = fxhost::effectlib;

// One library object serves several threads, each with its own effects.
TEST(PictovaThreads, EffectsOfOneLibraryRenderAtOnce) {
  effectlib::IEffectLibrary* lib = NewLibrary();
  const int w = 48, h = 40;
  const std::vector<uint8_t> source = host::FixturePicture(w, h);
  auto render = [&](std::vector<uint8_t>& out) {
    for (int round = 0; round < 4; ++round) {
      effectlib::IVideoEffect* e = lib->CreateEffect(0);
      host::ParamTableHost params(host::Describe(e).params);
      std::vector<uint8_t> a = source;
      effectlib::VideoFrame fa = host::MakeFrame(a.data(), w, h, w * 4), fo = host::MakeFrame(out.data(), w, h, w * 4);
      e->Process(&params, &fa, nullptr, &fo, nullptr);
      lib->AddRef();
      lib->Release();
      e->Release();
    }
  };
  std::vector<std::vector<uint8_t>> outs(4, std::vector<uint8_t>(source.size()));
  std::vector<std::thread> threads;
  for (auto& out : outs) threads.emplace_back(render, std::ref(out));
  for (auto& t : threads) t.join();
  for (const auto& out : outs) EXPECT_EQ(out, outs[0]);
  EXPECT_EQ(lib->Release(), 0u);
}

}  // namespace
}  // namespace pictova
