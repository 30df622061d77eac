// Lens shapes through RenderLens on PAL and HD frames, at the default lens
// size (half the frame width) and at the largest the page allows (7 frame
// widths, centred), filtered (antialiased) and nearest, on 1 and 4 band workers. LensSize: the shapes
// traced with the quadrant walk and the ellipse beside them, filtered on an
// HD frame at sizes 1, 2 and 7 (frame widths); LensOpenSize: the same for the
// rose at depth 1 and the clam at opening 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "lens/ellipse_lens.h"
#include "lens/render_lens.h"
#include "platform/bands/bands.h"
#include "platform/imaging/simd.h"

namespace {

using fx::lens::tLENSPARAMS;

std::vector<uint8_t> Card(int w, int h) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = 255;
      p[1] = static_cast<uint8_t>(x);
      p[2] = static_cast<uint8_t>(y);
      p[3] = static_cast<uint8_t>(((x / 8) + (y / 8)) % 2 ? 220 : 30);
    }
  return v;
}

// Band workers for one benchmark, restored after it.
struct Workers {
  explicit Workers(int n) : saved(fxbands::FxWorkerCount.load()) { fxbands::FxWorkerCount.store(n); }
  ~Workers() { fxbands::FxWorkerCount.store(saved); }
  int saved;
};

void Lens(benchmark::State& state) {
  const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
  tLENSPARAMS block = fx::lens::DefaultLensParams();
  block.shapeId = static_cast<int32_t>(state.range(0));
  block.sizeX = block.sizeY = state.range(3) ? 7.0 : 0.5;
  block.tiltX = 0.4;  // solids: turned so that back faces show
  block.tiltY = 0.3;
  const int mode = static_cast<int>(state.range(4));
  const Workers workers(static_cast<int>(state.range(5)));
  std::vector<uint8_t> source = Card(w, h), output(source.size());
  for (auto _ : state) {
    fx::lens::RenderLens(mode, 1, block, output.data(), source.data(), w, h);
    benchmark::DoNotOptimize(output.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
// Each row on 1 and on 4 band workers.
void LensRows(benchmark::internal::Benchmark* b) {
  static const int64_t kRows[][5] = {
      {0, 720, 576, 0, 1},    {0, 720, 576, 1, 1},    {0, 1920, 1080, 0, 1}, {0, 1920, 1080, 1, 1},
      {0, 720, 576, 0, 0},    {0, 1920, 1080, 0, 0},  {1, 1920, 1080, 0, 1}, {3, 1920, 1080, 0, 1},
      {4, 1920, 1080, 0, 1},  {5, 1920, 1080, 0, 1},  {6, 1920, 1080, 0, 1}, {8, 1920, 1080, 0, 1},
      {8, 1920, 1080, 1, 1},  {8, 1920, 1080, 0, 0},  {21, 1920, 1080, 0, 1},
  };
  for (const auto& r : kRows)
    for (int64_t workers : {1, 4}) b->Args({r[0], r[1], r[2], r[3], r[4], workers});
}
BENCHMARK(Lens)
    ->ArgNames({"shape", "w", "h", "largest", "mode", "workers"})
    ->Apply(LensRows)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void LensSize(benchmark::State& state) {
  const int w = 1920, h = 1080;
  tLENSPARAMS block = fx::lens::DefaultLensParams();
  block.shapeId = static_cast<int32_t>(state.range(0));
  block.sizeX = block.sizeY = static_cast<double>(state.range(1));
  std::vector<uint8_t> source = Card(w, h), output(source.size());
  for (auto _ : state) {
    fx::lens::RenderLens(1, 1, block, output.data(), source.data(), w, h);
    benchmark::DoNotOptimize(output.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(LensSize)
    ->ArgNames({"shape", "size"})
    ->ArgsProduct({{0, 4, 5, 6}, {1, 2, 7}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The rose at full depth and the clam fully open, where every ring of a large
// lens crosses the frame, filtered on an HD frame.
void LensOpenSize(benchmark::State& state) {
  const int w = 1920, h = 1080;
  tLENSPARAMS block = fx::lens::DefaultLensParams();
  block.shapeId = static_cast<int32_t>(state.range(0));
  block.sizeX = block.sizeY = static_cast<double>(state.range(1));
  block.roseDepth = block.clamOpening = 1;
  const Workers workers(static_cast<int>(state.range(2)));
  std::vector<uint8_t> source = Card(w, h), output(source.size());
  for (auto _ : state) {
    fx::lens::RenderLens(1, 1, block, output.data(), source.data(), w, h);
    benchmark::DoNotOptimize(output.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(LensOpenSize)
    ->ArgNames({"shape", "size", "workers"})
    ->ArgsProduct({{5, 6}, {1, 2, 7}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The rim mask of the default HD ellipse (R = 960 half pixels: 3,821 rings on
// a 3,848 x 3,844 subsample mask), upright or turned 25 degrees and squeezed
// to 0.7, one thread: lanes 0 the plain walk ring by ring, 1 the SSE2 lanes,
// 2 the 256-bit lanes where the processor has them.
void ConicMask(benchmark::State& state) {
  const double R = 960;
  const int n = static_cast<int>(R + 1), m = static_cast<int>(R) / 2;
  const bool turned = state.range(0) != 0;
  fx::lens::ConicTarget t;
  t.plotCode = -1;
  t.width = (4 * n + 7) / 8 * 8;
  t.height = 4 * n;
  t.stride = t.width / 8;
  std::vector<uint8_t> mask(static_cast<size_t>(t.stride) * t.height);
  t.pixels = mask.data();
  std::vector<double> radii;
  for (double r = 4 * R - 19; r >= 0; r -= 1) radii.push_back(r);
  const double turn = turned ? 25 * 3.141592 / 180 : 0, yScale = turned ? 0.7 : 1;
  const auto how = state.range(1) ? fx::lens::ConicMarking::kLanes : fx::lens::ConicMarking::kPlain;
  fxi::AllowWideVectors(state.range(1) == 2);
  for (auto _ : state) {
    std::fill(mask.begin(), mask.end(), 0);
    fx::lens::MarkConicRings(4.0 * m + 1, 4.0 * m + 2, radii.data(), static_cast<int>(radii.size()), 1, yScale,
                             R * std::sin(turn), R * std::cos(turn), t, how);
    benchmark::DoNotOptimize(mask.data());
  }
  fxi::AllowWideVectors(true);
}
BENCHMARK(ConicMask)->ArgNames({"turned", "lanes"})->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
