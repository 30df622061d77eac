// RunBands on 1920 x 1080: an empty kernel (the executor's own cost per call),
// a trivial per-pixel kernel (invert) against the same loop called directly,
// and separable work (a row pass then a column pass of the Gaussian and
// smoothing kernels), for 1 to 8 workers. The separable rows are the
// executor's scaling: time on 1 worker over time on 4.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/gaussian.h"
#include "mapfx/core/kernels/smoothing.h"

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

std::vector<uint32_t> Picture() {
  std::vector<uint32_t> p(static_cast<size_t>(kW) * kH);
  uint32_t seed = 1;
  for (uint32_t& v : p) v = seed = seed * 1103515245u + 12345u;
  return p;
}

// A 16-bit gray map blurred by R = 0.5 (3 taps) and 10 (21 taps), rows then columns.
void BM_SeparableGauss16(benchmark::State& state) {
  const float size = static_cast<float>(state.range(1)) / 2;
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  std::vector<uint32_t> pic = Picture();
  std::vector<int16_t> map(reinterpret_cast<int16_t*>(pic.data()), reinterpret_cast<int16_t*>(pic.data()) + kW * kH);
  for (auto _ : state) {
    GaussianRows16(kW, kH, map.data(), kW * 2, map.data(), kW * 2, size, 1);
    GaussianColumns16(kW, kH, map.data(), kW * 2, map.data(), kW * 2, size, 1);
    benchmark::ClobberMemory();
  }
}

// A colour frame blurred by radius 5, rows then columns.
void BM_SeparableGaussARGB(benchmark::State& state) {
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  std::vector<uint32_t> pic = Picture();
  for (auto _ : state) {
    GaussianRowsARGB(kW, kH, pic.data(), kW * 4, pic.data(), kW * 4, 5, 5, 5, 5);
    GaussianColumnsARGB(kW, kH, pic.data(), kW * 4, pic.data(), kW * 4, 5, 5, 5, 5);
    benchmark::ClobberMemory();
  }
}

// Two-way smoothing of a colour frame, rows then columns.
void BM_SeparableSmoothARGB(benchmark::State& state) {
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  std::vector<uint32_t> pic = Picture();
  for (auto _ : state) {
    SmoothRowsARGB(kW, kH, pic.data(), kW * 4, pic.data(), kW * 4, 200, 200, 200, 200);
    SmoothColumnsARGB(kW, kH, pic.data(), kW * 4, pic.data(), kW * 4, 200, 200, 200, 200);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_SeparableGauss16)->ArgsProduct({{1, 2, 4, 8}, {1, 20}})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeparableGaussARGB)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeparableSmoothARGB)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunBandsEmpty)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();
BENCHMARK(BM_RunBandsInvert)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();
BENCHMARK(BM_InvertDirect)->UseRealTime();
BENCHMARK_MAIN();
