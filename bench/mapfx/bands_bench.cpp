// RunBands on 1920 x 1080: an empty kernel (the executor's own cost per call)
// and a trivial per-pixel kernel (invert) against the same loop called
// directly, for 1 to 8 workers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "mapfx/core/kernels/bands.h"

namespace {

constexpr int kW = 1920, kH = 1080;

struct Invert {
  const uint32_t* src;
  uint32_t* dst;
};

// One copy of the loop, called by both paths.
__attribute__((noinline)) void InvertRows(const Invert& p, int first, int end) {
  for (int y = first; y < end; ++y) {
    const uint32_t* s = p.src + static_cast<size_t>(y) * kW;
    uint32_t* d = p.dst + static_cast<size_t>(y) * kW;
    for (int x = 0; x < kW; ++x) d[x] = ~s[x];
  }
}

unsigned InvertKernel(BandWork* w) {
  InvertRows(*static_cast<const Invert*>(w->params), w->first, w->end);
  FinishBand(w);
  return 0;
}

unsigned EmptyKernel(BandWork* w) {
  FinishBand(w);
  return 0;
}

void BM_RunBandsEmpty(benchmark::State& state) {
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  int params = 0;
  for (auto _ : state) benchmark::DoNotOptimize(RunBands(kH, EmptyKernel, &params));
}

void BM_RunBandsInvert(benchmark::State& state) {
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  std::vector<uint32_t> src(static_cast<size_t>(kW) * kH, 0x12345678), dst(src.size());
  Invert p{src.data(), dst.data()};
  for (auto _ : state) {
    RunBands(kH, InvertKernel, &p);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(src.size()) * 8);
}

void BM_InvertDirect(benchmark::State& state) {
  std::vector<uint32_t> src(static_cast<size_t>(kW) * kH, 0x12345678), dst(src.size());
  Invert p{src.data(), dst.data()};
  for (auto _ : state) {
    InvertRows(p, 0, kH);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(src.size()) * 8);
}

}  // namespace

BENCHMARK(BM_RunBandsEmpty)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();
BENCHMARK(BM_RunBandsInvert)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();
BENCHMARK(BM_InvertDirect)->UseRealTime();
BENCHMARK_MAIN();
