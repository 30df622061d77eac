// One 1920 x 1080 frame of the "film pro" filter through Process, early in a
// clip and 30 minutes in (the scratches are simulated from frame 0 on every
// frame, so their cost grows with the time), with the "Very Old Footage"
// preset: jitter, glow, flicker, contrast, tint, grain, spots and scratches.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "effectlib/film/cinelka.h"

namespace {

using effectlib::FrameInfo;
using effectlib::IVideoEffect;
using effectlib::ParamValue;
using effectlib::VideoFrame;

constexpr int kFilmPro = 4;
constexpr int kVeryOldFootage = 21;

std::vector<uint8_t> Card(int w, int h) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y * 2);
      p[2] = static_cast<uint8_t>(((x / 32) + (y / 32)) % 2 ? 220 : 30);
      p[3] = 255;
    }
  return v;
}

// Answers every parameter with the effect's preset.
class PresetHost final : public effectlib::IVideoHost {
 public:
  PresetHost(IVideoEffect& effect, int preset) : effect_(effect), preset_(preset) {}
  HRESULT FXLIB_COM QueryInterface(REFIID, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG FXLIB_COM AddRef() override { return 1; }
  ULONG FXLIB_COM Release() override { return 1; }
  bool FXLIB_MEMBER GetParam(int index, void* value, int) override {
    return effect_.GetPresetValue(preset_, index, static_cast<ParamValue*>(value));
  }
  bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
  int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 0; }
  bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
  void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}

 private:
  IVideoEffect& effect_;
  int preset_;
};

void FilmPro(benchmark::State& state, double seconds) {
  const int w = 1920, h = 1080;
  effectlib::IEffectLibrary* lib = effectlib::cinelka::NewLibrary();
  IVideoEffect* e = lib->CreateEffect(kFilmPro);
  PresetHost host(*e, kVeryOldFootage);
  std::vector<uint8_t> a = Card(w, h), out(a.size());
  VideoFrame fa{}, fo{};
  fa.data = a.data(), fa.width = w, fa.height = h, fa.stride = w * 4, fa.bytes_per_pixel = 4;
  fo = fa;
  fo.data = out.data();
  FrameInfo info{};
  info.size = 48, info.valid_mask = 31, info.time = seconds, info.frame_rate = 30, info.closing = 3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(e->Process(&host, &fa, nullptr, &fo, &info));
    benchmark::ClobberMemory();
  }
  e->Release();
  lib->Release();
}

BENCHMARK_CAPTURE(FilmPro, early_2s, 2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilmPro, at_30_minutes, 1800.0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
