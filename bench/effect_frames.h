// Frames for the effect-library benchmarks: a test card, a VideoFrame over
// it, and one transition frame timed through Process.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "effectlib/framework/protocol.h"

namespace fxbench {

// Blue runs along x, green along y, red in 32-pixel checks; opaque.
inline std::vector<uint8_t> Card(int w, int h, int seed) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x + seed);
      p[1] = static_cast<uint8_t>(y * 2);
      p[2] = static_cast<uint8_t>(((x / 32) + (y / 32)) % 2 ? 220 : 30);
      p[3] = 255;
    }
  return v;
}

inline effectlib::VideoFrame Frame(std::vector<uint8_t>& pixels, int w, int h) {
  effectlib::VideoFrame f{};
  f.data = pixels.data();
  f.width = w;
  f.height = h;
  f.stride = w * 4;
  f.bytes_per_pixel = 4;
  return f;
}

// Times `effect` between two cards at progress 0.5 (w, h from the
// benchmark's two arguments), its parameters from `host`.
inline void TimeTransition(benchmark::State& state, effectlib::IVideoEffect* effect, effectlib::IVideoHost& host) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<uint8_t> a = Card(w, h, 0), b = Card(w, h, 90), out(a.size());
  effectlib::VideoFrame fa = Frame(a, w, h), fb = Frame(b, w, h), fo = Frame(out, w, h);
  const effectlib::FrameInfo info{48, 31, 0.5, 2, 4, 25, 50, 3};
  for (auto _ : state) {
    effect->Process(&host, &fa, &fb, &fo, &info);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}

}  // namespace fxbench
