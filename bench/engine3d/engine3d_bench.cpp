// One transition frame through Process at 720 x 480 and 1920 x 1080 (grid
// explosion and grid fall-away with their defaults, the checker board with
// its default and a rotating preset), and the perspective warp of a whole
// frame, fast loop and reference loop side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/effect_frames.h"
#include "effectlib/explosions/kaboral.h"
#include "effectlib/transformations/kelvoran.h"
#include "effectlib/engine3d/dream_glow.h"
#include "effectlib/framework/image_buffer.h"
#include "platform/bands/bands.h"
#include "platform/imaging/perspective.h"

namespace {

using effectlib::IVideoEffect;

using fxbench::Card;

// Answers every parameter with the effect's preset (or nothing: the defaults).
class PresetHost final : public effectlib::IVideoHost {
 public:
  PresetHost(IVideoEffect& effect, int preset) : effect_(effect), preset_(preset) {}
  HRESULT FXLIB_COM QueryInterface(REFIID, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG FXLIB_COM AddRef() override { return 1; }
  ULONG FXLIB_COM Release() override { return 1; }
  bool FXLIB_MEMBER GetParam(int index, void* value, int) override {
    return preset_ >= 0 && effect_.GetPresetValue(preset_, index, static_cast<effectlib::ParamValue*>(value));
  }
  bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
  int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 0; }
  bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
  void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}

 private:
  IVideoEffect& effect_;
  int preset_;
};

template <typename Library>
void TransitionFrame(benchmark::State& state, int index, int preset) {
  Library* library = new Library();
  IVideoEffect* effect = library->CreateEffect(index);
  PresetHost host(*effect, preset);
  fxbench::TimeTransition(state, effect, host);
  effect->Release();
  library->Release();
}

void GridExplosion(benchmark::State& s) { TransitionFrame<effectlib::kaboral::Kaboral>(s, 5, -1); }
void GridFallAway(benchmark::State& s) { TransitionFrame<effectlib::kaboral::Kaboral>(s, 6, -1); }
void CheckerBoard(benchmark::State& s) { TransitionFrame<effectlib::kelvoran::Kelvoran>(s, 1, -1); }
void CheckerBoardSomersault(benchmark::State& s) { TransitionFrame<effectlib::kelvoran::Kelvoran>(s, 1, 14); }

#define FRAME_SIZES ->ArgNames({"w", "h"})->Args({720, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond)
BENCHMARK(GridExplosion) FRAME_SIZES;
BENCHMARK(GridFallAway) FRAME_SIZES;
BENCHMARK(CheckerBoard) FRAME_SIZES;
BENCHMARK(CheckerBoardSomersault) FRAME_SIZES;

// A whole frame warped onto a tilted quad covering most of the destination.
void Warp(benchmark::State& state, bool reference) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<uint8_t> src = Card(w, h, 0), dst(src.size());
  const double quad[4][2] = {{w * 0.05, h * 0.1}, {w * 0.97, 0}, {w * 0.9, h * 0.95}, {0, h * 0.8}};
  double c[3][3];
  fx::imaging::GetPerspectiveTransform(w, h, quad, c);
  const int mode = fx::imaging::kInterLinear | fx::imaging::kSmoothEdge;
  for (auto _ : state) {
    if (reference)
      fx::imaging::WarpPerspectiveReference_8u_C4R(src.data(), w, h, w * 4, dst.data(), w, h, w * 4, c, mode);
    else
      fx::imaging::WarpPerspective_8u_C4R(src.data(), w, h, w * 4, dst.data(), w, h, w * 4, c, mode);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
void WarpFast(benchmark::State& s) { Warp(s, false); }
void WarpReference(benchmark::State& s) { Warp(s, true); }
BENCHMARK(WarpFast) FRAME_SIZES;
BENCHMARK(WarpReference) FRAME_SIZES;

// The dream glow of a whole frame at the fog the glowing transitions give it
// at mid-transition (radius a fifth of the height), tint on, on 1 and 4 band
// workers: what Louvers, Fly Away and Jumping Frames pay per glowing picture.
void DreamGlow(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const int workers = fxbands::FxWorkerCount.load();
  fxbands::FxWorkerCount.store(static_cast<int>(state.range(2)));
  const std::vector<uint8_t> card = Card(w, h, 0);
  std::vector<uint8_t> frame(card.size());
  effectlib::ImageBuffer image;
  image.Attach(frame.data(), w, h, w * 4, 4, 0);
  effectlib::engine3d::PRDreamGlowEffect glow;
  glow.radius = h / 5;
  glow.glowStrength = 0.98f;
  glow.tint = 1;
  for (auto _ : state) {
    std::copy(card.begin(), card.end(), frame.begin());
    glow.Apply(image);
    benchmark::DoNotOptimize(frame.data());
  }
  fxbands::FxWorkerCount.store(workers);
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(DreamGlow)
    ->ArgNames({"w", "h", "workers"})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 4})
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
