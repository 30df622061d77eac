/*
 * Renders two filters from two threads at once and compares each picture with one rendered alone
 * beforehand. Both threads use the same library, but each render has its own effect, parameter
 * host and pixel buffers, so only the library and the state behind it are shared. The jobs must
 * stay clear of settings that draw from the generator, because its sequence would then depend on
 * how the calls interleave and no fixed picture could be expected.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "effectlib/film/cinelka.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::cinelka {
namespace {

namespace host = fxhost::effectlib;

// Two filters whose pictures use the shared registry and contrast table but
// not the generator: the colour grading with a contrast, the special film
// with flicker and scratches.
struct Job {
  int effect;
  // Row number and value; rows not listed keep what the filter's description gives them.
  std::vector<std::pair<int, ParamValue>> values;
  double time;
};

std::vector<uint8_t> Render(IEffectLibrary* lib, const Job& job, const std::vector<uint8_t>& source, int w, int h) {
  IVideoEffect* e = lib->CreateEffect(job.effect);
  host::ParamTableHost params(host::Describe(e).params);
  for (const auto& [i, v] : job.values) params.Set(i, v);
  std::vector<uint8_t> a = source, out(source.size(), 0);
  VideoFrame fa = host::MakeFrame(a.data(), w, h, w * 4), fo = host::MakeFrame(out.data(), w, h, w * 4);
  const FrameInfo info = host::MakeFrameInfo(0.5, job.time, 25);
  e->Process(&params, &fa, nullptr, &fo, &info);
  e->Release();
  return out;
}

TEST(CinelkaThreads, ProcessCallsAtOnceGiveThePicturesOfCallsInTurn) {
  IEffectLibrary* lib = NewLibrary();
  const int w = 64, h = 40;
  const std::vector<uint8_t> source = host::FixturePicture(w, h);
  const Job jobs[2] = {
      {1, {{4, ParamValue::Slider(0.9f)}, {2, ParamValue::Slider(0.2f)}, {6, ParamValue::Slider(0.3f)}}, 1.5},
      {3, {{2, ParamValue::Slider(0.5f)}, {13, ParamValue::Slider(0.6f)}, {7, ParamValue::Slider(0.1f)}}, 4.0},
  };
  const std::vector<uint8_t> expected[2] = {Render(lib, jobs[0], source, w, h), Render(lib, jobs[1], source, w, h)};
  std::vector<std::vector<uint8_t>> got[2];
  auto run = [&](int k) {
    // Each thread appends only to its own got[k], so the vectors need no lock; they are read after
    // both joins.
    for (int round = 0; round < 12; ++round) got[k].push_back(Render(lib, jobs[k], source, w, h));
  };
  std::thread a(run, 0), b(run, 1);
  a.join();
  b.join();
  for (int k = 0; k < 2; ++k)
    for (const auto& out : got[k]) EXPECT_EQ(out, expected[k]) << k;
  EXPECT_EQ(lib->Release(), 0u);
}

}  // namespace
}  // namespace effectlib::cinelka
