// One tick of the icon view's animation over a folder of 500 large icons
// (80 x 60 maps): the clock and every icon's output image, as the view
// renders them at each 50 ms tick. Reported against that tick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "veskerlib/preview.h"

namespace {

constexpr int kIcons = 500, kWidth = 80, kHeight = 60;
constexpr double kTickSeconds = 0.050;

void AnimationTick(benchmark::State& state) {
  const bool soft = state.range(0) != 0;
  const size_t n = static_cast<size_t>(kWidth) * kHeight;
  std::vector<std::vector<uint8_t>> maps(kIcons, std::vector<uint8_t>(n)), outputs = maps;
  for (int i = 0; i < kIcons; ++i) {
    for (size_t p = 0; p < n; ++p) maps[i][p] = static_cast<uint8_t>((p % kWidth) * 3 + (p / kWidth) + i);
  }
  const std::vector<uint8_t> start(n, veskerlib::kStartGray), end(n, veskerlib::kEndGray);
  veskerlib::PreviewClock clock;
  clock.SetPhase(5);  // a wipe in progress at every tick below
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    clock.Tick(false);
    if (clock.phase() > 60) clock.SetPhase(5);
    const veskerlib::PreviewFrame frame = clock.Frame(true);
    for (int i = 0; i < kIcons; ++i) {
      veskerlib::RenderPreview(maps[i].data(), start.data(), end.data(), outputs[i].data(), n, frame, soft);
    }
    benchmark::DoNotOptimize(outputs.back().data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetItemsProcessed(state.iterations() * kIcons);
  state.counters["percent_of_tick"] = 100.0 * seconds / static_cast<double>(state.iterations()) / kTickSeconds;
}
BENCHMARK(AnimationTick)->ArgNames({"soft"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
