// The smearing and tapered displacements of CFxImage on 1920 x 1080, 8-bit colour, on
// 1 and 4 workers: smooth 16-bit vector maps that reach about 90 pixels
// after the smear's scale, as a strong DivorEduze frame has them (nearly
// every pixel at the deepest level), masked by an 8-bit strength; the
// second argument 0 keeps the rows on SSE2, 1 lets them take 256-bit vectors.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "mapfx/core/image/image.h"
#include "mapfx/core/kernels/bands.h"
#include "platform/imaging/simd.h"

namespace {

constexpr int kW = 1920, kH = 1080;

struct Images {
  CFxImage src, dst, mx, my, mask;
  Images() {
    src.Create(kW, kH, CFxImage::Color, 0, 8);
    dst.Create(kW, kH, CFxImage::Color, 0, 8);
    mx.Create(kW, kH, CFxImage::Gray, 0, 16);
    my.Create(kW, kH, CFxImage::Gray, 0, 16);
    mask.Create(kW, kH, CFxImage::Gray, 0, 8);
    for (CFxImage* image : {&src, &dst, &mx, &my, &mask}) image->Allocate();
    for (int y = 0; y < kH; ++y) {
      uint8_t* s = src.GetFirstRow() + static_cast<ptrdiff_t>(y) * src.GetRowStep();
      auto* x16 = reinterpret_cast<int16_t*>(mx.GetFirstRow() + static_cast<ptrdiff_t>(y) * mx.GetRowStep());
      auto* y16 = reinterpret_cast<int16_t*>(my.GetFirstRow() + static_cast<ptrdiff_t>(y) * my.GetRowStep());
      uint8_t* m = mask.GetFirstRow() + static_cast<ptrdiff_t>(y) * mask.GetRowStep();
      for (int x = 0; x < kW; ++x) {
        for (int c = 0; c < 4; ++c) s[4 * x + c] = static_cast<uint8_t>((x * (c + 1) + y * (3 - c)) & 0xFF);
        x16[x] = static_cast<int16_t>(100 * std::sin(x * 0.011 + y * 0.004));
        y16[x] = static_cast<int16_t>(100 * std::cos(x * 0.006 - y * 0.009));
        m[x] = static_cast<uint8_t>(200 + 55 * std::sin(x * 0.02) * std::cos(y * 0.03));
      }
    }
    dst.SetSource(&src);
  }
};

Images& Shared() {
  static Images images;
  return images;
}

// Amounts of a strong frame: 16.16 steps of about a quarter pixel per map unit.
void BM_SmearTwoSided(benchmark::State& state) {
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  fxi::AllowWideVectors(state.range(1) != 0);
  Images& i = Shared();
  for (auto _ : state) {
    i.dst.DisplaceSmearTwoSided(&i.mx, &i.my, 20, 0.5f, 20, 0.5f, 0.25f, &i.mask);
    benchmark::ClobberMemory();
  }
}

void BM_SmearOneSided(benchmark::State& state) {
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  fxi::AllowWideVectors(state.range(1) != 0);
  Images& i = Shared();
  for (auto _ : state) {
    i.dst.DisplaceSmear(&i.mx, &i.my, 20, 0.5f, 20, 0.5f, 0.25f, &i.mask);
    benchmark::ClobberMemory();
  }
}

// The tapered form: about 25 pixels at the map's reach, tears softened at a quarter strength.
void BM_Tapered(benchmark::State& state) {
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  fxi::AllowWideVectors(state.range(1) != 0);
  Images& i = Shared();
  for (auto _ : state) {
    i.dst.SetSource(&i.src);
    i.dst.DisplaceTapered(&i.mx, &i.my, 5, 0.5f, 5, 0.5f, 0.1f, 0.25f, nullptr);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_SmearTwoSided)->ArgsProduct({{1, 4}, {0, 1}})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmearOneSided)->ArgsProduct({{1, 4}, {0, 1}})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tapered)->ArgsProduct({{1, 4}, {0, 1}})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
