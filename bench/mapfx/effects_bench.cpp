// The effects of Vedazaz per frame at 1920 x 1080, 8-bit, through
// ProcessFrame with the effect's block (the settings of render_hashes.h:
// the defaults and a busier setting of each), on 1 and 4 workers: frames
// after the first of a run, as an editor renders them while scrubbing.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/vedazaz/exports.h"
#include "mapfx/effects/tests/effect_fixture.h"
#include "mapfx/effects/tests/render_hashes.h"

namespace {

using namespace fxeffects::test;

void BM_Effect(benchmark::State& state, size_t setting) {
  FxWorkerCount.store(static_cast<int>(state.range(0)));
  const RenderHash& r = RenderHashes()[setting];
  auto e = Make(r.type);
  for (const auto& [id, value] : r.params) SetValue(*e, id, std::stod(value));
  Pixels a = Card(1920, 1080, false, 5), out = Blank(1920, 1080, false);
  std::vector<uint8_t> block = BlockOf(*e);
  block.resize(0x8000);
  FxHostFrame record{};
  record.frameCount = 1;
  record.fieldFlags = 3;
  record.width = 1920;
  record.height = 1080;
  record.strideA = record.strideB = record.strideDst = 1920;
  record.pixelAspect = 1;
  record.pixelsA = record.pixelsB = a.bytes.data();
  record.pixelsDst = out.bytes.data();
  record.paramBlock = block.data();
  ProcessFrame(e.get(), &record);  // the first frame builds the map and the work images
  for (auto _ : state) {
    ProcessFrame(e.get(), &record);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::string(e->displayName) + (r.params.empty() ? " defaults" : " busy"));
}

// Each setting by the effect's name, "Busy" for the busier one.
const int kRegistered = [] {
  for (size_t i = 0; i < RenderHashes().size(); ++i) {
    std::string name;
    for (const char* c = Make(RenderHashes()[i].type)->displayName; *c; ++c)
      if (*c != ' ') name += *c;
    if (!RenderHashes()[i].params.empty()) name += "Busy";
    benchmark::RegisterBenchmark(name.c_str(), BM_Effect, i)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
  }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
