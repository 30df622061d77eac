// Mixolve transitions through Process at 1920 x 1080 and p = 0.5: Glow and
// Halo with their largest settings, Color Melt with its defaults and its
// widest blur; and the disc dilation behind Halo against the box dilation
// of the same size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <vector>

#include "bench/effect_frames.h"
#include "effectlib/blends/mixolve.h"
#include "platform/imaging/lib.h"

namespace {

using effectlib::IVideoEffect;
using effectlib::ParamValue;

using fxbench::Card;

// Answers the given cells; every other parameter is refused (its default stays).
class CellHost final : public effectlib::IVideoHost {
 public:
  explicit CellHost(std::map<int, ParamValue> cells) : cells_(std::move(cells)) {}
  HRESULT FXLIB_COM QueryInterface(REFIID, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG FXLIB_COM AddRef() override { return 1; }
  ULONG FXLIB_COM Release() override { return 1; }
  bool FXLIB_MEMBER GetParam(int index, void* value, int) override {
    const auto it = cells_.find(index);
    if (it == cells_.end()) return false;
    *static_cast<ParamValue*>(value) = it->second;
    return true;
  }
  bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
  int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 0; }
  bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
  void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}

 private:
  std::map<int, ParamValue> cells_;
};

void TransitionFrame(benchmark::State& state, int index, std::map<int, ParamValue> cells) {
  effectlib::IEffectLibrary* library = effectlib::mixolve::NewLibrary();
  IVideoEffect* effect = library->CreateEffect(index);
  CellHost host(std::move(cells));
  fxbench::TimeTransition(state, effect, host);
  effect->Release();
  library->Release();
}

ParamValue S(float v) { return ParamValue::Slider(v); }

// Glow: Blur, Glow and Highlights at 1 (kernel of 0.2 h + 1 taps).
void GlowLargest(benchmark::State& s) { TransitionFrame(s, 3, {{1, S(1)}, {2, S(1)}, {3, S(1)}}); }
// Halo: Halo Width and Halo Rim at 1 (a disc of 0.1 h + 1 pixels).
void HaloLargest(benchmark::State& s) { TransitionFrame(s, 4, {{0, S(1)}, {1, S(1)}}); }
void ColorMeltDefaults(benchmark::State& s) { TransitionFrame(s, 0, {}); }
// Color Melt: Soften and Fog at 1 (a kernel of 0.22 h + 1 taps).
void ColorMeltLargest(benchmark::State& s) { TransitionFrame(s, 0, {{0, S(1)}, {1, S(1)}}); }

#define HD ->ArgNames({"w", "h"})->Args({1920, 1080})->Unit(benchmark::kMillisecond)
BENCHMARK(GlowLargest) HD;
BENCHMARK(HaloLargest) HD;
BENCHMARK(ColorMeltDefaults) HD;
BENCHMARK(ColorMeltLargest) HD;

// The dilation of Halo's bordered frame (1920 + 218) x (1080 + 218) with the
// disc of diameter 109, and the box of the same size.
void Dilation(benchmark::State& state, bool disc) {
  const int m = 109, w = 1920 + 2 * m, h = 1080 + 2 * m, c = m / 2;
  std::vector<uint8_t> src = Card(w, h, 7), dst(src.size()), mask(static_cast<size_t>(m) * m);
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < m; ++x) mask[static_cast<size_t>(y) * m + x] = (x - c) * (x - c) + (y - c) * (y - c) <= c * c;
  for (auto _ : state) {
    if (disc)
      fxi::DilateMask_8u_C4R(src.data(), w * 4, dst.data(), w * 4, {w, h}, mask.data(), {m, m}, c, c);
    else
      fxi::Dilate_8u_C4R(src.data(), w * 4, dst.data(), w * 4, {w, h}, m, m, c, c);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
void DilateDisc109(benchmark::State& s) { Dilation(s, true); }
void DilateBox109(benchmark::State& s) { Dilation(s, false); }
BENCHMARK(DilateDisc109)->Unit(benchmark::kMillisecond);
BENCHMARK(DilateBox109)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
