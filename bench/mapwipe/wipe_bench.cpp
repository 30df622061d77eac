// The wipe's render per frame at 720 x 480 and 1920 x 1080, on one and four
// workers: the default wipe (12-bit default vesker, soft ramp), and one with
// every layer on (edge band, glow, bevel, noise texture).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "mapfx/core/kernels/bands.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/wipe.h"
#include "platform/base/le.h"

namespace {

using namespace mapwipe;

void Set(CFxYM& e, int id, double v) {
  CFxParam* p = e.FindParam(id);
  p->SetKeyMode(4);
  if (p->GetType() == FxTypeDouble)
    fx::le::PutF64(p->GetKeyValuePtr(0), v);
  else
    fx::le::PutI32(p->GetKeyValuePtr(0), static_cast<int32_t>(v));
}

void Wipe(benchmark::State& state, bool layers) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  FxWorkerCount.store(static_cast<int>(state.range(2)));
  std::vector<uint32_t> a(static_cast<size_t>(w) * h, 0xFF2080C0u), b(a.size(), 0xFFC08020u), d(a.size());
  CFxYM e;
  e.SetSilent(2);
  if (layers)
    for (auto [id, v] : std::vector<std::pair<int, double>>{{kEdgeWidth, 10}, {kEdgeSoftness, 30}, {kGlowType, 1},
                                                            {kGlowTransparency, 90}, {kBevelType, 2}, {kShift, 40},
                                                            {kNoiseAmount, 30}, {kNoiseWidth, 50}})
      Set(e, id, v);
  CFxFrame fa, fb, fd;
  fa.Init(w, h, w * 4, a.data(), 3);
  fb.Init(w, h, w * 4, b.data(), 3);
  fd.Init(w, h, w * 4, d.data(), 3);
  e.BindFrames(&fa, &fb, &fd, 40);
  e.SetFrameCount(101);
  e.SetCurrentFrame(40);
  e.Render(3);  // the vesker map is made once and kept
  for (auto _ : state) {
    e.Render(3);
    benchmark::ClobberMemory();
  }
}

void BM_WipeDefault(benchmark::State& state) { Wipe(state, false); }
void BM_WipeAllLayers(benchmark::State& state) { Wipe(state, true); }

}  // namespace

BENCHMARK(BM_WipeDefault)->Args({720, 480, 1})->Args({720, 480, 4})->Args({1920, 1080, 1})->Args({1920, 1080, 4})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WipeAllLayers)->Args({720, 480, 1})->Args({720, 480, 4})->Args({1920, 1080, 1})->Args({1920, 1080, 4})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
