#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "effectlib/artistic/pictova.h"
#include "effectlib/artistic/tests/render.h"
#include "platform/bands/tests/workers.h"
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

// Hand Drawn's rows run in bands (the colour step, the pencil planes and
// their filters, the mix): four band workers draw what one draws, on the
// defaults and on the widest pencil blur, at an odd size.
class PictovaBands : public fxtest::WithWorkers {};

TEST_F(PictovaBands, HandDrawnOnFourWorkersDrawsWhatOneDraws) {
  effectlib::IEffectLibrary* lib = NewLibrary();
  const int w = 131, h = 97;
  const std::vector<uint8_t> picture = host::FixturePicture(w, h);
  for (const char* size : {"0.2", "1"}) {
    auto render = [&](int workers) {
      Workers(workers);
      effectlib::IVideoEffect* e = lib->CreateEffect(testing::kHandDrawn);
      EXPECT_STREQ(e->GetName(), "Hand Drawn");
      host::ParamTableHost params(host::Describe(e).params);
      std::string error;
      EXPECT_TRUE(params.SetFromText(3, size, error)) << error;
      std::vector<uint8_t> a = picture, out(picture.size(), 0xCD);
      effectlib::VideoFrame fa = host::MakeFrame(a.data(), w, h, w * 4), fo = host::MakeFrame(out.data(), w, h, w * 4);
      const host::FrameInfo info = host::MakeFrameInfo(0.5, 2.0, 25.0);
      EXPECT_TRUE(e->Process(&params, &fa, nullptr, &fo, &info));
      e->Release();
      return out;
    };
    const std::vector<uint8_t> one = render(1);
    EXPECT_EQ(render(4), one) << "detail size " << size;
  }
  lib->Release();
}

}  // namespace
}  // namespace effectlib::pictova
