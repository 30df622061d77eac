#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "effectlib/motion/gaspeth.h"
#include "effectlib/motion/tests/gaspeth_fixture.h"
#include "platform/bands/tests/workers.h"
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

// The filters whose rows run in bands draw on four band workers what they
// draw on one, with the destination apart from the source and with the
// source itself as the destination (where a row samples other rows, that
// stays one band). Odd sizes, so that bands differ in height.
class GaspethBands : public fxtest::WithWorkers {};

TEST_F(GaspethBands, FourWorkersDrawWhatOneDraws) {
  struct Case {
    int effect;
    const char* settings[2][2];  // parameter index and text, up to two
  };
  const Case cases[] = {
      {5, {{"5", "0"}, {nullptr, nullptr}}},  // Wiggle across rows
      {5, {{"5", "1"}, {"4", "2"}}},          // Wiggle down columns, transparent edges
      {7, {{nullptr, nullptr}}},              // Ripple
      {7, {{"6", "0.5"}, {"5", "0.9"}}},      // Ripple warped by the blurred copy, strong shading
      {8, {{nullptr, nullptr}}},              // Rolling Waves (warped)
      {9, {{"3", "4"}, {nullptr, nullptr}}},  // Warp in HSV
      {2, {{nullptr, nullptr}}},              // Motion Blur
      {3, {{nullptr, nullptr}}},              // Shear Energy
      {4, {{nullptr, nullptr}}},              // Spin Blur
      {6, {{nullptr, nullptr}}},              // Zoom Blur (its last warp over its own source)
  };
  effectlib::IEffectLibrary* lib = NewLibrary();
  const int w = 67, h = 45;
  const std::vector<uint8_t> picture = host::FixturePicture(w, h);
  for (const Case& c : cases) {
    for (bool in_place : {false, true}) {
      auto render = [&](int workers) {
        Workers(workers);
        effectlib::IVideoEffect* e = lib->CreateEffect(c.effect);
        host::ParamTableHost params(host::Describe(e).params);
        std::string error;
        for (const auto& s : c.settings) {
          if (s[0] != nullptr) {
            EXPECT_TRUE(params.SetFromText(std::stoi(s[0]), s[1], error)) << error;
          }
        }
        std::vector<uint8_t> a = picture, out(picture.size(), 0xCD);
        uint8_t* target = in_place ? a.data() : out.data();
        effectlib::VideoFrame fa = host::MakeFrame(a.data(), w, h, w * 4), fo = host::MakeFrame(target, w, h, w * 4);
        const host::FrameInfo info = host::MakeFrameInfo(0.5, 2.0, 25.0);
        e->Process(&params, &fa, nullptr, &fo, &info);
        e->Release();
        return in_place ? a : out;
      };
      const std::vector<uint8_t> one = render(1);
      EXPECT_EQ(render(4), one) << "effect " << c.effect << (in_place ? " in place" : "");
      EXPECT_NE(one, picture) << "effect " << c.effect << " drew nothing";
    }
  }
  lib->Release();
}

}  // namespace
}  // namespace effectlib::gaspeth
