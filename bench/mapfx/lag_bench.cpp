// One pass of CFxImage::UpdateLag on 1920 x 1080, 8-bit colour, as each of
// VadorOrode's catch-up frames runs it, on 1 and 4 workers, beside a copy of
// the same frame in the same bands. Bytes per second count what a pass
// moves: the input (8 MB) and the output (8 MB) once, the 16-bit state
// (16 MB) read and written; the copy's, its input and output. A pass's
// 32 MB exceed a 32 MB last-level cache where the copy's 16 MB fit in it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "mapfx/core/image/image.h"
#include "mapfx/core/kernels/bands.h"

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr int64_t kFrameBytes = int64_t{kW} * kH * 4;

struct Images {
  CFxImage state, src, dst;
  Images() {
    state.Create(kW, kH, CFxImage::Color, 0, 16);
    src.Create(kW, kH, CFxImage::Color, 0, 8);
    dst.Create(kW, kH, CFxImage::Color, 0, 8);
    for (CFxImage* image : {&state, &src, &dst}) image->Allocate();
    for (int y = 0; y < kH; ++y) {
      uint8_t* s = src.GetFirstRow() + static_cast<ptrdiff_t>(y) * src.GetRowStep();
      for (int x = 0; x < 4 * kW; ++x) s[x] = static_cast<uint8_t>((x * 7 + y * 3) & 0xFF);
    }
  }
};

Images& Shared() {
  static Images images;
  return images;
}

// The catch-up rates of the default delays, the fourth channel following at
// once; the second argument the reactions (the default -1: the output is
// the accumulator).
void BM_LagPass(benchmark::State& state) {
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  const float second = static_cast<float>(state.range(1)) + 1;
  Images& i = Shared();
  for (auto _ : state) {
    i.state.SetSource(&i.src);
    i.state.SetDest(&i.dst);
    i.state.UpdateLag(0.55f, 0.55f, second, second, 1, 1, 1, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFrameBytes * 6);
}

// A catch-up pass before the last: the state alone advances (input 8 MB,
// the state 16 MB read and written; 24 MB in all, within the cache).
void BM_LagStatePass(benchmark::State& state) {
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  Images& i = Shared();
  for (auto _ : state) {
    i.state.SetSource(&i.src);
    i.state.SetDest(&i.dst);
    i.state.UpdateLag(0.55f, 0.55f, 0, 0, 1, 1, 1, 0, false);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFrameBytes * 5);
}

void BM_FrameCopy(benchmark::State& state) {
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  Images& i = Shared();
  const uint8_t* from = i.src.GetFirstRow();
  uint8_t* to = i.dst.GetFirstRow();
  const ptrdiff_t fromStep = i.src.GetRowStep(), toStep = i.dst.GetRowStep();
  for (auto _ : state) {
    RunRowBands(kH, [&](int first, int end) {
      for (int y = first; y < end; ++y) std::memcpy(to + y * toStep, from + y * fromStep, 4 * kW);
    });
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFrameBytes * 2);
}

BENCHMARK(BM_LagPass)->ArgsProduct({{1, 4}, {-1, 0}})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LagStatePass)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCopy)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
