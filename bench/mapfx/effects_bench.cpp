// The effects of Vedazaz per frame at 1920 x 1080, 8-bit, through
// ProcessFrame with the effect's block: default settings and a busier
// setting of each, on 1 and 4 workers.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "mapfx/core/app.h"
#include "mapfx/effects/tests/effect_fixture.h"
#include "mapfx/effects/tests/render_hashes.h"

namespace {

using namespace fxeffects::test;

void BM_Effect(benchmark::State& state, size_t setting) {
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  const RenderHash& r = RenderHashes()[setting];
  auto e = Make(r.type);
  for (const auto& [id, value] : r.params) SetValue(*e, id, std::stod(value));
  const Pixels a = Card(1920, 1080, false, 5);
  Pixels out = Blank(1920, 1080, false);
  for (auto _ : state) {
    Render(*e, a, out);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::string(e->displayName) + (r.params.empty() ? " defaults" : " busy"));
}

const int kRegistered = [] {
  const char* names[] = {"ZezaRov", "ZezaRovBusy", "DevorAdido", "DevorAdidoBusy", "DizaRozir", "DizaRozirBusy"};
  for (size_t i = 0; i < RenderHashes().size() && i < 6; ++i)
    benchmark::RegisterBenchmark(names[i], BM_Effect, i)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
