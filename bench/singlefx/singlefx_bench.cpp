// The letterbox on a 1920 x 1080 frame: load, render, store, as the work
// routine does it (the buffers kept between frames of one size).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "dxtplugins/singlefx/letterbox.h"

namespace {

void Letterbox(benchmark::State& state) {
  const int w = 1920, h = 1080;
  std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 31 + (i >> 12));
  singlefx::CImageBuffer buffer;
  const singlefx::tLETTERBOXPROPS props = singlefx::kLetterboxPresets[state.range(0)];
  for (auto _ : state) {
    buffer.Load({frame.data(), w * 4, w, h});
    singlefx::RenderLetterbox(buffer, props);
    buffer.Store({frame.data(), w * 4, w, h});
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetLabel(singlefx::kLetterboxPresetNames[state.range(0)]);
}
// Flat centred, anamorphic squeeze, flat shifted by a fraction of a row.
BENCHMARK(Letterbox)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
