// The smear step of the motion filters on 1920 x 1080: one picture warped
// by a turn about its centre (the frame's corners leave it) and averaged
// with itself, its rows in equal bands (RunRowBands) against runs taken by
// whichever worker is free (RunRowShares), on 1 and 4 workers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "effectlib/motion/motion_operations.h"
#include "platform/bands/bands.h"
#include "platform/imaging/lib.h"

namespace {

constexpr int kW = 1920, kH = 1080;

struct Pictures {
  std::vector<uint8_t> from = std::vector<uint8_t>(size_t{kW} * kH * 4), to = from;
  Pictures() {
    uint32_t state = 1;
    for (uint8_t& b : from) b = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 24);
  }
};

// The last pass of Spin Blur's defaults: a quarter radian about the centre.
void Step(benchmark::State& state, bool shares) {
  static Pictures p;
  using namespace effectlib::gaspeth;
  const Mat3 m = Chain(Translation(-kW / 2.0f, -kH / 2.0f), Rotation(0.25f), Translation(kW / 2.0f, kH / 2.0f));
  const double coefficients[6] = {m.m[0], m.m[1], m.m[3], m.m[4], m.m[6], m.m[7]};
  auto rows = [&](int first, int end) {
    fxi::WarpAffineMeanRows_8u_C4R(p.from.data(), fxi::Size{kW, kH}, kW * 4, p.to.data() + size_t{kW} * 4 * first,
                                   kW * 4, fxi::Size{kW, end - first}, first, coefficients);
  };
  const int saved = fxbands::FxWorkerCount.load();
  fxbands::FxWorkerCount.store(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (shares) fxbands::RunRowShares(kH, rows);
    else fxbands::RunRowBands(kH, rows);
    benchmark::DoNotOptimize(p.to.data());
  }
  fxbands::FxWorkerCount.store(saved);
}

void BM_SmearStepBands(benchmark::State& state) { Step(state, false); }
void BM_SmearStepShares(benchmark::State& state) { Step(state, true); }

}  // namespace

BENCHMARK(BM_SmearStepBands)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmearStepShares)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
